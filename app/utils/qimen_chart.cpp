/*
 * Builds a chart in dependency order: term and day pillar fix the ju, the ju fixes the earth
 * plate, and the inverted earth plate locates the duty star, duty door and target palace that
 * place the other layers. The second moment's pillars then supply the voids and horse that
 * markPalaces turns into marks.
 */
#include "qimen_chart.h"

#include "ganzhi.h"

using namespace qimen_calculator;

namespace {

void markPalaces(QimenChart &chart)
{
    static const QString voidMark = QStringLiteral("〇");
    static const QString horseMark = QStringLiteral("🐴");
    // Both void branches may share one palace (戌亥 → 6): it shows one 〇.
    const int void1 = calculatePalace(chart.hourVoid.left(1));
    const int void2 = calculatePalace(chart.hourVoid.mid(1, 1));
    const int horse = calculatePalace(chart.horse);
    for (int p = 1; p <= 9; ++p) {
        if (p == 5)
            continue;
        QString mark;
        if (p == void1 || p == void2)
            mark = voidMark;
        // Appended, not assigned, so a palace that is both void and horse keeps both marks, void
        // first.
        if (p == horse)
            mark += horseMark;
        chart.marks[p] = mark;
    }
}

} // namespace

QString QimenChart::earthShown(int palace) const
{
    if (palace < 1 || palace > 9)
        return {};
    // For 阳遁1局 palace 2 holds 己 and the centre 壬, so palace 2 shows 己壬.
    return palace == 2 ? earth[2] + earth[5] : earth[palace];
}

QimenChart computeQimenChart(const calendar::Moment &chartMoment, const calendar::Moment &realMoment)
{
    QimenChart chart;
    chart.chartMoment = chartMoment;
    chart.realMoment = realMoment;
    // An early return keeps both moments but leaves the layers empty and valid false.
    if (!calendar::isValidMoment(chartMoment) || !calendar::isValidMoment(realMoment))
        return chart;

    chart.term = calendar::previousSolarTerm(chartMoment);
    const calendar::Pair day = calendar::dayPillar(chartMoment);
    const calendar::Pair hour = calendar::hourPillar(chartMoment);
    chart.dunJu = getDunJu(chart.term.termIndex, day.index);
    chart.earth = getDiPan(chart.dunJu);
    const StemPalaces stemToPalace = invert(chart.earth);

    const ZhiFuZhiShi duty = getZhiFuAndZhiShi(hour.text(), stemToPalace);
    chart.dutyStar = duty.dutyStar;
    chart.dutyDoor = duty.dutyDoor;
    chart.xunStem = duty.xunStem;
    chart.xunHead = duty.xunHead;
    chart.hourStem = safeGetShiGan(hour.text());
    // safeGetShiGan has already replaced 甲, whose slot in stemToPalace is 0: a 甲子 hour looks up 戊,
    // which 阳遁1局 puts in palace 1.
    chart.targetPalace = stemToPalace[ganzhi::stemIndex(chart.hourStem)];

    const PalaceGridItem target{chart.targetPalace};
    chart.spirits = getEightGods(target, chart.dunJu.isYang);
    chart.stars = getStars(target, chart.dutyStar);
    chart.doors = getEightDoors(chart.xunHead, hour.text(), chart.dutyDoor, chart.dunJu.isYang, stemToPalace);
    chart.heaven = getTianPan(chart.hourStem, chart.xunStem, chart.earth);

    chart.pillars = calendar::fourPillars(realMoment);
    chart.dayVoid = calendar::voidOf(chart.pillars.day);
    chart.hourVoid = calendar::voidOf(chart.pillars.hour);
    chart.horse = getYima(ganzhi::Branch{chart.pillars.hour.branchIndex()});
    chart.dayStem = safeGetShiGan(chart.pillars.day.text());
    chart.realHourStem = safeGetShiGan(chart.pillars.hour.text());
    // Reads hourVoid and horse, so it must follow both assignments.
    markPalaces(chart);
    chart.valid = true;
    return chart;
}
