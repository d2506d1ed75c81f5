// When the luck starts, to the day: the offset luckCycle adds to the birth, the start date,
// and the line the chart and its text show. Every expected value is worked out by hand in
// the comments from the jie moments of the calendar (tessory-calc "terms"): E and L are the
// span's earlier and later ends, h the two-hour index (0 for 00:xx, 1 for 01–02, … 11 for
// 21–22 and also for 23:xx), D the days from E's date to L's, H = h(L) − h(E) (negative: +12
// and one day less), M = 4D + ⌊10H/30⌋, y = ⌊M/12⌋, m = M − 12y, d = 10H mod 30; the start is
// the birth date plus y years (29 February → 28 in a common year), then m months (the day
// clamped to the month), then d days.
#include <QtTest>

#include "bazi_chart.h"
#include "bazi_sheet.h"
#include "calendar/calendar.h"
#include "chart_sheet.h"

using namespace calendar;

namespace {

Moment at(const char *text)
{
    return *parseMoment(QString::fromLatin1(text));
}

BaziChart chartOf(const char *moment, int gender)
{
    BaziChartInput input;
    input.moment = at(moment);
    input.gender = gender;
    input.currentYear = 2027;
    return computeBaziChart(input);
}

} // namespace

class LuckStartTest : public QObject
{
    Q_OBJECT

private slots:
    void start_data();
    void start();
    void chartAnswer();
};

void LuckStartTest::start_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("gender");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("startDate");

    // 壬寅 year (before 立春 2023), male: forward. E = 2023-01-31 02:00 (h 1), L = 立春
    // 2023-02-04 10:42 (h 5): D 4, H 4, M 16 + 1 = 17: 1 y 5 m 10 d. 2024-01-31, + 5 months
    // is June, clamped to 2024-06-30, + 10 days: 2024-07-10 (not 07-11).
    QTest::newRow("forward, month-end clamped") << "2023-01-31 02:00:00" << 1 << true << 1 << 5 << 10 << "2024-07-10";
    // 甲辰 year, female: backward. E = 立夏 2024-05-05 08:10 (h 4), L = 2024-05-20 14:00
    // (h 7): D 15, H 3, M 60 + 1 = 61: 5 y 1 m 0 d. 2029-05-20, 2029-06-20.
    QTest::newRow("backward") << "2024-05-20 14:00:00" << 0 << false << 5 << 1 << 0 << "2029-06-20";
    // 甲辰, male: forward. E = 2024-03-01 12:00 (h 6), L = 惊蛰 2024-03-05 10:22 (h 5): D 4,
    // H −1, borrowed: D 3, H 11, M 12 + 3 = 15: 1 y 3 m 20 d. 2025-03-01, 2025-06-01,
    // 2025-06-21.
    QTest::newRow("negative H borrows a day") << "2024-03-01 12:00:00" << 1 << true << 1 << 3 << 20 << "2025-06-21";
    // 甲辰, female: backward. E = 芒种 2024-06-05 12:09 (h 6), L = 2024-06-20 23:30 (h 11, not
    // 0): D 15, H 5, M 60 + 1 = 61: 5 y 1 m 20 d. 2029-06-20, 2029-07-20, 2029-08-09. (With
    // h 0 it would be 4 y 10 m 0 d.)
    QTest::newRow("23:xx is the last two-hour period, as L") << "2024-06-20 23:30:00" << 0 << false << 5 << 1 << 20
                                                             << "2029-08-09";
    // 甲辰, male: forward. E = 2024-02-20 23:10 (h 11), L = 惊蛰 2024-03-05 10:22 (h 5): D 14
    // (February 2024 has 29 days), H −6, borrowed: D 13, H 6, M 52 + 2 = 54: 4 y 6 m 0 d.
    // 2028-02-20, 2028-08-20.
    QTest::newRow("23:xx as E, with a borrow") << "2024-02-20 23:10:00" << 1 << true << 4 << 6 << 0 << "2028-08-20";
    // 甲辰, male: forward. E = 2024-02-29 10:00 (h 5), L = 惊蛰 2024-03-05 10:22 (h 5): D 5,
    // H 0, M 20: 1 y 8 m 0 d. 2025 has no 29 February: 2025-02-28, then 2025-10-28.
    QTest::newRow("29 February plus a year") << "2024-02-29 10:00:00" << 1 << true << 1 << 8 << 0 << "2025-10-28";
    // 甲辰, male: forward. E = 2024-06-04 12:00 (h 6), L = 芒种 2024-06-05 12:09 (h 6): D 1,
    // H 0, M 4: 0 y 4 m 0 d, 2024-10-04, within the birth year.
    QTest::newRow("a day before the jie") << "2024-06-04 12:00:00" << 1 << true << 0 << 4 << 0 << "2024-10-04";
    // 庚申 year 1500 (Julian), male: forward. E = 1500-02-25 04:00 (h 2), L = 惊蛰
    // 1500-02-25 08:47 (h 4): D 0, H 2, M 0: 0 y 0 m 20 d. 1500 is a Julian leap year:
    // 02-29 is 4 days on, 1500-03-16 is 20 (03-17 by the Gregorian rule).
    QTest::newRow("Julian leap day in the count") << "1500-02-25 04:00:00" << 1 << true << 0 << 0 << 20 << "1500-03-16";
    // 壬午 year 1582, female: backward. E = 寒露 1582-09-29 01:18 (h 1), L = 1582-09-29 05:00
    // (h 3): D 0, H 2: 0 y 0 m 20 d. 09-29 + 5 days is 10-04, the last Julian day, the next
    // is 10-15: + 20 days is 1582-10-29.
    QTest::newRow("across the calendar reform") << "1582-09-29 05:00:00" << 0 << false << 0 << 0 << 20 << "1582-10-29";
}

