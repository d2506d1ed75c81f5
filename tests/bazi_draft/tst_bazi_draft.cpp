// The BaZi draft holder, the calendar bridge of the screens and the random dates.
#include "calendar/summer_time.h"
#include "common_random.h"
#include "providers/bazi_create.h"
#include "providers/chinese_calendar.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Text that does not parse gives a default WallClock instead of stopping the test, so a typo in a
// literal shows up only as a failed comparison later. The text is read as Latin-1.
WallClock clock(const char *text)
{
    return WallClock::fromText(QString::fromLatin1(text)).value_or(WallClock());
}

QVariant clockValue(const char *text)
{
    return QVariant::fromValue(clock(text));
}

// An instant given as a China Standard Time reading.
QDateTime instant(const char *text)
{
    return clock(text).toInstant();
}

} // namespace

class BaziDraftTest : public QObject {
    Q_OBJECT

private slots:
    void randomDatesAreRealDates()
    {
        // The fixed seed makes the draws repeat from run to run, so a failure can be reproduced.
        QRandomGenerator generator(20261214);
        QSet<int> years;
        bool julianLeapDay = false;
        for (int i = 0; i < 20000; ++i) {
            const calendar::Moment d = common::getRandomDateInRange({1999, 6, 1, 12}, {2001, 1, 1}, &generator);
            QVERIFY2(calendar::isValidMoment(d), qPrintable(d.toString()));
            years.insert(d.year);
            // Only the years of the bounds count: 1999-01 is allowed although start is June.
            QVERIFY(d.year >= 1999 && d.year <= 2001);
            // Of the three years only 2000 is a leap year, so 29 February may appear in no other.
            QVERIFY(!(d.month == 2 && d.day == 29 && d.year != 2000));
        }
        // Both end years must turn up as well as the middle one: the range includes its bounds.
        QCOMPARE(years, (QSet<int>{1999, 2000, 2001}));
        // Julian years have 29 February every fourth year; October 1582 lacks ten days.
        for (int i = 0; i < 20000; ++i) {
            // Both bounds are the same day, yet the whole year is open because only their years
            // count. Evenly spread draws would hit 29 February about 55 times in 20000, so the
            // check below does not hang on luck.
            const calendar::Moment d = common::getRandomDateInRange({1500, 1, 1}, {1500, 1, 1}, &generator);
            julianLeapDay = julianLeapDay || (d.month == 2 && d.day == 29);
            const calendar::Moment r = common::getRandomDateInRange({1582, 1, 1}, {1582, 1, 1}, &generator);
            QVERIFY2(calendar::isValidMoment(r), qPrintable(r.toString()));
        }
        QVERIFY(julianLeapDay);
    }

    void randomDateSpansSixtyYears()
    {
        QRandomGenerator generator(7);
        int lowest = 9999, highest = 0;
        for (int i = 0; i < 5000; ++i) {
            // The range is 30 years either side of the given year: 2026 − 30 = 1996 and 2026 + 30
            // = 2056. With 61 possible years, 5000 draws are ample to reach both ends.
            const int year = common::getRandomDate({2026, 12, 14, 9}, &generator).year;
            lowest = qMin(lowest, year);
            highest = qMax(highest, year);
        }
        QCOMPARE(lowest, 1996);
        QCOMPARE(highest, 2056);
    }

    void freshDraftDefaults()
    {
        BaziCreate draft;
        const QDateTime now = instant("2026-12-14 09:30:00");
        // The draft already exists when the clock is fixed, and createdAt() must still report the
        // fixed time.
        draft.setClockForTesting(now);
        QCOMPARE(draft.gender(), Gender::Male);
        QVERIFY(!draft.isLunar());
        QVERIFY(!draft.isSolar());
        QVERIFY(!draft.date().isValid());
        QVERIFY(!draft.name().isValid());
        QCOMPARE(draft.draft().id(), kAutoId);
        QCOMPARE(draft.draft().createdAt(), now);
    }

