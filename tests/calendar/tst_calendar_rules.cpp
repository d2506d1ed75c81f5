// Boundary rules of the calendar facility: 23:00, two-hour periods, 立春, jie terms (checked
// against the facility's own term moments), void branches, NaYin, luck-cycle arithmetic,
// validation and lunar words.

#include "calendar/calendar.h"
#include "nayin.h"

#include <QTest>

using namespace calendar;

namespace {

// Text that does not parse gives a default Moment and no failure of its own, so a mistyped row
// shows up in the comparisons that follow.
Moment at(const QString &text)
{
    const auto m = parseMoment(text);
    return m ? *m : Moment{};
}

qint64 secondsOf(const Moment &m)
{
    return qint64(julianDayNumber(m.year, m.month, m.day)) * 86400 + m.hour * 3600 + m.minute * 60
        + m.second;
}

// Goes through the day number, so a step may cross midnight, a month or a year. One second before
// 2024-01-01 00:00:00 leaves 86399 seconds of the day before: 23 hours, 1439 % 60 = 59 minutes and
// 59 seconds.
Moment shiftedBySeconds(const Moment &m, qint64 delta)
{
    const qint64 s = secondsOf(m) + delta;
    const int jdn = int(s / 86400);
    const int rest = int(s % 86400);
    const Date d = dateOfJulianDayNumber(jdn);
    return {d.year, d.month, d.day, rest / 3600, rest / 60 % 60, rest % 60};
}

// An unknown name, or a year without terms, gives a default SolarTerm. lichun() therefore checks
// the name before it uses the moment.
SolarTerm termOfYear(int year, const QString &name)
{
    for (const SolarTerm &t : solarTermsOfYear(year))
        if (t.name() == name)
            return t;
    return {};
}

} // namespace

// The term tests do not write down when a term occurs. They ask the calendar through termOfYear(),
// step one second to either side with shiftedBySeconds(), and check that the pillars turn exactly
// there. Most other tests are tables of fixed moments and expected texts.
class TestCalendarRules : public QObject {
    Q_OBJECT

private slots:
    void specExample();
    void dayAndHourBoundaries_data();
    void dayAndHourBoundaries();
    void lunarDayIgnores23();
    void lichun_data();
    void lichun();
    void jieBoundaries_data();
    void jieBoundaries();
    void voidBranches_data();
    void voidBranches();
    void nayinAndPhases();
    void conceptionPillar_data();
    void conceptionPillar();
    void luckSpan_data();
    void luckSpan();
    void luckStartsInBirthYear();
    void luckBackward();
    void luckDirection_data();
    void luckDirection();
    void validity_data();
    void validity();
    void parsing_data();
    void parsing();
    void invalidMomentsGiveEmptyResults();
    void qtConversions();
    void lunarWords_data();
    void lunarWords();
    void leapMonths_data();
    void leapMonths();
    void gregorianOfLunar_data();
    void gregorianOfLunar();
    void weekday_data();
    void weekday();
};

// Follows one moment through the main operations, then checks that the functions for single
// pillars agree with the full chart from fourPillars().
void TestCalendarRules::specExample()
{
    const Moment m = at(QStringLiteral("2024-01-16 10:00:00"));
    const FourPillars fp = fourPillars(m);
    QCOMPARE(fp.year.text(), QStringLiteral("癸卯"));
    QCOMPARE(fp.month.text(), QStringLiteral("乙丑"));
    QCOMPARE(fp.day.text(), QStringLiteral("己卯"));
    QCOMPARE(fp.hour.text(), QStringLiteral("己巳"));
    QCOMPARE(fp.day.stem(), QStringLiteral("己"));
    QCOMPARE(fp.day.branch(), QStringLiteral("卯"));
    const LunarDate lunar = lunarDateOf(m);
    QCOMPARE(lunar.yearWords(), QStringLiteral("二〇二三"));
    QCOMPARE(lunar.monthWords(), QStringLiteral("腊"));
    QCOMPARE(lunar.dayWords(), QStringLiteral("初六"));
    QCOMPARE(yearAnimal(m), QStringLiteral("兔"));
    // The single-pillar operations agree with fourPillars.
    QCOMPARE(yearPillar(m), fp.year);
    QCOMPARE(monthPillar(m), fp.month);
    QCOMPARE(dayPillar(m), fp.day);
    QCOMPARE(hourPillar(m), fp.hour);
    QCOMPARE(dayVoid(m), fp.dayVoid());
}

