// Calendar operations of tessory-calc: pillars, terms, lunarMonths, gregorianOfLunar, luck.

#include "calc_ops.h"
#include "nayin.h"

#include <QJsonArray>

#include <climits>

using namespace calendar;

namespace {

// Answers calendar queries that arrive as JSON requests. Every operation takes its arguments
// through the calc helpers, hands them to the calendar functions and turns the result into JSON,
// with pillars and dates written as text. One handler streams into a JsonWriter while the others
// return a finished QJsonObject. The handlers share no state, and the registrations at the end tie
// each operation name to its function.
QJsonObject termObject(const SolarTerm &t)
{
    return {{QStringLiteral("name"), t.name()}, {QStringLiteral("moment"), t.moment().toString()}};
}

// Written directly: the operation that scripts call by the hundred thousand.
void pillars(const QJsonObject &request, calc::JsonWriter &out)
{
    // The argument is read before the writer is touched, so a request refused here has written
    // nothing.
    const Moment m = calc::momentArg(request, "moment");
    const FourPillars fp = fourPillars(m);
    const LunarDate lunar = lunarDateOf(m);
    const SolarTerm previous = previousSolarTerm(m);
    // This object stays open through all the statements below, and the last endObject closes it.
    // New fields must go before that call, and each nested object must be closed before the next
    // outer field.
    out.beginObject()
        .field("yearPillar", fp.year.text())
        .field("yearPillarByLichunDay", yearPillarByLichunDay(m).text())
        .field("monthPillar", fp.month.text())
        .field("dayPillar", fp.day.text())
        .field("hourPillar", fp.hour.text());
    out.key("lunar")
        .beginObject()
        .field("year", lunar.year)
        .field("month", lunar.month)
        .field("leap", lunar.leap)
        .field("day", lunar.day)
        .field("yearWords", lunar.yearWords())
        .field("monthWords", lunar.monthWords())
        .field("dayWords", lunar.dayWords())
        .endObject();
    out.field("yearAnimal", yearAnimal(m));
    out.key("previousSolarTerm")
        .beginObject()
        .field("name", previous.name())
        .field("moment", previous.moment().toString())
        .endObject();
    out.field("weekday", weekdayInChinese(m))
        .field("dayVoid", fp.dayVoid())
        .field("hourVoid", voidOf(fp.hour))
        .field("conceptionPillar", fp.taiYuan.text());
    // Entries carry no label: position i belongs to fp.pillar(i), so the order of the loop is part
    // of the answer.
    out.key("nayin").beginArray();
    for (int i = 0; i < 4; ++i)
        out.value(nayin::fixNaYin(fp.pillar(i).nayin()));
    out.endArray().endObject();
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
    // A missing or non-boolean "rule" reads as false without an error, so the text "true" still
    // selects lunarMonthsOf.
    const bool byRule = request.value(QStringLiteral("rule")).toBool();
    // A leap month repeats the number of an ordinary month, so a reader needs "month" and "leap"
    // together to tell entries apart.
    for (const LunarMonth &lm : byRule ? lunarMonthsByRule(year) : lunarMonthsOf(year))
        list.append(QJsonObject{{QStringLiteral("month"), lm.month},
                                {QStringLiteral("leap"), lm.leap},
                                {QStringLiteral("firstDay"), lm.firstDay.toString()},
                                {QStringLiteral("days"), lm.days}});
    return {{QStringLiteral("months"), list}};
}

// The Op suffix matters: a handler named gregorianOfLunar in this unnamed namespace would hide the
// calendar function called below.
QJsonObject gregorianOfLunarOp(const QJsonObject &request)
{
    const int year = calc::intArg(request, "year", kMinYear, kMaxYear);
    const int month = calc::intArg(request, "month", 1, 12);
    // Leaving "leap" out means the ordinary month. A key that is present, even as null, goes
    // through boolArg.
    const bool leap = request.contains(QLatin1String("leap")) ? calc::boolArg(request, "leap") : false;
    // 30 is the longest a lunar month can be. Whether this month has that day is left to
    // gregorianOfLunar, whose empty result becomes the error below.
    const int day = calc::intArg(request, "day", 1, 30);
    const std::optional<Date> date = gregorianOfLunar(year, month, leap, day);
    // For year 2023, leap month 3, day 1 the text is "lunar year 2023 has no leap month 3 day 1";
    // for an ordinary month %2 becomes empty.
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
    // These wide bounds do not limit gender to particular codes; the number is passed on for
    // luckCycle to interpret.
    const int gender = calc::intArg(request, "gender", INT_MIN / 2, INT_MAX / 2);
    const LuckCycle cycle = luckCycle(fourPillars(m), gender);
    QJsonArray periods;
    for (const LuckPeriod &p : cycle.periods) {
        QJsonArray years;
        // yearCount sets how many entries of years are read; a count of 0 gives an empty array.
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

// The quoted names are what scripts send, so renaming a function is harmless but changing a string
// breaks callers.
TESSORY_CALC_OP("pillars", pillars);
TESSORY_CALC_OP("terms", terms);
TESSORY_CALC_OP("lunarMonths", lunarMonths);
TESSORY_CALC_OP("gregorianOfLunar", gregorianOfLunarOp);
TESSORY_CALC_OP("luck", luck);