    // Every setter replaces its fields and keeps the rest; reset starts over.
    void settersKeepOtherFields()
    {
        BaziCreate draft;
        // The spy is attached before the first setter so that it sees each change.
        QSignalSpy changed(&draft, &BaziCreate::draftChanged);
        draft.setName(QStringLiteral("李明远"));
        draft.setGender(Gender::Female);
        draft.setIsSolar(true);
        draft.setRegion(QStringLiteral("南山区"), 113.938);
        // Overrides the 113.938 set along with the region but leaves the region's name, so the two
        // can differ on purpose.
        draft.setLongitude(121.5);
        QVERIFY(draft.setDateAndLunar(clockValue("2023-03-31 08:30:00"), true));
        draft.setSummary(QStringLiteral("备注"));
        draft.setTags({QStringLiteral("甲"), QStringLiteral("乙")});
        // Eight setter calls, eight signals: setRegion() and setDateAndLunar() change two fields
        // each but announce them once.
        QCOMPARE(changed.count(), 8);
        QCOMPARE(draft.name().toString(), QStringLiteral("李明远"));
        QCOMPARE(draft.gender(), Gender::Female);
        QCOMPARE(draft.region().toString(), QStringLiteral("南山区"));
        QCOMPARE(draft.longitude().toDouble(), 121.5);
        QCOMPARE(draft.date().value<WallClock>(), clock("2023-03-31 08:30:00"));
        QVERIFY(draft.isLunar());
        QCOMPARE(draft.tags(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        // Turning true solar time off keeps region and longitude.
        draft.setIsSolar(false);
        QCOMPARE(draft.region().toString(), QStringLiteral("南山区"));
        QCOMPARE(draft.longitude().toDouble(), 121.5);
        draft.reset();
        QVERIFY(!draft.name().isValid());
        QVERIFY(!draft.isLunar());
        QCOMPARE(draft.tags(), QStringList());
    }

    // A date that is no moment is refused aloud and the draft keeps the one it had.
    void invalidDatesAreRefused_data()
    {
        QTest::addColumn<QVariant>("date");
        // A QDateTime is a point in time and not a clock reading; turning it into one would need a
        // time zone, so it is refused.
        QTest::newRow("JS Date (an instant)") << QVariant(QDateTime::currentDateTimeUtc());
        QTest::newRow("after 2200") << QVariant::fromValue(WallClock(2201, 1, 1));
        QTest::newRow("30 February") << QVariant::fromValue(WallClock(2024, 2, 30));
        // The days from 5 to 14 October 1582 do not exist, so well-formed text is refused too.
        QTest::newRow("reform gap") << QVariant(QStringLiteral("1582-10-10 12:00"));
        QTest::newRow("nothing") << QVariant();
    }

    void invalidDatesAreRefused()
    {
        QFETCH(QVariant, date);
        BaziCreate draft;
        // The draft gets a good date before the spies are attached, so this change is not counted
        // and there is a value to keep.
        QVERIFY(draft.setDate(clockValue("2000-01-01 10:00:00")));
        QSignalSpy refused(&draft, &BaziCreate::dateRefused);
        QSignalSpy changed(&draft, &BaziCreate::draftChanged);
        QVERIFY(!draft.setDate(date));
        // The lunar flag arrives with a bad date and must be dropped with it; a half-applied call
        // would leave isLunar() true below.
        QVERIFY(!draft.setDateAndLunar(date, true));
        QCOMPARE(refused.count(), 2);
        QCOMPARE(refused.first().first().toString(), WallClock::refusalMessage());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(draft.date().value<WallClock>(), clock("2000-01-01 10:00:00"));
        QVERIFY(!draft.isLunar());
    }

    void startStoresClockPillars_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("solar");
        QTest::addColumn<QString>("siZhu");
        QTest::newRow("2024-01-16 10:00") << u"2024-01-16 10:00:00"_qs << false << QStringLiteral("癸卯 乙丑 己卯 己巳");
        // The day pillar changes at 23:00, not at midnight: 23:30 on 1 January already has the
        // next day's 己未 and the 子 hour.
        QTest::newRow("23:30 is the next day") << u"2000-01-01 23:30:00"_qs << false << QStringLiteral("己卯 丙子 己未 甲子");
        // siZhu is always the clock time, even with true solar time at 73° E (−188 min).
        QTest::newRow("clock time, not solar") << u"2000-01-01 23:30:00"_qs << true << QStringLiteral("己卯 丙子 己未 甲子");
        // Inside the hour that Shanghai clocks skipped on 1988-04-17: a machine set to that
        // zone cannot hold it as a local time, the draft must.
        QTest::newRow("1988 summer-time gap") << u"1988-04-17 02:30:00"_qs << false << QStringLiteral("戊辰 丙辰 壬寅 辛丑");
    }

    void startStoresClockPillars()
    {
        QFETCH(QString, date);
        QFETCH(bool, solar);
        QFETCH(QString, siZhu);
        BaziCreate draft;
        QVERIFY(draft.setDate(date));
        draft.setIsSolar(solar);
        draft.setLongitude(73.0);
        // The chart can be cast before start(); only siZhu waits for that call.
        QVERIFY(draft.chart().value("valid").toBool());
        draft.start();
        QCOMPARE(draft.siZhu().toString(), siZhu);
        // The text must come back character for character, which shows that neither start() nor
        // the solar setting altered the stored date.
        QCOMPARE(draft.draft().date()->toString(), date);
    }

    // 时辰不详: the day at 00:00, three pairs and the word; the clock time typed before and
    // the summer-time correction (which would move 00:00 into the day before) do not count.
    void startWithoutHour_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("siZhu");
        QTest::newRow("23:30 stays on its day") << u"2000-01-01 23:30:00"_qs << QStringLiteral("己卯 丙子 戊午 时辰不详");
        QTest::newRow("summer time") << u"1988-06-01 10:00:00"_qs << QStringLiteral("戊辰 丁巳 丁亥 时辰不详");
        QTest::newRow("no date: today") << QString() << QStringLiteral("癸卯 乙丑 己卯 时辰不详");
    }
    void startWithoutHour()
    {
        QFETCH(QString, date);
        QFETCH(QString, siZhu);
        BaziCreate draft;
        draft.setClockForTesting(QDateTime::fromString(u"2024-01-16T02:00:00Z"_qs, Qt::ISODate));
        if (!date.isEmpty())
            QVERIFY(draft.setDate(date));
        draft.setIsSolar(true);
        draft.setLongitude(73.0);
        draft.setHourUnknown(true);
        QVERIFY(!draft.inSummerTime());
        draft.start();
        QCOMPARE(draft.siZhu().toString(), siZhu);
        const QString day = date.isEmpty() ? u"2024-01-16"_qs : date.left(10);
        QCOMPARE(draft.draft().date()->toString(), day + u" 00:00:00"_qs);
        QVERIFY(draft.draft().hourUnknown());
        QCOMPARE(draft.chart().value("birthLine").toString().left(18), u"生日：%1 时辰不详"_qs.arg(day));
    }