void TestCalendarRules::dayAndHourBoundaries_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("hourVoid");
    // 2000-01-01 has day number 2451545, and (2451545 − 11) mod 60 = 54 is 戊午, counting 甲子 as 0.
    QTest::newRow("22:59") << "2000-01-01 22:59:00" << "戊午" << "癸亥" << "子丑";
    QTest::newRow("22:59:59") << "2000-01-01 22:59:59" << "戊午" << "癸亥" << "子丑";
    // At 23:00 the day pillar moves on to the next day and the hour pillar starts again at 子. Both
    // move by one step, from 戊午 to 己未 and from 癸亥 to 甲子.
    QTest::newRow("23:00 next day") << "2000-01-01 23:00:00" << "己未" << "甲子" << "戌亥";
    QTest::newRow("23:30 next day") << "2000-01-01 23:30:00" << "己未" << "甲子" << "戌亥";
    QTest::newRow("00:30 next civil day") << "2000-01-02 00:30:00" << "己未" << "甲子" << "戌亥";
    QTest::newRow("00:59:59") << "2000-01-02 00:59:59" << "己未" << "甲子" << "戌亥";
    // The two-hour periods begin at odd hours, so 子 runs from 23:00 to 00:59:59 and 丑 starts at
    // 01:00.
    QTest::newRow("01:00") << "2000-01-02 01:00:00" << "己未" << "乙丑" << "戌亥";
    QTest::newRow("甲子 day 00:00") << "2024-01-01 00:00:00" << "甲子" << "甲子" << "戌亥";
    QTest::newRow("甲子 day 02:59:59") << "2024-01-01 02:59:59" << "甲子" << "乙丑" << "戌亥";
    QTest::newRow("甲子 day 03:00") << "2024-01-01 03:00:00" << "甲子" << "丙寅" << "戌亥";
    QTest::newRow("甲子 day 12:59:59") << "2024-01-01 12:59:59" << "甲子" << "庚午" << "戌亥";
    QTest::newRow("甲子 day 13:00") << "2024-01-01 13:00:00" << "甲子" << "辛未" << "戌亥";
    // The void branches change within the day because they follow the hour pair: 辛未 is still in
    // the run from 甲子, while 乙亥 is in the one from 甲戌.
    QTest::newRow("甲子 day 22:00") << "2024-01-01 22:00:00" << "甲子" << "乙亥" << "申酉";
    QTest::newRow("甲子 day 23:00") << "2024-01-01 23:00:00" << "乙丑" << "丙子" << "申酉";
    // Julian 1000-06-15 is JDN 2086474: (2086474 − 11) mod 60 = 23, 丁亥.
    QTest::newRow("Julian date") << "1000-06-15 11:00:00" << "丁亥" << "丙午" << "寅卯";
}

void TestCalendarRules::dayAndHourBoundaries()
{
    QFETCH(QString, moment);
    QFETCH(QString, day);
    QFETCH(QString, hour);
    QFETCH(QString, hourVoid);
    const Moment m = at(moment);
    // Catches a row that at() could not parse before its pillars are compared.
    QVERIFY(isValidMoment(m));
    QCOMPARE(dayPillar(m).text(), day);
    QCOMPARE(hourPillar(m).text(), hour);
    // The fetched variable has the same name as the function and hides it, hence the namespace.
    QCOMPARE(calendar::hourVoid(m), hourVoid);
    QCOMPARE(fourPillars(m).hour.text(), hour);
}

// The lunar date and the weekday change at midnight, unlike the day pillar, which changes at
// 23:00. At 23:30 the day pillar is already that of the next day while the lunar date is not.
void TestCalendarRules::lunarDayIgnores23()
{
    const LunarDate evening = lunarDateOf(at(QStringLiteral("2000-01-01 23:30:00")));
    QCOMPARE(evening, lunarDateOf(at(QStringLiteral("2000-01-01 00:00:00"))));
    // Makes sure that the lunar date does change after midnight; a result that stayed the same
    // would pass the comparison above.
    QVERIFY(!(evening == lunarDateOf(at(QStringLiteral("2000-01-02 00:30:00")))));
    QCOMPARE(weekdayInChinese(at(QStringLiteral("2000-01-01 23:30:00"))), QStringLiteral("六"));
}

