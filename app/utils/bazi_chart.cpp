#include "bazi_chart.h"

#include "bazi_xingsha_calculator.h"
#include "cang_gan_calculator.h"
#include "common.h"
#include "ganzhi.h"
#include "minggong_calculator.h"
#include "nayin.h"
#include "shier_gong_calculator.h"
#include "shishen.h"
#include "solar_time_calculator.h"

#include <QJsonArray>

namespace {

QString pad(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

BaziPillar makePillar(const calendar::Pair &pair, int dayStem, bool isDay)
{
    BaziPillar p;
    p.pair = pair.text();
    p.stem = pair.stem();
    p.branch = pair.branch();
    if (!isDay)
        p.stemGod = shishen::shiShenGanAt(dayStem, pair.stemIndex());
    p.branchGod = shishen::shiShenZhiAt(dayStem, pair.branchIndex());
    p.nayin = nayin::fixNaYin(pair.nayin());
    p.stage = shier_gong_calculator::twelvePalaceAt(dayStem, pair.branchIndex());
    if (pair.branchIndex() >= 0)
        p.hiddenStems = cang_gan_calculator::hiddenStemsTable().at(pair.branchIndex());
    p.hiddenGods.reserve(p.hiddenStems.size());
    for (const QString &hidden : std::as_const(p.hiddenStems))
        p.hiddenGods << shishen::shiShenGanShortAt(dayStem, ganzhi::stemIndex(hidden));
    return p;
}

} // namespace

const QString &BaziLuckRow::god() const
{
    return shishen::shiShenGanAt(dayStem, pair.stemIndex());
}

QString BaziLuckRow::nayin() const
{
    return nayin::fixNaYin(pair.nayin());
}

const QString &BaziLuckRow::stage() const
{
    return shier_gong_calculator::twelvePalaceAt(dayStem, pair.branchIndex());
}

const QString &BaziYearRow::pairGod() const
{
    return shishen::shiShenGanAt(dayStem, pair.stemIndex());
}

const QString &BaziYearRow::annualGod() const
{
    return shishen::shiShenGanAt(dayStem, annualPair.stemIndex());
}

const QString &BaziYearRow::minorGod() const
{
    return shishen::shiShenGanAt(dayStem, minorPair.stemIndex());
}

QString formatMinute(const calendar::Moment &m)
{
    return pad(m.year, 4) + u'-' + pad(m.month, 2) + u'-' + pad(m.day, 2) + u' ' + pad(m.hour, 2) + u':'
        + pad(m.minute, 2);
}

QString BaziChart::birthLine() const
{
    if (hourUnknown)
        return QStringLiteral("生日：") + entered.date().toString() + u' ' + hourUnknownWord() + u' ' + animal + u' ';
    return QStringLiteral("生日：") + formatMinute(entered) + u' ' + animal + u' '
        + (solarApplied ? formatMinute(chartMoment) : QString());
}

QString BaziChart::startLine() const
{
    // Each two-hour period of the birth moves the start by ten days: an unknown hour, reckoned
    // at noon, leaves it uncertain by up to two months either way, and the line says so. On
    // the day of a jie the hours before and after it have other month pillars (at 立春 other
    // years), and the start counts to another jie: no bound of months holds then.
    if (hourUnknown && lookHour < 0)
        return QStringLiteral("出生后约 %1 年 %2 个月 %3 天起运，约 %4 交运（时辰不详，按中午推算，%5）")
            .arg(startOffset.years)
            .arg(startOffset.months)
            .arg(startOffset.days)
            .arg(startDate.toString(),
                 dayJieNote.isEmpty() ? QStringLiteral("前后可差两个月") : QStringLiteral("当天交节，生于节前节后大运不同"));
    return QStringLiteral("出生后 %1 年 %2 个月 %3 天起运，%4 交运")
        .arg(startOffset.years)
        .arg(startOffset.months)
        .arg(startOffset.days)
        .arg(startDate.toString());
}

QString BaziChart::solarLine() const
{
    if (!solarApplied)
        return {};
    using solar_time_calculator::signedSpan;
    QString line = QStringLiteral("经度 ") + QString::number(longitudeUsed, 'f', 2) + QStringLiteral("°，校正 ")
        + signedSpan(correction.longitudeSeconds);
    if (correction.withEquation)
        line += QStringLiteral("，均时差 ") + signedSpan(correction.equationSeconds) + QStringLiteral("，共 ")
            + signedSpan(correction.totalSeconds());
    return line;
}

BaziChart computeBaziChart(const BaziChartInput &input)
{
    BaziChart chart;
    chart.entered = input.moment;
    chart.gender = input.gender;
    if (!calendar::isValidMoment(input.moment)) {
        chart.error = QStringLiteral("日期超出范围: ") + input.moment.toString();
        return chart;
    }
    chart.chartMoment = input.moment;
    const bool look = input.hourUnknown && input.lookHour >= 0 && input.lookHour < 12;
    if (input.hourUnknown) {
        chart.hourUnknown = true;
        chart.hourChoices = hourChoices(input.moment.date());
        chart.dayJieNote = dayJieNote(input.moment.date());
        chart.chartMoment = look ? chart.hourChoices[input.lookHour].moment : hourUnknownMoment(input.moment.date());
    } else if (input.isSolar) {
        chart.solarApplied = true;
        chart.longitudeUsed = input.longitude.value_or(kFallbackLongitude);
        chart.correction = solar_time_calculator::solarCorrection(input.moment, chart.longitudeUsed, input.equationOfTime);
        chart.chartMoment = solar_time_calculator::shiftedMoment(input.moment, chart.correction.totalSeconds());
        // Moving the moment to another one would cast a chart for a time nobody entered.
        if (!calendar::isValidMoment(chart.chartMoment)) {
            chart.error = QStringLiteral("真太阳时校正后超出 0001–2200 年的范围: ") + chart.chartMoment.toString();
            return chart;
        }
    }
    chart.valid = true;
    const calendar::Moment &t = chart.chartMoment;
    chart.animal = calendar::yearAnimal(t);

    chart.lateZi = input.lateZi && t.hour == 23;
    const calendar::FourPillars fp = chart.lateZi ? lateZiPillars(calendar::fourPillars(t)) : calendar::fourPillars(t);
    const int dayStem = fp.day.stemIndex();
    for (int i = 0; i < 4; ++i)
        chart.pillars[i] = makePillar(fp.pillar(i), dayStem, i == 2);

    // Without the hour (and no look at one), what needs it is left empty rather than cast
    // for the noon the pillars were taken at.
    const bool withoutHour = input.hourUnknown && !look;
    if (withoutHour) {
        chart.pillars[3] = BaziPillar();
        chart.wuxing = common::countAndSortCharacters(fp.year.wuxing() + fp.month.wuxing() + fp.day.wuxing());
        chart.stars = starEntriesWithoutHour(input.gender, fp, chart.hourChoices);
    } else {
        chart.mingGong = minggong_calculator::calculateMingGong(fp.year.stem(), fp.month.branch(), fp.hour.branch());
        chart.wuxing = common::countAndSortCharacters(fp.year.wuxing() + fp.month.wuxing() + fp.day.wuxing()
                                                      + fp.hour.wuxing());
        chart.stars = BaziXingshaCalculator::starEntries(input.gender, fp.year.text(), fp.month.text(),
                                                         fp.day.text(), fp.hour.text());
    }
    chart.taiYuan = fp.taiYuan.text();
    chart.dayVoid = fp.dayVoid();

    // Without a clock time there is no boundary to be near; a look has the date's jie note.
    if (!input.hourUnknown)
        chart.boundaries = baziBoundaries(chart.entered, t, chart.lateZi);
    if (look) {
        chart.lookHour = input.lookHour;
        chart.look = hourLookText(fp.hour);
    }

    const calendar::LuckCycle luck = calendar::luckCycle(fp, input.gender);
    chart.forward = luck.forward;
    chart.startYear = luck.startYear;
    chart.startOffset = luck.startOffset;
    chart.startDate = luck.start.date();
    chart.currentYear = input.currentYear;
    const int birthYear = t.year; // B
    const int now = input.currentYear;

    chart.luckTable.reserve(10);
    chart.luckPages.reserve(11);
    for (int k = 0; k < int(luck.periods.size()); ++k) {
        const calendar::LuckPeriod &period = luck.periods[k];
        const int age = k == 0 ? 0 : period.startYear - birthYear;
        if (k > 0) {
            BaziLuckRow row;
            row.startYear = period.startYear;
            row.age = age;
            row.dayStem = dayStem;
            row.pair = period.pair;
            row.current = period.startYear <= now && now <= period.endYear;
            chart.luckTable << row;
        }
        if (period.yearCount <= 0)
            continue;
        BaziLuckPage page;
        page.label = age;
        page.years.reserve(period.yearCount);
        for (int j = 0; j < period.yearCount && j < int(period.years.size()); ++j) {
            const calendar::LuckYear &y = period.years[j];
            BaziYearRow row;
            row.year = y.year;
            row.dayStem = dayStem;
            row.pair = period.pair;
            row.annualPair = y.annualPair;
            row.minorPair = withoutHour ? calendar::Pair() : y.minorPair; // it moves from the hour pillar
            row.current = y.year == now;
            page.years << row;
        }
        chart.luckPages << page;
    }
    return chart;
}

QJsonObject baziChartToJson(const BaziChart &chart)
{
    if (!chart.valid)
        return {{QStringLiteral("error"), chart.error}};

    QJsonArray pillars;
    for (const BaziPillar &p : chart.pillars) {
        if (p.pair.isEmpty()) { // the unknown hour
            pillars.append(QJsonValue::Null);
            continue;
        }
        pillars.append(QJsonObject{
            {QStringLiteral("pair"), p.pair},
            {QStringLiteral("stem"), p.stem},
            {QStringLiteral("branch"), p.branch},
            {QStringLiteral("stemGod"), p.stemGod},
            {QStringLiteral("branchGod"), p.branchGod},
            {QStringLiteral("nayin"), p.nayin},
            {QStringLiteral("stage"), p.stage},
            {QStringLiteral("hiddenStems"), QJsonArray::fromStringList(p.hiddenStems)},
            {QStringLiteral("hiddenGods"), QJsonArray::fromStringList(p.hiddenGods)},
        });
    }

    QJsonArray table;
    for (const BaziLuckRow &row : chart.luckTable) {
        table.append(QJsonObject{
            {QStringLiteral("startYear"), row.startYear},
            {QStringLiteral("age"), row.age},
            {QStringLiteral("pair"), row.pair.text()},
            {QStringLiteral("god"), row.god()},
            {QStringLiteral("nayin"), row.nayin()},
            {QStringLiteral("stage"), row.stage()},
            {QStringLiteral("current"), row.current},
        });
    }

    QJsonArray pages;
    for (const BaziLuckPage &page : chart.luckPages) {
        QJsonArray years;
        for (const BaziYearRow &row : page.years) {
            years.append(QJsonObject{
                {QStringLiteral("year"), row.year},
                {QStringLiteral("pair"), row.pair.text()},
                {QStringLiteral("pairGod"), row.pairGod()},
                {QStringLiteral("annualPair"), row.annualPair.text()},
                {QStringLiteral("annualGod"), row.annualGod()},
                {QStringLiteral("minorPair"), row.minorPair.text()},
                {QStringLiteral("minorGod"), row.minorGod()},
                {QStringLiteral("current"), row.current},
            });
        }
        pages.append(QJsonObject{{QStringLiteral("label"), page.label}, {QStringLiteral("years"), years}});
    }

    QJsonObject out{
        {QStringLiteral("birth"), formatMinute(chart.entered)},
        {QStringLiteral("solarMoment"), chart.solarApplied ? formatMinute(chart.chartMoment) : QString()},
        {QStringLiteral("birthLine"), chart.birthLine()},
        {QStringLiteral("chartMoment"), chart.chartMoment.toString()},
        {QStringLiteral("animal"), chart.animal},
        {QStringLiteral("gender"), chart.gender},
        {QStringLiteral("pillars"), pillars},
        {QStringLiteral("mingGong"), chart.mingGong},
        {QStringLiteral("taiYuan"), chart.taiYuan},
        {QStringLiteral("dayVoid"), chart.dayVoid},
        {QStringLiteral("wuxing"), chart.wuxing},
        {QStringLiteral("stars"), QJsonArray::fromStringList(chart.stars)},
        {QStringLiteral("boundaries"), boundariesToJson(chart.boundaries)},
        {QStringLiteral("solarLine"), chart.solarLine()},
        {QStringLiteral("solarCorrection"),
         chart.solarApplied ? QJsonValue(QJsonObject{
                                  {QStringLiteral("longitudeSeconds"), chart.correction.longitudeSeconds},
                                  {QStringLiteral("equationOfTimeSeconds"),
                                   chart.correction.withEquation ? QJsonValue(chart.correction.equationSeconds)
                                                                 : QJsonValue()},
                                  {QStringLiteral("totalSeconds"), chart.correction.totalSeconds()},
                              })
                            : QJsonValue()},
        {QStringLiteral("lateZi"), chart.lateZi},
        {QStringLiteral("luck"),
         QJsonObject{
             {QStringLiteral("forward"), chart.forward},
             {QStringLiteral("startYear"), chart.startYear},
             {QStringLiteral("table"), table},
             {QStringLiteral("pages"), pages},
             // The start of luck to the day.
             {QStringLiteral("startOffset"),
              QJsonObject{{QStringLiteral("years"), chart.startOffset.years},
                          {QStringLiteral("months"), chart.startOffset.months},
                          {QStringLiteral("days"), chart.startOffset.days}}},
             {QStringLiteral("startDate"), chart.startDate.toString()},
             {QStringLiteral("startLine"), chart.startLine()},
             {QStringLiteral("currentYear"), chart.currentYear},
         }},
    };
    // Only an hour-unknown chart has these keys: every other answer stays as it was.
    if (chart.hourUnknown) {
        out.insert(QStringLiteral("hourUnknown"), true);
        out.insert(QStringLiteral("birth"), chart.entered.date().toString());
        out.insert(QStringLiteral("lookHour"), chart.lookHour);
        out.insert(QStringLiteral("look"), chart.look);
        out.insert(QStringLiteral("dayJieNote"), chart.dayJieNote);
        out.insert(QStringLiteral("hourChoices"), hourChoicesToJson(chart.hourChoices));
    }
    return out;
}