    void startWithoutDateUsesNow()
    {
        BaziCreate draft;
        // 2024-01-16 10:00 in China, whatever zone the machine is set to.
        draft.setClockForTesting(QDateTime::fromString(u"2024-01-16T02:00:00Z"_qs, Qt::ISODate));
        draft.start();
        // start() writes the current moment into the draft as a date, read in China's zone: 02:00
        // UTC is 10:00.
        QCOMPARE(draft.date().value<WallClock>(), clock("2024-01-16 10:00:00"));
        QCOMPARE(draft.siZhu().toString(), QStringLiteral("癸卯 乙丑 己卯 己巳"));
    }

    // The chart follows the draft and is cast for "now" without a date.
    void chartFollowsDraft()
    {
        BaziCreate draft;
        draft.setClockForTesting(instant("2024-01-16 10:00:00"));
        QVariantMap chart = draft.chart();
        QVERIFY(chart.value("valid").toBool());
        // Without true solar time the line ends in a space after the animal; the solar time takes
        // that place when it is on.
        QCOMPARE(chart.value("birthLine").toString(), QStringLiteral("生日：2024-01-16 10:00 兔 "));
        draft.setDate(clockValue("2000-01-01 23:30:00"));
        draft.setIsSolar(true);
        draft.setLongitude(121.5);
        chart = draft.chart();
        // (121.5 − 120) × 4 = 6 minutes, so 23:30 is followed by 23:36.
        QCOMPARE(chart.value("birthLine").toString(),
                 QStringLiteral("生日：2000-01-01 23:30 兔 2000-01-01 23:36"));
        // The pillars run year, month, day, hour, so index 2 is the day.
        QCOMPARE(chart.value("pillars").toList().at(2).toMap().value("pair").toString(), QStringLiteral("己未"));
    }