// The new pillar is (year − 4) mod 60 counted from 甲子: 2024 gives 2020 mod 60 = 40, 甲辰, and 1984
// gives 0, 甲子. The old pillar is one step before it.
void TestCalendarRules::lichun_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("oldYear");
    QTest::addColumn<QString>("newYear");
    QTest::newRow("1000 (Julian)") << 1000 << "己亥" << "庚子";
    QTest::newRow("1900") << 1900 << "己亥" << "庚子";
    QTest::newRow("1984") << 1984 << "癸亥" << "甲子";
    QTest::newRow("2024") << 2024 << "癸卯" << "甲辰";
    QTest::newRow("2044") << 2044 << "癸亥" << "甲子";
    QTest::newRow("2100") << 2100 << "己未" << "庚申";
    QTest::newRow("2200") << 2200 << "己亥" << "庚子";
}

void TestCalendarRules::lichun()
{
    QFETCH(int, year);
    QFETCH(QString, oldYear);
    QFETCH(QString, newYear);
    const SolarTerm lichun = termOfYear(year, QStringLiteral("立春"));
    QCOMPARE(lichun.name(), QStringLiteral("立春"));
    const Moment t = lichun.moment();
    // The second of the term itself belongs to the new year: the old pillar holds up to one second
    // before it.
    const Moment before = shiftedBySeconds(t, -1), after = shiftedBySeconds(t, 1);
    QCOMPARE(yearPillar(before).text(), oldYear);
    QCOMPARE(yearPillar(t).text(), newYear);
    QCOMPARE(yearPillar(after).text(), newYear);
    // The month turns to 寅 with the year, and the term itself is the previous term at t.
    QCOMPARE(monthPillar(before).branch(), QStringLiteral("丑"));
    QCOMPARE(monthPillar(t).branch(), QStringLiteral("寅"));
    QCOMPARE(previousSolarTerm(t).name(), QStringLiteral("立春"));
    QCOMPARE(previousSolarTerm(t).moment(), t);
    QCOMPARE(previousSolarTerm(before).name(), QStringLiteral("大寒"));

    // By 立春's day: the whole civil date already belongs to the new year.
    const Moment dayStart{t.year, t.month, t.day, 0, 0, 0};
    QCOMPARE(yearPillarByLichunDay(dayStart).text(), newYear);
    // One second before midnight is the day before 立春, the last moment of the old year when whole
    // days are counted.
    QCOMPARE(yearPillarByLichunDay(shiftedBySeconds(dayStart, -1)).text(), oldYear);
    // If the term fell exactly at midnight, the day would have no moment before it, and the exact
    // rule would give the new year from the start.
    if (secondsOf(t) > secondsOf(dayStart))
        QCOMPARE(yearPillar(dayStart).text(), oldYear);
}

// The rows form a chain in which the pillar from one term is the pillar before the next, moving
// one pair at a time. Twelve steps lead from 甲子 to 丙子: the branch is back at 子, the stem two
// further on.
void TestCalendarRules::jieBoundaries_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("from");
    // 2024: 癸卯 year until 立春, then 甲辰 (寅 month 丙寅).
    QTest::newRow("小寒") << "小寒" << "甲子" << "乙丑";
    QTest::newRow("立春") << "立春" << "乙丑" << "丙寅";
    QTest::newRow("惊蛰") << "惊蛰" << "丙寅" << "丁卯";
    QTest::newRow("清明") << "清明" << "丁卯" << "戊辰";
    QTest::newRow("立夏") << "立夏" << "戊辰" << "己巳";
    QTest::newRow("芒种") << "芒种" << "己巳" << "庚午";
    QTest::newRow("小暑") << "小暑" << "庚午" << "辛未";
    QTest::newRow("立秋") << "立秋" << "辛未" << "壬申";
    QTest::newRow("白露") << "白露" << "壬申" << "癸酉";
    QTest::newRow("寒露") << "寒露" << "癸酉" << "甲戌";
    QTest::newRow("立冬") << "立冬" << "甲戌" << "乙亥";
    QTest::newRow("大雪") << "大雪" << "乙亥" << "丙子";
}

void TestCalendarRules::jieBoundaries()
{
    QFETCH(QString, term);
    QFETCH(QString, before);
    QFETCH(QString, from);
    const SolarTerm jie = termOfYear(2024, term);
    const Moment t = jie.moment();
    QCOMPARE(monthPillar(shiftedBySeconds(t, -1)).text(), before);
    QCOMPARE(monthPillar(t).text(), from);
    QCOMPARE(monthPillar(shiftedBySeconds(t, 1)).text(), from);
    QCOMPARE(fourPillars(t).month.text(), from);
    QCOMPARE(fourPillars(shiftedBySeconds(t, -1)).month.text(), before);
    // At its own second the term already counts as the previous one.
    QCOMPARE(previousSolarTerm(t).name(), term);
}

