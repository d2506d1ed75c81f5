/*
 * Builds a complete chart from six lines and a day reference, which is either a moment or two
 * given texts. computeLiuyaoChart finds the hexagrams first, then fills the day reference, the
 * stars and the rows. That order is needed: the stars are read from the pillars, and the rows use
 * the day stem and both hexagrams. The chart points to records owned by the repository, which must
 * therefore outlive it.
 */
#include "liuyao_chart.h"

#include "ganzhi.h"
#include "gua_repository.h"
#include "liu_shen_calculator.h"
#include "nadizhi_peiliuqin.h"
#include "xingsha_calculator.h"

#include <stdexcept>

namespace {

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

// "yyyy-MM-dd HH:mm  星期六  甲辰年 己巳时"; the year turns on the civil day of 立春.
QString gregorianDateLine(const calendar::Moment &m)
{
    return QString::number(m.year).rightJustified(4, u'0') + u'-' + twoDigits(m.month) + u'-' + twoDigits(m.day)
        + u' ' + twoDigits(m.hour) + u':' + twoDigits(m.minute) + QStringLiteral("  星期")
        + calendar::weekdayInChinese(m) + QStringLiteral("  ") + calendar::yearPillarByLichunDay(m).text()
        + QStringLiteral("年 ") + calendar::hourPillar(m).text() + u'时';
}

void fillDayReference(LiuyaoChart &chart, const LiuyaoChartInput &input)
{
    // A moment takes precedence, and the month and day texts are then ignored.
    if (input.moment) {
        const calendar::Moment &m = *input.moment;
        const calendar::Pair day = calendar::dayPillar(m);
        chart.monthPillar = calendar::monthPillar(m).text();
        chart.dayPillar = day.text();
        chart.dayStem = day.stem();
        chart.voidBranches = calendar::voidOf(day);
        chart.dateLine = gregorianDateLine(m);
    } else {
        chart.monthPillar = input.monthText;
        chart.dayPillar = input.dayText;
        // The stem is the first character, 甲 for 甲子; an empty text gives an empty stem, which
        // later leaves the spirits blank.
        chart.dayStem = input.dayText.left(1);
        chart.voidBranches = calendar::voidOf(input.dayText);
        chart.dateLine = input.monthText + u'月' + input.dayText + u'日';
    }
    chart.headerMain = u'[' + chart.monthPillar + QStringLiteral("月  ") + chart.dayPillar + QStringLiteral("日]");
    chart.headerChanged = QStringLiteral("[旬空：") + chart.voidBranches + u']';
}

// Stars from the day pair's stem and branch and the month's last character (its branch).
QString starsOf(const LiuyaoChart &chart)
{
    return XingshaCalculator::starLine(chart.dayPillar.left(1), chart.dayPillar.mid(1), chart.monthPillar.right(1));
}

QString moveMark(YaoType t)
{
    return t == YaoType::laoyang ? QStringLiteral("○") : t == YaoType::laoyin ? QStringLiteral("✕") : QString();
}

void fillRows(LiuyaoChart &chart, const GuaRepository &repository)
{
    using namespace nadizhi_peiliuqin;
    // calculateLiuShen throws on an unknown stem, so this test decides once for all six rows.
    const bool spirits = ganzhi::stemIndex(chart.dayStem) >= 0;
    QMap<int, QString> hidden;
    if (chart.main) {
        try {
            hidden = getZangFu(repository, *chart.main);
        } catch (const std::exception &) {
            // damaged data: the chart simply shows no hidden lines
        }
    }
    for (int i = 0; i < 6; ++i) {
        const int n = 6 - i;
        LiuyaoRow &row = chart.rows[i];
        if (spirits)
            row.spirit = LiuShenCalculator::calculateLiuShen(chart.dayStem, n);
        row.hidden = hidden.value(n);
        row.move = moveMark(chart.lines.value(i));
        // Spirit and move mark do not depend on the hexagram record, so they are set before this
        // exit.
        if (!chart.main)
            continue;
        row.main = getZhuGuaDiZhiLiuQin(*chart.main, n);
        row.mark = n == chart.main->shi ? QStringLiteral("世") : n == chart.main->ying ? QStringLiteral("应") : QString();
        if (chart.changed)
            row.changed = getBianGuaDiZhiLiuQin(*chart.main, *chart.changed, n);
    }
}

} // namespace

QString guaTitle(const Gua *gua)
{
    return gua ? gua->title() : QString();
}

LiuyaoChart computeLiuyaoChart(const GuaRepository &repository, const LiuyaoChartInput &input)
{
    LiuyaoChart chart;
    chart.lines = input.lines;
    chart.main = repository.getGuaByCode(guaCode(input.lines));
    chart.changedLines = calculateBianGua(input.lines);
    // Without a moving line the pointer stays null, and fillRows leaves the changed column empty.
    if (chart.changedLines)
        chart.changed = repository.getGuaByCode(guaCode(*chart.changedLines));
    fillDayReference(chart, input);
    chart.stars = starsOf(chart);
    fillRows(chart, repository);
    return chart;
}
