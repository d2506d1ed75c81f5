#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The eighteen BaZi symbolic stars (神煞). Every lookup that finds no entry gives "" or an
// empty list; nothing here fails on unexpected text.
class BaziXingshaCalculator
{
public:
    // By day stem.
    static QStringList calculateGuiren(const QString &dayStem); // 贵人, two branches
    static QString calculateYangren(const QString &dayStem);    // 羊刃
    static QString calculateShilu(const QString &dayStem);      // 食禄
    static QString calculateWenchang(const QString &dayStem);   // 文昌
    static QString calculateXuettang(const QString &dayStem);   // 学堂

    // The year branch's entry followed by the day branch's entry, so a branch may repeat.
    static QString calculateYima(const QString &yearBranch, const QString &dayBranch);   // 驿马
    static QString calculateTaohua(const QString &yearBranch, const QString &dayBranch); // 桃花
    static QString calculateJiesha(const QString &yearBranch, const QString &dayBranch); // 劫煞
    static QString calculateZaisha(const QString &yearBranch, const QString &dayBranch); // 灾煞

    static QString calculateHuagai(const QString &dayBranch);      // 华盖
    static QString calculateJiangxing(const QString &dayBranch);   // 将星
    static QString calculateTianyi(const QString &monthBranch);    // 天医
    static QString calculateTianxi(const QString &monthBranch);    // 天喜
    static QString calculateSifei(const QString &monthBranch);     // 四废, "" for 辰未戌丑
    static QStringList calculateGugua(const QString &yearBranch);  // 孤寡, two branches

    // 天罗 (gender 1, test set 辰巳) or 地网 (other genders, 戌亥): the two branches written
    // together when both occur among the four pillar branches, else "".
    static QString calculateTianluodiwang(int gender, const QString &yearBranch, const QString &monthBranch,
                                          const QString &dayBranch, const QString &hourBranch);
    // 魁罡: any of the four pairs is 庚辰, 庚戌, 壬辰 or 戊戌.
    static bool calculateKuigang(const QString &yearPair, const QString &monthPair, const QString &dayPair,
                                 const QString &hourPair);
    // 阴差阳错: the day pair itself when it is one of the twelve, else "".
    static QString calculateYinchayangcuo(const QString &dayPair);

    // The eighteen entry texts ("贵人-丑未", …) in display order, from the four pairs.
    static QStringList starEntries(int gender, const QString &yearPair, const QString &monthPair,
                                   const QString &dayPair, const QString &hourPair);

    // Consecutive pieces of `size` items; the last piece holds the remainder. A size below 1
    // gives one piece with everything (never an endless loop).
    static QList<QStringList> splitArray(const QStringList &items, int size = 4);
};