// Ten pairs in a row use ten of the twelve branches, and the two left over are void. From 甲子 to 癸酉
// the branches 子 to 酉 are used, which leaves 戌亥.
void TestCalendarRules::voidBranches_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("voids");
    QTest::newRow("甲子") << "甲子" << "戌亥";
    QTest::newRow("乙丑") << "乙丑" << "戌亥";
    QTest::newRow("甲戌") << "甲戌" << "申酉";
    QTest::newRow("甲申") << "甲申" << "午未";
    QTest::newRow("甲午") << "甲午" << "辰巳";
    QTest::newRow("甲辰") << "甲辰" << "寅卯";
    QTest::newRow("甲寅") << "甲寅" << "子丑";
    QTest::newRow("癸亥") << "癸亥" << "子丑";
    // Stems and branches advance together, so the first stem never meets the second branch. Such
    // text must give an empty result, not that of a neighbouring pair.
    QTest::newRow("not a pair 甲丑") << "甲丑" << "";
    QTest::newRow("empty") << "" << "";
}

void TestCalendarRules::voidBranches()
{
    QFETCH(QString, pair);
    QFETCH(QString, voids);
    QCOMPARE(voidOf(pair), voids);
}

void TestCalendarRules::nayinAndPhases()
{
    QCOMPARE(nayinOf(QStringLiteral("甲子")), QStringLiteral("海中金"));
    // Two neighbouring pairs share one name: 甲子 and 乙丑 are both 海中金.
    QCOMPARE(nayinOf(QStringLiteral("乙丑")), QStringLiteral("海中金"));
    QCOMPARE(nayinOf(QStringLiteral("戊午")), QStringLiteral("天上火"));
    QCOMPARE(nayinOf(QStringLiteral("癸亥")), QStringLiteral("大海水"));
    QCOMPARE(nayinOf(QStringLiteral("甲辰")), QStringLiteral("覆灯火"));
    // fixNaYin() turns 覆灯火 into 佛灯火 and leaves a name such as 海中金 as it is.
    QCOMPARE(nayin::fixNaYin(nayinOf(QStringLiteral("乙巳"))), QStringLiteral("佛灯火"));
    QCOMPARE(nayin::fixNaYin(QStringLiteral("海中金")), QStringLiteral("海中金"));
    QCOMPARE(nayinOf(QStringLiteral("甲丑")), QString());
    // The stem's phase comes first, then the branch's: 甲 is wood and 子 is water.
    QCOMPARE(Pair::fromText(QStringLiteral("甲子")).wuxing(), QStringLiteral("木水"));
    QCOMPARE(Pair::fromText(QStringLiteral("己未")).wuxing(), QStringLiteral("土土"));
    QCOMPARE(Pair::fromText(QStringLiteral("辛亥")).wuxing(), QStringLiteral("金水"));
    // Shifts wrap round the cycle of 60 both ways: 0 − 1 becomes 59, and 59 + 61 = 120 becomes 0.
    QCOMPARE(Pair::fromText(QStringLiteral("甲子")).shifted(-1).text(), QStringLiteral("癸亥"));
    QCOMPARE(Pair::fromText(QStringLiteral("癸亥")).shifted(61).text(), QStringLiteral("甲子"));
    QCOMPARE(Pair{}.text(), QString());
}

void TestCalendarRules::conceptionPillar_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("taiYuan");
    // The stem moves one step and the branch three: 丙 to 丁, 寅 to 巳. The next row wraps both, 癸 to
    // 甲 and 亥 to 寅.
    QTest::newRow("丙寅 month") << "2024-02-10 12:00:00" << "丙寅" << "丁巳";
    QTest::newRow("癸亥 month") << "2023-11-20 12:00:00" << "癸亥" << "甲寅";
}

void TestCalendarRules::conceptionPillar()
{
    QFETCH(QString, moment);
    QFETCH(QString, month);
    QFETCH(QString, taiYuan);
    const FourPillars fp = fourPillars(at(moment));
    QCOMPARE(fp.month.text(), month);
    QCOMPARE(fp.taiYuan.text(), taiYuan);
}

