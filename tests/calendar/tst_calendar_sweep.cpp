// Whole-range checks: the day-count hub round trip over every day 0001–2200, lunar ↔ civil
// round trips for every day 1900–2100, and the structure of every lunar year and term year.

#include "calendar/calendar.h"

#include <QTest>

using namespace calendar;

class TestCalendarSweep : public QObject {
    Q_OBJECT

private slots:
    void julianDayRoundTrip();
    void lunarRoundTrip();
    void everyLunarYear();
    void everyTermYear();
};

void TestCalendarSweep::julianDayRoundTrip()
{
    const int first = julianDayNumber(1, 1, 1), last = julianDayNumber(2200, 12, 31);
    Date previous = dateOfJulianDayNumber(first - 1);
    QCOMPARE(previous, (Date{0, 12, 31}));
    for (int jdn = first; jdn <= last; ++jdn) {
        const Date d = dateOfJulianDayNumber(jdn);
        if (!isValidDate(d) || julianDayNumber(d) != jdn)
            QFAIL(qPrintable(QStringLiteral("JDN %1 -> %2").arg(jdn).arg(d.toString())));
        // Consecutive days: the next day of the month, or the 1st after the month's end;
        // the reform jumps from 1582-10-04 to 1582-10-15.
        const bool nextDay = d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
        const bool nextMonth = d.day == 1 && previous.day == daysInMonth(previous.year, previous.month)
            && (d.month == previous.month + 1 || (d.month == 1 && previous.month == 12 && d.year == previous.year + 1));
        const bool reform = previous == Date{1582, 10, 4} && d == Date{1582, 10, 15};
        if (!nextDay && !nextMonth && !reform)
            QFAIL(qPrintable(previous.toString() + QStringLiteral(" then ") + d.toString()));
        previous = d;
    }
}

void TestCalendarSweep::lunarRoundTrip()
{
    const int first = julianDayNumber(1900, 1, 1), last = julianDayNumber(2100, 12, 31);
    LunarDate previous = lunarDateOf({1899, 12, 31, 12, 0, 0});
    for (int jdn = first; jdn <= last; ++jdn) {
        const Date d = dateOfJulianDayNumber(jdn);
        const LunarDate lunar = lunarDateOf({d.year, d.month, d.day, 12, 0, 0});
        const std::optional<Date> back = gregorianOfLunar(lunar.year, lunar.month, lunar.leap, lunar.day);
        if (!back || *back != d)
            QFAIL(qPrintable(QStringLiteral("%1 -> %2-%3%4-%5 -> %6")
                                 .arg(d.toString())
                                 .arg(lunar.year)
                                 .arg(lunar.leap ? QStringLiteral("L") : QString())
                                 .arg(lunar.month)
                                 .arg(lunar.day)
                                 .arg(back ? back->toString() : QStringLiteral("none"))));
        // Lunar days advance by one or restart at 1 after day 29 or 30.
        if (!(lunar.day == previous.day + 1 || (lunar.day == 1 && previous.day >= 29)))
            QFAIL(qPrintable(d.toString()));
        previous = lunar;
    }
}

void TestCalendarSweep::everyLunarYear()
{
    std::optional<Date> expectedStart;
    for (int year = 1; year <= kMaxYear; ++year) {
        const std::vector<LunarMonth> months = lunarMonthsOf(year);
        const QString label = QString::number(year);
        QVERIFY2(months.size() == 12 || months.size() == 13, qPrintable(label));
        int leaps = 0;
        int expectedNumber = 1;
        for (size_t i = 0; i < months.size(); ++i) {
            const LunarMonth &m = months[i];
            QVERIFY2(m.days == 29 || m.days == 30, qPrintable(label));
            if (expectedStart)
                QVERIFY2(m.firstDay == *expectedStart, qPrintable(label));
            if (m.leap) {
                ++leaps;
                QVERIFY2(i > 0 && m.month == months[i - 1].month, qPrintable(label));
            } else {
                QVERIFY2(m.month == expectedNumber++, qPrintable(label));
            }
            expectedStart = dateOfJulianDayNumber(julianDayNumber(m.firstDay) + m.days);
        }
        QVERIFY2(leaps == int(months.size()) - 12, qPrintable(label));
        // 正月初一 falls between 20 January and 20 February (Gregorian); the Julian calendar
        // drifts by up to ten days from it over the centuries.
        const Date newYear = months.front().firstDay;
        const int dayOfYear = julianDayNumber(newYear) - julianDayNumber(year, 1, 1);
        QVERIFY2(dayOfYear >= 8 && dayOfYear <= 52, qPrintable(label + u' ' + newYear.toString()));
    }
}

void TestCalendarSweep::everyTermYear()
{
    qint64 previousSeconds = 0;
    for (int year = 1; year <= kMaxYear; ++year) {
        const std::vector<SolarTerm> terms = solarTermsOfYear(year);
        // 24 in Gregorian years. Julian years drift against the seasons until a term sits at
        // the turn of the year: the 365.24-day run of 24 terms then gives 23 or 25; 1582 lost
        // ten days. The gap check below proves that no term is missing in between.
        const int count = int(terms.size());
        QVERIFY2(year <= 1582 ? count >= 23 && count <= 25 : count == 24,
                 qPrintable(QStringLiteral("%1: %2 terms").arg(year).arg(count)));
        for (const SolarTerm &t : terms) {
            if (previousSeconds) {
                const qint64 gap = t.cstSeconds - previousSeconds;
                // Terms are 14.7 (near perihelion) to 15.7 days apart.
                QVERIFY2(gap > 14 * 86400 && gap < 16 * 86400, qPrintable(t.moment().toString()));
            }
            previousSeconds = t.cstSeconds;
        }
        // A moment anywhere in the year gets a full set of pillars and a luck cycle.
        const Moment m{year, 7, 1, 12, 0, 0};
        const FourPillars fp = fourPillars(m);
        QVERIFY(fp.year.isValid() && fp.month.isValid() && fp.taiYuan.isValid());
        const LuckCycle luck = luckCycle(fp, year % 2);
        QVERIFY(luck.startYear >= year && luck.startYear <= year + 11);
    }
}

QTEST_GUILESS_MAIN(TestCalendarSweep)
#include "tst_calendar_sweep.moc"
