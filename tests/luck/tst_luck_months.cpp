// The month pillars of an annual year against the calendar itself: each listed pair is the
// calendar's month pillar from its jie moment on, the one before holds until the second
// before, and the months run from the year's 立春 to the second before the next 立春.
#include <QtTest>

#include "annual_months.h"
#include "calendar/calendar.h"

using namespace calendar;
using annual_months::AnnualMonth;

namespace {

// Counted on the civil calendar's day numbers (QDateTime would use the Gregorian rule before
// 1582 and the machine's zone).
Moment secondBefore(const Moment &m)
{
    const int s = m.hour * 3600 + m.minute * 60 + m.second - 1;
    if (s >= 0)
        return {m.year, m.month, m.day, s / 3600, s / 60 % 60, s % 60};
    const Date d = dateOfJulianDayNumber(julianDayNumber(m.date()) - 1);
    return {d.year, d.month, d.day, 23, 59, 59};
}

// The 立春 of civil year `year`, from the calendar's own list.
SolarTerm lichunOf(int year)
{
    for (const SolarTerm &t : solarTermsOfYear(year))
        if (t.termIndex == 3)
            return t;
    return {};
}

} // namespace

class LuckMonthsTest : public QObject
{
    Q_OBJECT

private slots:
    void againstCalendar_data();
    void againstCalendar();
    void dates2024();
    void monthAt();
    void json();
    void outOfRange();
};

void LuckMonthsTest::againstCalendar_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("yin"); // the 寅 month's pair, by the five-tiger rule
    QTest::newRow("2024 甲辰: 甲 years open with 丙寅") << 2024 << "丙寅";
    QTest::newRow("2025 乙巳: 戊寅") << 2025 << "戊寅";
    QTest::newRow("2026 丙午: 庚寅") << 2026 << "庚寅";
    QTest::newRow("2027 丁未: 壬寅") << 2027 << "壬寅";
    QTest::newRow("2028 戊申: 甲寅") << 2028 << "甲寅";
    QTest::newRow("1984 甲子") << 1984 << "丙寅";
    QTest::newRow("1500, Julian: 小寒 in late December of the same year") << 1500 << "戊寅";
    QTest::newRow("1582, 立冬 after the reform") << 1582 << "壬寅";
    QTest::newRow("year 1") << 1 << "庚寅";
    QTest::newRow("2199, the last with a 丑 month") << 2199 << "丙寅";
}

// Steps through a moment's pillars rather than restating the stem rule: the listed months
// must be the calendar's months, in order, with no gap.
void LuckMonthsTest::againstCalendar()
{
    QFETCH(int, year);
    QFETCH(QString, yin);
    const std::vector<AnnualMonth> months = annual_months::annualMonths(year);
    QCOMPARE(int(months.size()), 12);
    QCOMPARE(months[0].pair.text(), yin);
    QCOMPARE(months[0].jie.cstSeconds, lichunOf(year).cstSeconds);
    QCOMPARE(months[11].endSeconds, lichunOf(year + 1).cstSeconds);

    const QStringList jieNames{"立春", "惊蛰", "清明", "立夏", "芒种", "小暑",
                               "立秋", "白露", "寒露", "立冬", "大雪", "小寒"};
    for (int i = 0; i < 12; ++i) {
        const AnnualMonth &m = months[i];
        const Moment opens = m.jie.moment();
        QCOMPARE(m.jie.name(), jieNames[i]);
        QCOMPARE(monthPillar(opens).text(), m.pair.text());
        QCOMPARE(yearPillar(opens).text(), Pair{((year - 4) % 60 + 60) % 60}.text());
        QCOMPARE(monthPillar(secondBefore(opens)).text(), m.pair.shifted(-1).text());
        if (i < 11)
            QCOMPARE(m.endSeconds, months[i + 1].jie.cstSeconds);
        QVERIFY(m.endSeconds > m.jie.cstSeconds);
    }
}

