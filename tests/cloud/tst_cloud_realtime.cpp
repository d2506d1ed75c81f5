// Backend changes reach a signed-in device over the realtime stream and start a sync of
// the kind, also after the stream was closed (as the server closes a quiet one) and after
// a server restart; a signed-out device subscribes to nothing.
#include "sync_rig.h"

#include "service/backend/pb_realtime.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

using namespace cloudtest;

class TestCloudRealtime : public QObject {
    Q_OBJECT

    PbTestServer m_server;
    std::optional<LogCapture> m_log;

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
        m_log.emplace();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void changesElsewhereStartASync()
    {
        Device here(m_server.url(), QStringLiteral("tessory-rt-here"));
        QCOMPARE(signUpAndLogin(here, QStringLiteral("watcher")), QString());
        Device there(m_server.url(), QStringLiteral("tessory-rt-there"));
        QVERIFY(await(there.auth->login(QStringLiteral("watcher"), QStringLiteral("password123"))).success);
        SyncRig rig(here.client.get());

        QSignalSpy subscribed(here.client->realtime(), &PbRealtime::subscribed);
        for (SyncDataType type : kAllSyncDataTypes)
            rig.sync->subscribeDataChange(type);
        QTRY_VERIFY_WITH_TIMEOUT(subscribed.count() >= 1, 15000);
        QCOMPARE(here.client->realtime()->topics(),
                 (QStringList{QStringLiteral("liuyao/*"), QStringLiteral("bazi/*"), QStringLiteral("qimen/*")}));

        QVERIFY(!createOnBackend(there.client.get(), qimenSample(QStringLiteral("别处新建"))).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(rig.all<Qimen>().size(), 1, 15000);
        QTRY_VERIFY(rig.ranWell(SyncDataType::Qimen)); // the event started a run of the kind
        QTRY_VERIFY(rig.idle());

        // The stream ends as the server ends a quiet one: a new stream, the topics again.
        const QString firstClient = here.client->realtime()->clientId();
        const int before = subscribed.count();
        here.client->realtime()->dropStream();
        QTRY_VERIFY_WITH_TIMEOUT(subscribed.count() > before, 15000);
        QVERIFY(here.client->realtime()->clientId() != firstClient);
        QVERIFY(!createOnBackend(there.client.get(), qimenSample(QStringLiteral("断开之后"))).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(rig.all<Qimen>().size(), 2, 15000);

        // A restarted server has forgotten every client.
        const int beforeRestart = subscribed.count();
        QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
        QCOMPARE(m_server.url(), here.client->baseUrl());
        QTRY_VERIFY_WITH_TIMEOUT(subscribed.count() > beforeRestart, 20000);
        QVERIFY(!createOnBackend(there.client.get(), qimenSample(QStringLiteral("重启之后"))).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(rig.all<Qimen>().size(), 3, 15000);

        // Deletions arrive the same way.
        const QString gone = *rig.all<Qimen>().first().objectId();
        QCOMPARE(await(there.client->deleteRecord(QStringLiteral("qimen"), gone)).status, 204);
        QTRY_COMPARE_WITH_TIMEOUT(rig.all<Qimen>().size(), 2, 15000);
        QTRY_VERIFY(rig.idle());
    }

    void signedOutDeviceSubscribesNothing()
    {
        Device device(m_server.url(), QStringLiteral("tessory-rt-out"));
        SyncRig rig(device.client.get());
        rig.sync->subscribeDataChange(SyncDataType::Qimen);
        QVERIFY(device.client->realtime()->topics().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCloudRealtime)
#include "tst_cloud_realtime.moc"
