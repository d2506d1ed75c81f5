#pragma once

#include <QString>

// The six spirits (六神) of a chart's lines, chosen by the day stem.
class LiuShenCalculator
{
public:
    // Spirit of line n (1 = bottom) for the day stem. Throws std::invalid_argument
    // "无效的日干: <stem>" for a text that is not one of the ten stems, and
    // "爻数必须在1到6之间: <n>" for n outside 1–6 (UTF-8 messages).
    static QString calculateLiuShen(const QString &dayStem, int n);
};