void LuckMonthsTest::dates2024()
{
    // 2024's jie dates as the almanacs print them, 小寒 in January 2025.
    const QStringList dates{"2/4", "3/5", "4/4", "5/5", "6/5", "7/6", "8/7", "9/7", "10/8", "11/7", "12/6", "1/5"};
    const QStringList pairs{"丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未",
                            "壬申", "癸酉", "甲戌", "乙亥", "丙子", "丁丑"};
    const QJsonArray json = annual_months::toJson(annual_months::annualMonths(2024));
    QCOMPARE(json.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const QJsonObject m = json[i].toObject();
        QCOMPARE(m.value("date").toString(), dates[i]);
        QCOMPARE(m.value("pair").toString(), pairs[i]);
    }
    QCOMPARE(json[0].toObject().value("moment").toString(), QStringLiteral("2024-02-04 16:27:03"));
    QCOMPARE(json[11].toObject().value("moment").toString().left(10), QStringLiteral("2025-01-05"));
}

void LuckMonthsTest::monthAt()
{
    const std::vector<AnnualMonth> months = annual_months::annualMonths(2024);
    const Moment lichun = months[0].jie.moment();
    const Moment next = lichunOf(2025).moment();
    QCOMPARE(annual_months::monthIndexAt(months, lichun), 0);
    QCOMPARE(annual_months::monthIndexAt(months, secondBefore(lichun)), -1); // still 2023's 丑
    QCOMPARE(annual_months::monthIndexAt(months, *parseMoment("2024-07-06 22:19:57")), 4); // 小暑 at :58
    QCOMPARE(annual_months::monthIndexAt(months, *parseMoment("2024-07-06 22:19:58")), 5);
    QCOMPARE(annual_months::monthIndexAt(months, *parseMoment("2024-12-31 12:00:00")), 10);
    QCOMPARE(annual_months::monthIndexAt(months, secondBefore(next)), 11);
    QCOMPARE(annual_months::monthIndexAt(months, next), -1);
    QCOMPARE(annual_months::monthIndexAt(months, Moment{2024, 2, 30, 0, 0, 0}), -1); // no such date
    QCOMPARE(annual_months::monthIndexAt({}, lichun), -1);
}

void LuckMonthsTest::json()
{
    // Day stem 庚 (6): 丙 is its 七杀, 丁 its 正官, 戊 its 枭神, 丁 again for 丁丑.
    const QJsonArray json = annual_months::toJson(annual_months::annualMonths(2024), 6,
                                                  *parseMoment("2024-03-05 10:22:41"));
    QCOMPARE(json[0].toObject().value("god").toString(), QStringLiteral("七杀"));
    QCOMPARE(json[1].toObject().value("god").toString(), QStringLiteral("正官"));
    QCOMPARE(json[2].toObject().value("god").toString(), QStringLiteral("枭神"));
    QCOMPARE(json[11].toObject().value("god").toString(), QStringLiteral("正官"));
    QList<int> current;
    for (int i = 0; i < json.size(); ++i)
        if (json[i].toObject().value("current").toBool())
            current << i;
    QCOMPARE(current, QList<int>{1}); // 惊蛰's own second opens 丁卯
    // Without a day stem and a moment, neither member.
    const QJsonObject plain = annual_months::toJson(annual_months::annualMonths(2024))[0].toObject();
    QVERIFY(!plain.contains("god"));
    QVERIFY(!plain.contains("current"));
}

void LuckMonthsTest::outOfRange()
{
    QVERIFY(annual_months::annualMonths(0).empty());
    QVERIFY(annual_months::annualMonths(-5).empty());
    QVERIFY(annual_months::annualMonths(2200).empty()); // its 丑 month would need 2201
    QVERIFY(annual_months::annualMonths(2310).empty());
    QVERIFY(annual_months::toJson({}, 3, Moment{2024, 1, 1, 0, 0, 0}).isEmpty());
}

QTEST_APPLESS_MAIN(LuckMonthsTest)
#include "tst_luck_months.moc"
