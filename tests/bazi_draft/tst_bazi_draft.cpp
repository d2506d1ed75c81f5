// The BaZi draft holder, the calendar bridge of the screens and the random dates.
#include "common_random.h"
#include "providers/bazi_create.h"
#include "providers/chinese_calendar.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

class BaziDraftTest : public QObject {
    Q_OBJECT

private slots:
    void randomDatesAreRealDates()
    {
        QRandomGenerator generator(20261214);
        const QDateTime start(QDate(1999, 6, 1), QTime(12, 0));
        const QDateTime end(QDate(2001, 1, 1), QTime(0, 0));
        QSet<int> years;
        for (int i = 0; i < 20000; ++i) {
            const QDateTime d = common::getRandomDateInRange(start, end, &generator);
            QVERIFY(d.isValid());
            years.insert(d.date().year());
            // Only the years of the bounds count: 1999-01 is allowed although start is June.
            QVERIFY(d.date().year() >= 1999 && d.date().year() <= 2001);
            QVERIFY(!(d.date().month() == 2 && d.date().day() == 29 && d.date().year() != 2000));
            QVERIFY(d.date().day() <= d.date().daysInMonth());
        }
        QCOMPARE(years, (QSet<int>{1999, 2000, 2001}));
    }

    void randomDateSpansSixtyYears()
    {
        QRandomGenerator generator(7);
        const QDateTime now(QDate(2026, 12, 14), QTime(9, 0));
        int lowest = 9999, highest = 0;
        for (int i = 0; i < 5000; ++i) {
            const int year = common::getRandomDate(now, &generator).date().year();
            lowest = qMin(lowest, year);
            highest = qMax(highest, year);
        }
        QCOMPARE(lowest, 1996);
        QCOMPARE(highest, 2056);
    }

    void freshDraftDefaults()
    {
        BaziCreate draft;
        const QDateTime now(QDate(2026, 12, 14), QTime(9, 30));
        draft.setClockForTesting(now);
        QCOMPARE(draft.gender(), 1);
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
        QSignalSpy changed(&draft, &BaziCreate::draftChanged);
        draft.setName(QStringLiteral("李明远"));
        draft.setGender(0);
        draft.setIsSolar(true);
        draft.setRegion(QStringLiteral("南山区"), 113.938);
        draft.setLongitude(121.5);
        draft.setDateAndLunar(QDateTime(QDate(2023, 3, 31), QTime(8, 30)), true);
        draft.setSummary(QStringLiteral("备注"));
        draft.setTags({QStringLiteral("甲"), QStringLiteral("乙")});
        QCOMPARE(changed.count(), 8);
        QCOMPARE(draft.name().toString(), QStringLiteral("李明远"));
        QCOMPARE(draft.gender(), 0);
        QCOMPARE(draft.region().toString(), QStringLiteral("南山区"));
        QCOMPARE(draft.longitude().toDouble(), 121.5);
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

    void startStoresClockPillars_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("solar");
        QTest::addColumn<QString>("siZhu");
        QTest::newRow("2024-01-16 10:00") << QDateTime(QDate(2024, 1, 16), QTime(10, 0)) << false
                                          << QStringLiteral("癸卯 乙丑 己卯 己巳");
        QTest::newRow("23:30 is the next day") << QDateTime(QDate(2000, 1, 1), QTime(23, 30)) << false
                                               << QStringLiteral("己卯 丙子 己未 甲子");
        // siZhu is always the clock time, even with true solar time at 73° E (−188 min).
        QTest::newRow("clock time, not solar") << QDateTime(QDate(2000, 1, 1), QTime(23, 30)) << true
                                               << QStringLiteral("己卯 丙子 己未 甲子");
    }

    void startStoresClockPillars()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, solar);
        QFETCH(QString, siZhu);
        BaziCreate draft;
        draft.setDate(date);
        draft.setIsSolar(solar);
        draft.setLongitude(73.0);
        draft.start();
        QCOMPARE(draft.siZhu().toString(), siZhu);
    }

    void startWithoutDateUsesNow()
    {
        BaziCreate draft;
        const QDateTime now(QDate(2024, 1, 16), QTime(10, 0));
        draft.setClockForTesting(now);
        draft.start();
        QCOMPARE(draft.date().toDateTime(), now);
        QCOMPARE(draft.siZhu().toString(), QStringLiteral("癸卯 乙丑 己卯 己巳"));
    }

    // The chart follows the draft and is cast for "now" without a date.
    void chartFollowsDraft()
    {
        BaziCreate draft;
        draft.setClockForTesting(QDateTime(QDate(2024, 1, 16), QTime(10, 0)));
        QVariantMap chart = draft.chart();
        QVERIFY(chart.value("valid").toBool());
        QCOMPARE(chart.value("birthLine").toString(), QStringLiteral("生日：2024-01-16 10:00 兔 "));
        draft.setDate(QDateTime(QDate(2000, 1, 1), QTime(23, 30)));
        draft.setIsSolar(true);
        draft.setLongitude(121.5);
        chart = draft.chart();
        QCOMPARE(chart.value("birthLine").toString(),
                 QStringLiteral("生日：2000-01-01 23:30 兔 2000-01-01 23:36"));
        QCOMPARE(chart.value("pillars").toList().at(2).toMap().value("pair").toString(), QStringLiteral("己未"));
    }

    void lunarWords_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("腊月") << QDateTime(QDate(2024, 1, 16), QTime(10, 0)) << QStringLiteral("二〇二三年腊月初六 10:00");
        QTest::newRow("闰二月") << QDateTime(QDate(2023, 3, 31), QTime(8, 30)) << QStringLiteral("二〇二三年闰二月初十 08:30");
        QTest::newRow("23:30 keeps the day") << QDateTime(QDate(2000, 1, 1), QTime(23, 30)) << QStringLiteral("一九九九年冬月廿五 23:30");
    }

    void lunarWords()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        ChineseCalendar calendar;
        QCOMPARE(calendar.lunarText(date), text);
    }

    void lunarRoundTrip()
    {
        ChineseCalendar calendar;
        // 闰二月初十 of 2023 is 2023-03-31; a day the month lacks gives nothing.
        QCOMPARE(calendar.gregorianOfLunar(2023, 2, true, 10, 8, 30), QDateTime(QDate(2023, 3, 31), QTime(8, 30)));
        QVERIFY(!calendar.gregorianOfLunar(2024, 2, true, 1, 0, 0).isValid());
        QVERIFY(!calendar.gregorianOfLunar(2023, 1, false, 31, 0, 0).isValid());
        QVERIFY(calendar.lunarText(QDateTime()).isEmpty());
    }
};

QTEST_MAIN(BaziDraftTest)
#include "tst_bazi_draft.moc"
