/*
 * Looks up LiuYao stars by turning a stem or branch into an index and reading one character from a
 * fixed column. The calculate methods differ in their column and in the kind of key, and starLine
 * calls them all to build one line of text. No state is kept between calls.
 */
#include "xingsha_calculator.h"

#include "ganzhi.h"
#include "shensha_tables.h"

using namespace shensha;

namespace {

// 谋星 by day branch 子 … 亥 (申子辰 戌, 寅午戌 辰, 巳酉丑 未, 亥卯未 丑); the other LiuYao
// stars share the BaZi star tables.
constexpr const char16_t *kMouxing = u"戌未辰丑戌未辰丑戌未辰丑";

// entry() tests for a negative index but not for the column's end, so a stem column must hold ten
// characters. For 甲, index 0 of kLu gives 寅.
QString byStem(const char16_t *column, const QString &stem)
{
    return entry(column, ganzhi::stemIndex(stem));
}

// Branch columns need twelve characters for the same reason. For 子, index 0 of kYima gives 寅.
QString byBranch(const char16_t *column, const QString &branch)
{
    return entry(column, ganzhi::branchIndex(branch));
}

} // namespace

QString XingshaCalculator::calculateLuShen(const QString &s) { return byStem(kLu, s); }
QString XingshaCalculator::calculateYangRen(const QString &s) { return byStem(kYangren, s); }
QString XingshaCalculator::calculateWenChang(const QString &s) { return byStem(kWenchang, s); }

QStringList XingshaCalculator::calculateGuiRen(const QString &s)
{
    // Without this test an unknown stem would give a list of two empty strings instead of an empty
    // list.
    if (ganzhi::stemIndex(s) < 0)
        return {};
    return {byStem(kGuirenFirst, s), byStem(kGuirenSecond, s)};
}

QString XingshaCalculator::calculateYiMa(const QString &b) { return byBranch(kYima, b); }
QString XingshaCalculator::calculateTaoHua(const QString &b) { return byBranch(kTaohua, b); }
QString XingshaCalculator::calculateJiangXing(const QString &b) { return byBranch(kJiangxing, b); }
QString XingshaCalculator::calculateJieSha(const QString &b) { return byBranch(kJiesha, b); }
QString XingshaCalculator::calculateZaiSha(const QString &b) { return byBranch(kZaisha, b); }
QString XingshaCalculator::calculateHuaGai(const QString &b) { return byBranch(kHuagai, b); }
QString XingshaCalculator::calculateMouXing(const QString &b) { return byBranch(kMouxing, b); }
QString XingshaCalculator::calculateTianYi(const QString &m) { return byBranch(kTianyi, m); }
QString XingshaCalculator::calculateTianXi(const QString &m) { return byBranch(kTianxi, m); }

QString XingshaCalculator::starLine(const QString &dayStem, const QString &dayBranch, const QString &monthBranch)
{
    QString line;
    // With known keys the line takes 65 characters: 26 for labels, 13 dashes, 12 spaces and 14
    // branches, so it grows without reallocating.
    line.reserve(96);
    const auto add = [&line](const char16_t *label, const QString &value) {
        if (!line.isEmpty())
            line += u' ';
        line += QStringView(label);
        line += u'-';
        line += value;
    };
    add(u"禄神", calculateLuShen(dayStem));
    add(u"羊刃", calculateYangRen(dayStem));
    add(u"文昌", calculateWenChang(dayStem));
    add(u"驿马", calculateYiMa(dayBranch));
    add(u"桃花", calculateTaoHua(dayBranch));
    add(u"将星", calculateJiangXing(dayBranch));
    add(u"劫煞", calculateJieSha(dayBranch));
    add(u"灾煞", calculateZaiSha(dayBranch));
    add(u"华盖", calculateHuaGai(dayBranch));
    add(u"谋星", calculateMouXing(dayBranch));
    add(u"天医", calculateTianYi(monthBranch));
    add(u"天喜", calculateTianXi(monthBranch));
    // Joined without a separator, so the two branches read as one value, such as 丑未 for 甲.
    add(u"贵人", calculateGuiRen(dayStem).join(QString()));
    return line;
}
