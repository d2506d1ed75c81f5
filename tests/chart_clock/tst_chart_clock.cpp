// QiMen's and LiuYao's "now" is a China Standard Time reading under any machine zone: an
// instant near a day's edge must give the Beijing day, its pillars and its chart.
#include "providers/chinese_calendar.h"
#include "providers/qimen_create.h"

#include <QtTest>

namespace {

QDateTime utc(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

QVariant clockValue(const QString &text)
{
    return QVariant::fromValue(WallClock::fromText(text).value_or(WallClock()));
}

} // namespace

class ChartClockTest : public QObject {
    Q_OBJECT

private slots:
    void qimenNowIsBeijingTime_data()
    {
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("beijing");
        // The reading the same instant gives on a New York clock: a wrong zone lands there.
        QTest::addColumn<QString>("newYork");
        QTest::newRow("after midnight in Beijing")
            << u"2024-05-01T16:30:00Z"_qs << u"2024-05-02 00:30:00"_qs << u"2024-05-01 12:30:00"_qs;
        QTest::newRow("23:00 starts the next day's pillar")
            << u"2024-01-16T15:10:00Z"_qs << u"2024-01-16 23:10:00"_qs << u"2024-01-16 10:10:00"_qs;
        QTest::newRow("new year in Beijing only")
            << u"2023-12-31T17:00:00Z"_qs << u"2024-01-01 01:00:00"_qs << u"2023-12-31 12:00:00"_qs;
    }

    void qimenNowIsBeijingTime()
    {
        QFETCH(QString, instant);
        QFETCH(QString, beijing);
        QFETCH(QString, newYork);

        // A fresh chart without a moment shows "now".
        QimenCreate fresh;
        fresh.setClockForTesting(utc(instant));
        const QVariantMap shownNow = fresh.chart();
        QVERIFY(shownNow.value(u"valid"_qs).toBool());

        // "开始起卦" fixes "now" as the chart's moment.
        fresh.start();
        QCOMPARE(fresh.date().value<WallClock>().toString(), beijing);

        QimenCreate atBeijing;
        QVERIFY(atBeijing.setDate(clockValue(beijing)));
        QimenCreate atNewYork;
        QVERIFY(atNewYork.setDate(clockValue(newYork)));
        const QVariantMap beijingChart = atBeijing.chart();
        QCOMPARE(shownNow.value(u"pillars"_qs), beijingChart.value(u"pillars"_qs));
        QCOMPARE(shownNow.value(u"dunJu"_qs), beijingChart.value(u"dunJu"_qs));
        QVERIFY(shownNow.value(u"pillars"_qs) != atNewYork.chart().value(u"pillars"_qs));
    }

    // LiuYao's form starts from the calendar's "now": the UTC instant eight hours on.
    void calendarNowIsBeijingTime()
    {
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
        const WallClock now = ChineseCalendar().now();
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
        const QDateTime read(QDate(now.year(), now.month(), now.day()),
                             QTime(now.hour(), now.minute(), now.second()), Qt::UTC);
        QVERIFY2(read >= before.addSecs(-1) && read <= after,
                 qPrintable(now.toString() + u" vs "_qs + before.toString(Qt::ISODate)));
    }
};

QTEST_MAIN(ChartClockTest)
#include "tst_chart_clock.moc"