// The span is the difference in dates and in two-hour periods, with twelve periods borrowed from a
// day when the latter is negative. From 22:00 (period 11) to 01:30 the next day (period 1) is one
// day and −10 periods, so 0 days and 2 periods.
void TestCalendarRules::luckSpan_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("twoHours");
    QTest::newRow("negative H borrows a day") << "2024-03-01 22:00:00" << "2024-03-02 01:30:00" << 0 << 2;
    // 23:30 stays in the last period of its own date and is not period 0 of the next day. The
    // result is 0 − 11 + 12 = 1 period, with the day used up by the borrowing.
    QTest::newRow("23:00 counts as 11") << "2024-03-01 23:30:00" << "2024-03-02 00:10:00" << 0 << 1;
    QTest::newRow("same period") << "2024-03-01 23:10:00" << "2024-03-03 21:00:00" << 2 << 0;
    QTest::newRow("plain") << "2024-01-16 10:00:00" << "2024-02-04 16:27:03" << 19 << 3;
}

void TestCalendarRules::luckSpan()
{
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    QFETCH(int, days);
    QFETCH(int, twoHours);
    // Inside the class the plain name means the test function, so the calendar's function needs
    // its namespace.
    const LuckSpan span = calendar::luckSpan(at(earlier), at(later));
    QCOMPARE(span.days, days);
    QCOMPARE(span.twoHours, twoHours);
}

void TestCalendarRules::luckStartsInBirthYear()
{
    // 甲辰 year, male: forward. 惊蛰 2024-03-05 10:22 is under a day away: D = 0, H = 11,
    // M = 3 months, 20 days: the luck starts in 2024 itself (S = B).
    const Moment birth = at(QStringLiteral("2024-03-04 12:00:00"));
    const FourPillars fp = fourPillars(birth);
    const LuckCycle luck = luckCycle(fp, 1);
    QVERIFY(luck.forward);
    QCOMPARE(luck.startYear, 2024);
    // Three months after 4 March is 4 June, and 20 more days make 24 June.
    QCOMPARE(luck.start.date(), (Date{2024, 6, 24}));
    const LuckPeriod &first = luck.periods[0];
    // The stretch before the luck is empty here. Its end year is then one less than its start
    // year, so code that loops over the years must go by yearCount or expect end before start.
    QCOMPARE(first.yearCount, 0);
    QCOMPARE(first.startYear, 2024);
    QCOMPARE(first.endYear, 2023);
    QCOMPARE(first.pair.text(), QString());
    const LuckPeriod &p1 = luck.periods[1];
    QCOMPARE(p1.startYear, 2024);
    QCOMPARE(p1.endYear, 2033);
    // Ages count the birth year as 1, and the end year is inclusive: 2024 to 2033 are ten years.
    QCOMPARE(p1.startAge, 1);
    QCOMPARE(p1.pair.text(), QStringLiteral("丁卯")); // month 丙寅, one step forward
    QCOMPARE(p1.yearCount, 10);
    QCOMPARE(p1.years[0].year, 2024);
    QCOMPARE(p1.years[0].annualPair.text(), QStringLiteral("甲辰"));
    QCOMPARE(p1.years[0].minorPair.text(), QStringLiteral("丁未")); // hour 丙午 + 1
    // Periods follow each other every ten years: periods[10] begins nine periods after periods[1],
    // in 2024 + 90 = 2114. Its pair is ten steps from the month pillar 丙寅.
    QCOMPARE(luck.periods[10].startYear, 2114);
    QCOMPARE(luck.periods[10].pair.text(), QStringLiteral("丙子"));
}

void TestCalendarRules::luckBackward()
{
    // Female in a yang year: backward from 立春 2024-02-04 16:27 (facility's own moment).
    const Moment birth = at(QStringLiteral("2024-03-04 12:00:00"));
    const FourPillars fp = fourPillars(birth);
    const Moment lichun = termOfYear(2024, QStringLiteral("立春")).moment();
    // The chart carries the moment of the jie before the birth, in seconds on the same scale as
    // secondsOf().
    QCOMPARE(fp.previousJieSeconds, secondsOf(lichun));
    const LuckCycle luck = luckCycle(fp, 0);
    QVERIFY(!luck.forward);
    // D = 29, H = 6 − 8 → borrow: D = 28, H = 10; M = 115: 9 years 7 months 10 days.
    QCOMPARE(luck.start.date(), (Date{2033, 10, 14}));
    QCOMPARE(luck.startYear, 2033);
    const LuckPeriod &first = luck.periods[0];
    // The years 2024 to 2032, up to the one before the luck starts.
    QCOMPARE(first.yearCount, 9);
    QCOMPARE(first.endYear, 2032);
    QCOMPARE(first.years[0].annualPair.text(), QStringLiteral("甲辰"));
    QCOMPARE(first.years[0].minorPair.text(), QStringLiteral("乙巳")); // hour 丙午 − 1
    QCOMPARE(first.years[8].year, 2032);
    QCOMPARE(luck.periods[1].pair.text(), QStringLiteral("乙丑"));
    // 2033 − 2024 + 1 = 10, as the birth year is age 1.
    QCOMPARE(luck.periods[1].startAge, 10);
    QCOMPARE(luck.periods[2].pair.text(), QStringLiteral("甲子"));
    // The minor pairs run on across the periods. 2024 is one step back from the hour pair, so
    // 2042, the tenth year of periods[1], is 19 steps back.
    QCOMPARE(luck.periods[1].years[9].minorPair.text(), Pair::fromText(QStringLiteral("丙午")).shifted(-19).text());

    // A chart assembled by hand, without the jie moments, gives the same cycle.
    FourPillars byHand = fp;
    // Zero in both fields stands for moments that were not filled in; luckCycle() must then find
    // the jie without them.
    byHand.previousJieSeconds = byHand.nextJieSeconds = 0;
    QCOMPARE(luckCycle(byHand, 0).start, luck.start);
    // The other direction needs the next jie and not the previous one, so both missing fields are
    // tried.
    QCOMPARE(luckCycle(byHand, 1).startYear, 2024);
}