    // The late-zi view ends with a change of the draft, and undoing the change leaves it
    // closed; a look or the chart's own re-cast is no change.
    void lateZiViewEndsForGood_data()
    {
        QTest::addColumn<int>("step"); // what is done, then undone, while the view is open
        QTest::newRow("the hour switched off and on") << 0;
        QTest::newRow("another date and back") << 1;
        QTest::newRow("true solar time on and off") << 2;
    }
    void lateZiViewEndsForGood()
    {
        QFETCH(int, step);
        BaziCreate draft;
        QVERIFY(draft.setDate(clockValue("2024-01-16 23:30:00")));
        draft.start();
        const auto lateZiIndex = [&draft] {
            const QVariantList boundaries = draft.chart().value("boundaries").toList();
            for (int i = 0; i < boundaries.size(); ++i)
                if (boundaries[i].toMap().value("kind").toString() == u"lateZi"_qs)
                    return i;
            return -1;
        };
        QVERIFY(draft.openBoundaryTwin(lateZiIndex()));
        QVERIFY(draft.lateZiView());
        draft.setLookHour(3); // no look without 时辰不详, and no change
        QVERIFY(draft.lateZiView());
        switch (step) {
        case 0:
            draft.setHourUnknown(true);
            QVERIFY(!draft.lateZiView());
            draft.setHourUnknown(false);
            break;
        case 1:
            QVERIFY(draft.setDate(clockValue("2024-01-16 23:40:00")));
            QVERIFY(!draft.lateZiView());
            QVERIFY(draft.setDate(clockValue("2024-01-16 23:30:00")));
            break;
        case 2:
            draft.setIsSolar(true);
            QVERIFY(!draft.lateZiView());
            draft.setIsSolar(false);
            break;
        }
        QCOMPARE(draft.draft().date()->toString(), u"2024-01-16 23:30:00"_qs); // the draft is back
        QVERIFY(!draft.lateZiView());
        QCOMPARE(draft.chart().value("lateZi").toBool(), false);
        QCOMPARE(draft.chart().value("pillars").toList().at(2).toMap().value("pair").toString(), u"庚辰"_qs);
        QVERIFY(!draft.chartText().contains(u"按夜子时（日柱不换）排盘"_qs));
    }

