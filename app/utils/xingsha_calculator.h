#pragma once

#include <QString>
#include <QStringList>

// The thirteen LiuYao symbolic stars (星煞). Each takes one character and gives one branch,
// or "" (贵人: an empty list) when the character is not a key of its table.
class XingshaCalculator
{
public:
    // By day stem.
    static QString calculateLuShen(const QString &dayStem);     // 禄神
    static QString calculateYangRen(const QString &dayStem);    // 羊刃
    static QString calculateWenChang(const QString &dayStem);   // 文昌
    static QStringList calculateGuiRen(const QString &dayStem); // 贵人, two branches

    // By day branch.
    static QString calculateYiMa(const QString &dayBranch);      // 驿马
    static QString calculateTaoHua(const QString &dayBranch);    // 桃花
    static QString calculateJiangXing(const QString &dayBranch); // 将星
    static QString calculateJieSha(const QString &dayBranch);    // 劫煞
    static QString calculateZaiSha(const QString &dayBranch);    // 灾煞
    static QString calculateHuaGai(const QString &dayBranch);    // 华盖
    static QString calculateMouXing(const QString &dayBranch);   // 谋星

    // By month branch.
    static QString calculateTianYi(const QString &monthBranch); // 天医
    static QString calculateTianXi(const QString &monthBranch); // 天喜

    // The star line: the thirteen entries in display order ("禄神-寅 羊刃-卯 … 贵人-丑未"),
    // joined by single spaces; an unknown key leaves only the label.
    static QString starLine(const QString &dayStem, const QString &dayBranch, const QString &monthBranch);
};