// The luck runs forward for a man in a yang year or a woman in a yin year, and backward otherwise.
// A gender of 1 is male; the rows with 0 and 2 are treated as female.
void TestCalendarRules::luckDirection_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("gender");
    QTest::addColumn<bool>("forward");
    QTest::newRow("yang year, male") << "2024-06-01 12:00:00" << 1 << true;
    QTest::newRow("yang year, female") << "2024-06-01 12:00:00" << 0 << false;
    QTest::newRow("yin year, male") << "2023-06-01 12:00:00" << 1 << false;
    QTest::newRow("yin year, female") << "2023-06-01 12:00:00" << 0 << true;
    QTest::newRow("yin year, gender 2 is female") << "2023-06-01 12:00:00" << 2 << true;
    // Before 立春 the year pillar is still the yin 癸卯.
    QTest::newRow("before 立春, male") << "2024-01-16 10:00:00" << 1 << false;
}

void TestCalendarRules::luckDirection()
{
    QFETCH(QString, moment);
    QFETCH(int, gender);
    QFETCH(bool, forward);
    QCOMPARE(luckCycle(fourPillars(at(moment)), gender).forward, forward);
}

void TestCalendarRules::validity_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<bool>("valid");
    QTest::newRow("2023-02-30") << Moment{2023, 2, 30, 12, 0, 0} << false;
    QTest::newRow("25:00") << Moment{2023, 2, 3, 25, 0, 0} << false;
    QTest::newRow("minute 60") << Moment{2023, 2, 3, 10, 60, 0} << false;
    QTest::newRow("second 60") << Moment{2023, 2, 3, 10, 0, 60} << false;
    QTest::newRow("month 13") << Moment{2023, 13, 1, 0, 0, 0} << false;
    QTest::newRow("1582-10-10 dropped") << Moment{1582, 10, 10, 0, 0, 0} << false;
    // 4 October 1582 and 15 October are neighbouring days, and both must be accepted.
    QTest::newRow("1582-10-04") << Moment{1582, 10, 4, 23, 59, 59} << true;
    QTest::newRow("1582-10-15") << Moment{1582, 10, 15, 0, 0, 0} << true;
    QTest::newRow("year 0") << Moment{0, 6, 1, 0, 0, 0} << false;
    QTest::newRow("year 2201") << Moment{2201, 1, 1, 0, 0, 0} << false;
    QTest::newRow("first moment") << Moment{1, 1, 1, 0, 0, 0} << true;
    QTest::newRow("last moment") << Moment{2200, 12, 31, 23, 59, 59} << true;
    // Centuries tell the two calendars apart: 1900 is no leap year by the Gregorian rule, 1500 is
    // one by the Julian rule, and 2000 is one in both because 400 divides it.
    QTest::newRow("1900-02-29 Gregorian") << Moment{1900, 2, 29, 0, 0, 0} << false;
    QTest::newRow("1500-02-29 Julian") << Moment{1500, 2, 29, 0, 0, 0} << true;
    QTest::newRow("2000-02-29") << Moment{2000, 2, 29, 0, 0, 0} << true;
}