    // China's summer time 1986–1991, as clock readings (IANA Asia/Shanghai).
    void summerTimePeriods_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("summer");
        QTest::newRow("1986 before start") << u"1986-05-04 01:59:59"_qs << false;
        QTest::newRow("1986 start") << u"1986-05-04 02:00:00"_qs << true;
        // Clocks jumped from 02:00 to 03:00 that night, so no clock showed 02:30. The reading
        // counts as summer because the period starts at 02:00 inclusive.
        QTest::newRow("1988 skipped hour") << u"1988-04-17 02:30:00"_qs << true;
        QTest::newRow("1988 summer") << u"1988-06-01 10:00:00"_qs << true;
        // The end is exclusive: 01:59:59 is still summer and 02:00:00 is not. Clocks went back to
        // 01:00 then, so readings from 01:00 to 01:59 occurred twice, and they are taken as
        // summer.
        QTest::newRow("1988 last summer second") << u"1988-09-11 01:59:59"_qs << true;
        QTest::newRow("1988 end") << u"1988-09-11 02:00:00"_qs << false;
        QTest::newRow("1991 start") << u"1991-04-14 02:00:00"_qs << true;
        QTest::newRow("1991 end") << u"1991-09-15 02:00:00"_qs << false;
        QTest::newRow("1985 summer") << u"1985-07-01 12:00:00"_qs << false;
        QTest::newRow("1992 summer") << u"1992-07-01 12:00:00"_qs << false;
        QTest::newRow("1987 winter") << u"1987-01-01 12:00:00"_qs << false;
    }

    void summerTimePeriods()
    {
        QFETCH(QString, reading);
        QFETCH(bool, summer);
        // The rule is tested directly first and then through the draft, so a failure shows which
        // of the two is off. Each reading in the table must parse, as the optional is used without
        // a check.
        QCOMPARE(calendar::isChinaSummerTime(WallClock::fromText(reading)->moment()), summer);
        BaziCreate draft;
        QVERIFY(draft.setDate(reading));
        QCOMPARE(draft.inSummerTime(), summer);
    }

    // "按标准时间" moves the birth back one hour, once; declining leaves it as entered.
    void standardTimeCorrection()
    {
        BaziCreate draft;
        QVERIFY(draft.setDate(clockValue("1988-04-17 02:30:00")));
        QVERIFY(draft.inSummerTime());
        draft.start(); // declined: the clock reading stays
        QCOMPARE(draft.date().value<WallClock>(), clock("1988-04-17 02:30:00"));
        QCOMPARE(draft.siZhu().toString(), QStringLiteral("戊辰 丙辰 壬寅 辛丑"));
        draft.useStandardTime();
        QCOMPARE(draft.date().value<WallClock>(), clock("1988-04-17 01:30:00"));
        // 01:30 lies before the 02:00 start, so here the date alone would clear the note. The June
        // case below needs the draft to remember the answer.
        QVERIFY(!draft.inSummerTime());
        draft.useStandardTime(); // a second tap does nothing more
        QCOMPARE(draft.date().value<WallClock>(), clock("1988-04-17 01:30:00"));
        // Index 3 is the hour. 02:30 and 01:30 both fall in the 丑 hour from 01:00 to 03:00, so the
        // pillar stays the same.
        QCOMPARE(draft.chart().value("pillars").toList().at(3).toMap().value("pair").toString(), QStringLiteral("辛丑"));
        // deep in a summer the corrected time is still inside it; the note stays answered
        QVERIFY(draft.setDate(clockValue("1988-06-01 00:30:00")));
        QVERIFY(draft.inSummerTime());
        draft.useStandardTime();
        // The hour back crosses midnight and the month end: 1 June 00:30 becomes 31 May 23:30.
        QCOMPARE(draft.date().value<WallClock>(), clock("1988-05-31 23:30:00"));
        QVERIFY(!draft.inSummerTime());
        // a new date asks again
        QVERIFY(draft.setDate(clockValue("1990-07-01 12:00:00")));
        QVERIFY(draft.inSummerTime());
    }

    void lunarWords_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("腊月") << u"2024-01-16 10:00:00"_qs << QStringLiteral("二〇二三年腊月初六 10:00");
        QTest::newRow("闰二月") << u"2023-03-31 08:30:00"_qs << QStringLiteral("二〇二三年闰二月初十 08:30");
        // The lunar date turns at midnight, unlike the day pillar in startStoresClockPillars(),
        // which has already moved on at 23:30.
        QTest::newRow("23:30 keeps the day") << u"2000-01-01 23:30:00"_qs << QStringLiteral("一九九九年冬月廿五 23:30");
    }

    void lunarWords()
    {
        QFETCH(QString, date);
        QFETCH(QString, text);
        ChineseCalendar calendar;
        QCOMPARE(calendar.lunarText(QVariant::fromValue(*WallClock::fromText(date))), text);
    }

    void lunarRoundTrip()
    {
        ChineseCalendar calendar;
        // 闰二月初十 of 2023 is 2023-03-31; a day the month lacks gives nothing.
        QCOMPARE(calendar.gregorianOfLunar(2023, 2, true, 10, 8, 30), clock("2023-03-31 08:30:00"));
        // 2024 has no leap second month, so the request gives an invalid reading instead of
        // falling back to the ordinary second month.
        QVERIFY(!calendar.gregorianOfLunar(2024, 2, true, 1, 0, 0).isValid());
        // A lunar month has 29 or 30 days, so day 31 is refused in any month.
        QVERIFY(!calendar.gregorianOfLunar(2023, 1, false, 31, 0, 0).isValid());
        QVERIFY(calendar.lunarText(QVariant()).isEmpty());
        QVERIFY(calendar.lunarText(QDateTime::currentDateTimeUtc()).isEmpty());
        // the Julian 29 February of 1500 is a real day now
        QCOMPARE(calendar.daysInMonth(1500, 2), 29);
        QVERIFY(calendar.makeDateTime(1500, 2, 29, 12, 0).isValid());
        // A day inside the reform gap moves forward to 15 October, the first day after it, and
        // keeps its time. BaziCreate refuses such a date when it comes as text.
        QCOMPARE(calendar.makeDateTime(1582, 10, 10, 12, 0), clock("1582-10-15 12:00:00"));
    }
};

QTEST_MAIN(BaziDraftTest)
#include "tst_bazi_draft.moc"
