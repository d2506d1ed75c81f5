// A save whose write-through create is still waiting for its answer while a sync of the same
// kind runs, against a real PocketBase that holds that one answer back (test hook
// hold_create.pb.js): the sync lists the new backend record before the write-through has
// stored its id, and makes a copy of its own for the record that still has none. Once the
// answer is in, the record has exactly one local and one backend copy.
#include "sync_rig.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtTest>

using namespace cloudtest;

class TestCloudSyncOverlap : public QObject {
    Q_OBJECT

    PbTestServer m_server;
    std::optional<LogCapture> m_log;
    int m_serial = 0;

    bool touch(const QString &name)
    {
        QFile file(m_server.dataDir() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly);
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
        m_log.emplace();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }
    void init() { QVERIFY(m_server.forgetRateLimits()); }

    void createAnsweredAfterASyncOfItsKind_data()
    {
        QTest::addColumn<bool>("deletedMeanwhile");
        QTest::newRow("record kept") << false;
        QTest::newRow("record deleted before the answer") << true;
    }
    void createAnsweredAfterASyncOfItsKind()
    {
        QFETCH(bool, deletedMeanwhile);
        const QString name = QStringLiteral("overlap") + QString::number(++m_serial);
        Device device(m_server.url(), QStringLiteral("tessory-overlap-") + name);
        QCOMPARE(signUpAndLogin(device, name), QString());
        PbClient *client = device.client.get();
        SyncRig rig(client);

        const qint64 id = rig.put(qimenSample(name));
        QVERIFY(touch(QStringLiteral("hold-next-create")));
        // The write-through of the save: its create is stored on the server, its answer held.
        QCoro::Task<void> pushing = rig.writes->push(*rig.find<Qimen>(id));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.output().contains(QStringLiteral("HOLD create of ") + name), 15000);
        QCOMPARE(backendItems(client, QStringLiteral("qimen")).size(), 1);
        if (deletedMeanwhile)
            rig.remove<Qimen>(id);

        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.ranWell(SyncDataType::Qimen));

        QVERIFY(touch(QStringLiteral("release-create")));
        await(std::move(pushing));

        const QList<Qimen> local = rig.all<Qimen>();
        const QList<QJsonObject> backend = backendItems(client, QStringLiteral("qimen"));
        if (deletedMeanwhile) {
            QCOMPARE(local.size(), 0);
            QCOMPARE(backend.size(), 0);
            return;
        }
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().id(), id);
        QCOMPARE(backend.size(), 1);
        QVERIFY(local.first().objectId().has_value());
        QCOMPARE(*local.first().objectId(), backend.first().value(QLatin1String("id")).toString());

        // Nothing is left to send, and a further sync brings no other copy back.
        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.ranWell(SyncDataType::Qimen));
        QCOMPARE(rig.all<Qimen>().size(), 1);
        QCOMPARE(backendItems(client, QStringLiteral("qimen")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCloudSyncOverlap)
#include "tst_cloud_sync_overlap.moc"