void LuckStartTest::start()
{
    QFETCH(QString, moment);
    QFETCH(int, gender);
    QFETCH(bool, forward);
    QFETCH(int, years);
    QFETCH(int, months);
    QFETCH(int, days);
    QFETCH(QString, startDate);

    const LuckCycle luck = luckCycle(fourPillars(*parseMoment(moment)), gender);
    QCOMPARE(luck.forward, forward);
    QCOMPARE(luck.startOffset, (LuckOffset{years, months, days}));
    QCOMPARE(luck.start.date().toString(), startDate);
    QCOMPARE(luck.startYear, startDate.left(4).toInt());

    BaziChartInput input;
    input.moment = *parseMoment(moment);
    input.gender = gender;
    input.currentYear = 2027;
    const BaziChart chart = computeBaziChart(input);
    QCOMPARE(chart.startLine(), QStringLiteral("出生后 %1 年 %2 个月 %3 天起运，%4 交运")
                                    .arg(years).arg(months).arg(days).arg(startDate));
}

void LuckStartTest::chartAnswer()
{
    // 2024-01-16 10:00, male, 癸卯 year: backward from 小寒 2024-01-06 04:49 (h 2) to 10:00
    // (h 5): D 10, H 3, M 41: 3 y 5 m 0 d, 2027-01-16 → 2027-06-16.
    const BaziChart chart = chartOf("2024-01-16 10:00:00", 1);
    const QJsonObject luck = baziChartToJson(chart).value(QStringLiteral("luck")).toObject();
    QCOMPARE(luck.value(QStringLiteral("startOffset")).toObject(),
             (QJsonObject{{"years", 3}, {"months", 5}, {"days", 0}}));
    QCOMPARE(luck.value(QStringLiteral("startDate")).toString(), QStringLiteral("2027-06-16"));
    QCOMPARE(luck.value(QStringLiteral("startLine")).toString(),
             QStringLiteral("出生后 3 年 5 个月 0 天起运，2027-06-16 交运"));
    QCOMPARE(luck.value(QStringLiteral("currentYear")).toInt(), 2027);

    // The text: the heading, the start line under it, then the table.
    const QString text = chartsheet::toText(baziSheet(chart, QString()));
    QVERIFY2(text.contains(QStringLiteral("\n大运（逆排）\n出生后 3 年 5 个月 0 天起运，2027-06-16 交运\n\n起运年份/年龄")),
             qPrintable(text));
}

QTEST_APPLESS_MAIN(LuckStartTest)
#include "tst_luck_start.moc"