void TestCalendarRules::validity()
{
    QFETCH(Moment, moment);
    QFETCH(bool, valid);
    QCOMPARE(isValidMoment(moment), valid);
    if (valid) {
        // Everything inside the range works, including the first and the last second.
        const FourPillars fp = fourPillars(moment);
        QVERIFY(fp.year.isValid() && fp.month.isValid() && fp.day.isValid() && fp.hour.isValid());
        QVERIFY(lunarDateOf(moment).day >= 1);
        // The last moment of 2200 counts forward to a jie in 2201, a year for which
        // solarTermsOfYear() itself returns nothing.
        QVERIFY(luckCycle(fp, 1).periods[10].pair.isValid());
        // Likewise, the term before the first moment of year 1 lies in the year before the
        // supported range.
        QVERIFY(!previousSolarTerm(moment).name().isEmpty());
    }
}

void TestCalendarRules::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("full") << "2024-01-16 10:00:00" << true;
    // Seconds may be left out, but the time as a whole may not, as the row with the date alone
    // shows.
    QTest::newRow("no seconds") << "2024-01-16 10:00" << true;
    QTest::newRow("ISO T") << "2024-01-16T10:00:00" << true;
    QTest::newRow("short fields") << "2024-1-6 1:02:03" << true;
    QTest::newRow("date only") << "2024-01-16" << false;
    QTest::newRow("garbage") << "abc" << false;
    // The form is right but the date does not exist: parsing also checks the values, so such text
    // gives no Moment.
    QTest::newRow("2023-02-30") << "2023-02-30 10:00:00" << false;
    QTest::newRow("25:00") << "2024-01-16 25:00:00" << false;
    QTest::newRow("year 0") << "0000-01-01 00:00:00" << false;
    QTest::newRow("year 2201") << "2201-01-01 00:00:00" << false;
    QTest::newRow("negative year") << "-001-01-01 00:00:00" << false;
    // The whole text has to match; a valid beginning is not enough.
    QTest::newRow("trailing junk") << "2024-01-16 10:00:00x" << false;
}

void TestCalendarRules::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(parseMoment(text).has_value(), ok);
}

void TestCalendarRules::invalidMomentsGiveEmptyResults()
{
    // Built field by field, because parseMoment() would refuse this date.
    const Moment bad{2023, 2, 30, 10, 0, 0};
    QVERIFY(!fourPillars(bad).year.isValid());
    QCOMPARE(lunarDateOf(bad), LunarDate{});
    QCOMPARE(yearPillar(bad).text(), QString());
    QCOMPARE(yearAnimal(bad), QString());
    QCOMPARE(weekdayInChinese(bad), QString());
    QCOMPARE(dayVoid(bad), QString());
    // An invalid chart can be passed on: the result is an empty cycle with start year 0.
    QCOMPARE(luckCycle(fourPillars(bad), 1).startYear, 0);
    QVERIFY(solarTermsOfYear(0).empty());
    QVERIFY(solarTermsOfYear(2201).empty());
    QVERIFY(lunarMonthsOf(2201).empty());
}

void TestCalendarRules::qtConversions()
{
    // Fields are copied unchanged: no time-zone arithmetic in either direction.
    const QDateTime dt(QDate(2024, 1, 16), QTime(23, 30, 15));
    const Moment m = momentFromQt(dt);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(m, (Moment{2024, 1, 16, 23, 30, 15}));
    QCOMPARE(momentFromQt(dt.date(), dt.time()), m);
    QCOMPARE(toQDateTime(m), dt);
    QCOMPARE(m.toString(), QStringLiteral("2024-01-16 23:30:15"));
    // Years are padded to four digits.
    QCOMPARE((Date{5, 3, 1}).toString(), QStringLiteral("0005-03-01"));
}

// The rows cover the points where the wording changes: 初 up to day 10, 十 from 11, 二十 for 20, 廿
// from 21 and 三十 for 30. Months 1, 11 and 12 have the names 正, 冬 and 腊, and a leap month gets 闰 in
// front.
void TestCalendarRules::lunarWords_data()
{
    QTest::addColumn<LunarDate>("date");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::newRow("初一 正") << LunarDate{2023, 1, false, 1} << "二〇二三" << "正" << "初一";
    QTest::newRow("初十") << LunarDate{1900, 2, false, 10} << "一九〇〇" << "二" << "初十";
    QTest::newRow("十一") << LunarDate{1999, 10, false, 11} << "一九九九" << "十" << "十一";
    QTest::newRow("十九 冬") << LunarDate{2000, 11, false, 19} << "二〇〇〇" << "冬" << "十九";
    QTest::newRow("二十 腊") << LunarDate{2000, 12, false, 20} << "二〇〇〇" << "腊" << "二十";
    QTest::newRow("廿一 闰四") << LunarDate{2020, 4, true, 21} << "二〇二〇" << "闰四" << "廿一";
    // The year is written digit by digit without padding, so year 5 is a single character.
    QTest::newRow("廿九") << LunarDate{5, 7, false, 29} << "五" << "七" << "廿九";
    QTest::newRow("三十") << LunarDate{2033, 11, true, 30} << "二〇三三" << "闰冬" << "三十";
}

