// A BaZi record without its birth hour through a real PocketBase: up from one device, down to
// another, with the server of today and with one from before it kept the flag.
#include "bazi_hour_unknown.h"
#include "cloud_test_support.h"
#include "sync_rig.h"

#include <QtTest>

using namespace cloudtest;

namespace {

Bazi chart(const QString &name, const WallClock &date, bool hourUnknown)
{
    BaziFields f;
    f.name = name;
    f.date = date;
    f.hourUnknown = hourUnknown;
    f.siZhu = hourUnknown ? siZhuWithoutHour(date.moment().date()) : calendar::fourPillars(date.moment()).joined();
    f.createdAt = QDateTime::currentDateTimeUtc();
    return Bazi(f);
}

QHash<QString, Bazi> byName(const QList<Bazi> &records)
{
    QHash<QString, Bazi> out;
    for (const Bazi &b : records)
        out.insert(b.name().value_or(QString()), b);
    return out;
}

} // namespace

class TestCloudHourUnknown : public QObject {
    Q_OBJECT

private slots:
    // An older server drops the key it does not know: the sync still runs, and the flag
    // comes back from the stored pillars' last word.
    void flagSurvivesTheSync_data()
    {
        QTest::addColumn<QString>("lastMigration");
        QTest::newRow("today's server") << QString();
        QTest::newRow("server without the field") << QStringLiteral("1765800000_record_value_limits.js");
    }
    void flagSurvivesTheSync()
    {
        QFETCH(QString, lastMigration);
        PbTestServer pb;
        pb.setMigrationsUpTo(lastMigration);
        QVERIFY2(pb.start(), qPrintable(pb.error()));
        Device device(pb.url(), QStringLiteral("tessory-hour-unknown"));
        QCOMPARE(signUpAndLogin(device, QStringLiteral("hourless")), QString());

        SyncRig here(device.client.get());
        const QList<Bazi> sent{chart(QStringLiteral("无时辰"), WallClock(1990, 5, 20), true),
                               chart(QStringLiteral("子时"), WallClock(1990, 5, 20), false),
                               chart(QStringLiteral("有时辰"), WallClock(1990, 5, 20, 8, 30), false)};
        for (const Bazi &b : sent)
            here.put(b);
        here.run(SyncDataType::Bazi);
        QVERIFY2(here.ranWell(SyncDataType::Bazi), qPrintable(here.state.lastFailure()));

        const QList<QJsonObject> items = backendItems(device.client.get(), QStringLiteral("bazi"));
        QCOMPARE(items.size(), sent.size());
        for (const QJsonObject &item : items) {
            QCOMPARE(item.contains(QLatin1String("hourUnknown")), lastMigration.isEmpty());
            if (lastMigration.isEmpty())
                QCOMPARE(item.value(QLatin1String("hourUnknown")).toBool(),
                         item.value(QLatin1String("name")).toString() == QStringLiteral("无时辰"));
        }

        // Another device of the same user downloads them; this one keeps its own copies.
        SyncRig there(device.client.get());
        there.run(SyncDataType::Bazi);
        QVERIFY2(there.ranWell(SyncDataType::Bazi), qPrintable(there.state.lastFailure()));
        for (SyncRig *rig : {&here, &there}) {
            const QHash<QString, Bazi> got = byName(rig->all<Bazi>());
            QCOMPARE(got.size(), sent.size());
            for (const Bazi &b : sent) {
                const Bazi back = got.value(*b.name());
                QCOMPARE(back.hourUnknown(), b.hourUnknown());
                QCOMPARE(back.siZhu(), b.siZhu());
                QCOMPARE(back.date(), b.date());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCloudHourUnknown)
#include "tst_cloud_hour_unknown.moc"
