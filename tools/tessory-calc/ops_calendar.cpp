// Calendar operations of tessory-calc: pillars, terms, lunarMonths, gregorianOfLunar, luck.

#include "calc_ops.h"
#include "nayin.h"

#include <QJsonArray>

#include <climits>

using namespace calendar;

namespace {

QJsonObject termObject(const SolarTerm &t)
{
    return {{QStringLiteral("name"), t.name()}, {QStringLiteral("moment"), t.moment().toString()}};
}

QJsonObject pillars(const QJsonObject &request)
{
    const Moment m = calc::momentArg(request, "moment");
    const FourPillars fp = fourPillars(m);
    const LunarDate lunar = lunarDateOf(m);
    QJsonArray nayinNames;
    for (int i = 0; i < 4; ++i)
        nayinNames.append(nayin::fixNaYin(fp.pillar(i).nayin()));
    return {
        {QStringLiteral("yearPillar"), fp.year.text()},
        {QStringLiteral("yearPillarByLichunDay"), yearPillarByLichunDay(m).text()},
        {QStringLiteral("monthPillar"), fp.month.text()},
        {QStringLiteral("dayPillar"), fp.day.text()},
        {QStringLiteral("hourPillar"), fp.hour.text()},
        {QStringLiteral("lunar"),
         QJsonObject{{QStringLiteral("year"), lunar.year},
                     {QStringLiteral("month"), lunar.month},
                     {QStringLiteral("leap"), lunar.leap},
                     {QStringLiteral("day"), lunar.day},
                     {QStringLiteral("yearWords"), lunar.yearWords()},
                     {QStringLiteral("monthWords"), lunar.monthWords()},
                     {QStringLiteral("dayWords"), lunar.dayWords()}}},
        {QStringLiteral("yearAnimal"), yearAnimal(m)},
        {QStringLiteral("previousSolarTerm"), termObject(previousSolarTerm(m))},
        {QStringLiteral("weekday"), weekdayInChinese(m)},
        {QStringLiteral("dayVoid"), fp.dayVoid()},
        {QStringLiteral("hourVoid"), voidOf(fp.hour)},
        {QStringLiteral("conceptionPillar"), fp.taiYuan.text()},
        {QStringLiteral("nayin"), nayinNames},
    };
}

QJsonObject terms(const QJsonObject &request)
{
    const int year = calc::intArg(request, "year", kMinYear, kMaxYear);
    QJsonArray list;
    for (const SolarTerm &t : solarTermsOfYear(year))
        list.append(termObject(t));
    return {{QStringLiteral("terms"), list}};
}

QJsonObject lunarMonths(const QJsonObject &request)
{
    const int year = calc::intArg(request, "year", kMinYear, kMaxYear);
    QJsonArray list;
    for (const LunarMonth &lm : lunarMonthsOf(year))
        list.append(QJsonObject{{QStringLiteral("month"), lm.month},
                                {QStringLiteral("leap"), lm.leap},
                                {QStringLiteral("firstDay"), lm.firstDay.toString()},
                                {QStringLiteral("days"), lm.days}});
    return {{QStringLiteral("months"), list}};
}

QJsonObject gregorianOfLunarOp(const QJsonObject &request)
{
    const int year = calc::intArg(request, "year", kMinYear, kMaxYear);
    const int month = calc::intArg(request, "month", 1, 12);
    const bool leap = request.contains(QLatin1String("leap")) ? calc::boolArg(request, "leap") : false;
    const int day = calc::intArg(request, "day", 1, 30);
    const std::optional<Date> date = gregorianOfLunar(year, month, leap, day);
    if (!date)
        throw calc::OpError{QStringLiteral("lunar year %1 has no %2month %3 day %4")
                                .arg(year)
                                .arg(leap ? QStringLiteral("leap ") : QString())
                                .arg(month)
                                .arg(day)};
    return {{QStringLiteral("date"), date->toString()}};
}

QJsonObject luck(const QJsonObject &request)
{
    const Moment m = calc::momentArg(request, "moment");
    const int gender = calc::intArg(request, "gender", INT_MIN / 2, INT_MAX / 2);
    const LuckCycle cycle = luckCycle(fourPillars(m), gender);
    QJsonArray periods;
    for (const LuckPeriod &p : cycle.periods) {
        QJsonArray years;
        for (int j = 0; j < p.yearCount; ++j)
            years.append(QJsonObject{{QStringLiteral("year"), p.years[j].year},
                                     {QStringLiteral("annualPair"), p.years[j].annualPair.text()},
                                     {QStringLiteral("minorPair"), p.years[j].minorPair.text()}});
        periods.append(QJsonObject{{QStringLiteral("startYear"), p.startYear},
                                   {QStringLiteral("endYear"), p.endYear},
                                   {QStringLiteral("startAge"), p.startAge},
                                   {QStringLiteral("pair"), p.pair.text()},
                                   {QStringLiteral("years"), years}});
    }
    return {{QStringLiteral("forward"), cycle.forward},
            {QStringLiteral("startYear"), cycle.startYear},
            {QStringLiteral("periods"), periods}};
}

} // namespace

TESSORY_CALC_OP("pillars", pillars);
TESSORY_CALC_OP("terms", terms);
TESSORY_CALC_OP("lunarMonths", lunarMonths);
TESSORY_CALC_OP("gregorianOfLunar", gregorianOfLunarOp);
TESSORY_CALC_OP("luck", luck);