void TestCalendarRules::lunarWords()
{
    QFETCH(LunarDate, date);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QCOMPARE(date.yearWords(), year);
    QCOMPARE(date.monthWords(), month);
    QCOMPARE(date.dayWords(), day);
}

void TestCalendarRules::leapMonths_data()
{
    // Published leap months of the official calendar; 2033 is the case that a rule keyed to
    // "the month after the 13th new moon" gets wrong: its leap month is the 11th.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("leapMonth");
    QTest::addColumn<Date>("leapStart");
    QTest::newRow("2020") << 2020 << 4 << Date{2020, 5, 23};
    QTest::newRow("2023") << 2023 << 2 << Date{2023, 3, 22};
    QTest::newRow("2033") << 2033 << 11 << Date{2033, 12, 22};
    // A leap month of 0 stands for a year without one, and the start date is then not used.
    QTest::newRow("2024 none") << 2024 << 0 << Date{};
}

void TestCalendarRules::leapMonths()
{
    QFETCH(int, year);
    QFETCH(int, leapMonth);
    QFETCH(Date, leapStart);
    const std::vector<LunarMonth> months = lunarMonthsOf(year);
    // A leap month makes thirteen months, an ordinary year has twelve.
    QCOMPARE(int(months.size()), leapMonth ? 13 : 12);
    for (const LunarMonth &m : months) {
        if (!m.leap)
            continue;
        QCOMPARE(m.month, leapMonth);
        QCOMPARE(m.firstDay, leapStart);
    }
}

void TestCalendarRules::gregorianOfLunar_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected"); // "" when it must fail
    // The lunar year runs on into the next civil year: the last day of 2023 is 2024-02-09, and the
    // next row begins 2024 the day after.
    QTest::newRow("2023 腊月三十") << 2023 << 12 << false << 30 << "2024-02-09";
    QTest::newRow("2024 正月初一") << 2024 << 1 << false << 1 << "2024-02-10";
    QTest::newRow("2023 闰二月初一") << 2023 << 2 << true << 1 << "2023-03-22";
    QTest::newRow("2033 闰冬月初一") << 2033 << 11 << true << 1 << "2033-12-22";
    // 2023 has a leap second month, so asking for a leap third one must fail and not fall back to
    // the ordinary third month.
    QTest::newRow("no leap 3rd month in 2023") << 2023 << 3 << true << 1 << "";
    QTest::newRow("day 0") << 2023 << 1 << false << 0 << "";
    QTest::newRow("day 31") << 2023 << 1 << false << 31 << "";
    QTest::newRow("month 13") << 2023 << 13 << false << 1 << "";
    QTest::newRow("year 0") << 0 << 1 << false << 1 << "";
    QTest::newRow("year 2201") << 2201 << 1 << false << 1 << "";
}

void TestCalendarRules::gregorianOfLunar()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, leap);
    QFETCH(int, day);
    QFETCH(QString, expected);
    const std::optional<Date> d = calendar::gregorianOfLunar(year, month, leap, day);
    // A missing result becomes an empty string, so failures can share one column with the expected
    // dates.
    QCOMPARE(d ? d->toString() : QString(), expected);
}

void TestCalendarRules::weekday_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("weekday");
    QTest::newRow("2000-01-01 Saturday") << "2000-01-01 12:00:00" << "六";
    QTest::newRow("2024-01-16 Tuesday") << "2024-01-16 10:00:00" << "二";
    // One minute before midnight is still Sunday; the weekday does not move at 23:00.
    QTest::newRow("2024-01-14 Sunday at 23:59") << "2024-01-14 23:59:00" << "日";
    // The weekdays run on without a break over the dropped dates: Thursday the 4th is followed by
    // Friday the 15th.
    QTest::newRow("1582-10-15 Friday") << "1582-10-15 08:00:00" << "五";
    QTest::newRow("1582-10-04 Thursday") << "1582-10-04 08:00:00" << "四";
}

void TestCalendarRules::weekday()
{
    QFETCH(QString, moment);
    QFETCH(QString, weekday);
    QCOMPARE(weekdayInChinese(at(moment)), weekday);
}

QTEST_GUILESS_MAIN(TestCalendarRules)
#include "tst_calendar_rules.moc"
