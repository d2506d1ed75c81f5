// Write-through of saves and deletes to a real PocketBase: create, update, a backend copy
// gone (404) made again, delete, a record deleted locally while its push was under way,
// and a server that has stopped.
#include "cloud_test_support.h"

#include "providers/fliter_options.h"
#include "providers/record_list.h"
#include "store/record_store.h"
#include "store/record_store_handle.h"
#include "service/sync/cloud_form.h"
#include "service/sync/cloud_writes.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QtTest>

using namespace cloudtest;

namespace {
WallClock reading(int y, int m, int d, int h, int min)
{
    return WallClock(y, m, d, h, min);
}
} // namespace

class TestCloudWrites : public QObject {
    Q_OBJECT

    PbTestServer m_server;
    std::optional<LogCapture> m_log;
    std::unique_ptr<Device> m_device;
    QTemporaryDir m_dir;
    std::unique_ptr<RecordStoreHandle> m_store;
    std::unique_ptr<FliterOptions> m_options;
    std::unique_ptr<QimenList> m_list;
    std::unique_ptr<CloudWrites> m_cloud;

    QList<QJsonObject> serverItems()
    {
        const PbResponse list = await(m_device->client->listPage(QStringLiteral("qimen"), 1, 1000));
        QList<QJsonObject> items;
        for (const QJsonValue &item : list.body.value(QLatin1String("items")).toArray())
            items << item.toObject();
        return items;
    }
    std::optional<Qimen> local(qint64 id) { return m_store->get()->findByIds<Qimen>({id}).value(0); }
    qint64 addLocally(const Qimen &record)
    {
        qint64 id = 0;
        await(m_store->get()->write([&](WriteTxn &txn) -> QCoro::Task<void> {
            id = txn.put(record);
            co_return;
        }));
        return id;
    }
    void removeLocally(qint64 id)
    {
        await(m_store->get()->write([&](WriteTxn &txn) -> QCoro::Task<void> {
            txn.remove<Qimen>(id);
            co_return;
        }));
    }
    Qimen sample(const QString &question)
    {
        QimenFields f;
        f.question = question;
        f.date = reading(2024, 5, 1, 12, 30);
        f.tags = QStringList{QStringLiteral("甲")};
        f.createdAt = QDateTime::currentDateTime();
        return Qimen(f);
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
        m_log.emplace();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_device = std::make_unique<Device>(m_server.url(), QStringLiteral("tessory-writes-test"));
        m_store = std::make_unique<RecordStoreHandle>();
        m_store->setDocumentsDirectory(m_dir.path());
        m_store->setPreferencesFile(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_options = std::make_unique<FliterOptions>();
        m_list = std::make_unique<QimenList>(m_store.get(), m_options.get());
        PbClient *client = m_device->client.get();
        m_cloud = std::make_unique<CloudWrites>([client] { return client; }, m_store.get());
        m_list->setCloudWriter(m_cloud.get());
    }

    void signedOutWritesStayLocal()
    {
        const qint64 id = addLocally(sample(QStringLiteral("离线")));
        await(m_cloud->push(*local(id)));
        QVERIFY(!local(id)->objectId());
        QCOMPARE(signUpAndLogin(*m_device, QStringLiteral("nina")), QString());
        QCOMPARE(serverItems().size(), 0);
        removeLocally(id);
    }

    void saveCreatesThenUpdatesTheBackendCopy()
    {
        // Through the list, as a screen saves: the push follows the committed write.
        await(m_list->add(sample(QStringLiteral("问一"))));
        QTRY_COMPARE(serverItems().size(), 1);
        const qint64 id = m_store->get()->findIds<Qimen>().value(0);
        QTRY_VERIFY(local(id)->objectId().has_value());
        const QJsonObject remote = serverItems().first();
        QCOMPARE(*local(id)->objectId(), remote.value(QLatin1String("id")).toString());
        QCOMPARE(*local(id)->updatedAt(), cloudform::instantFrom(remote.value(QLatin1String("updated")), "updated"));
        QCOMPARE(remote.value(QLatin1String("date")).toString(), QStringLiteral("2024-05-01 04:30:00.000Z"));
        QCOMPARE(remote.value(QLatin1String("author")).toString(), m_device->client->userId());

        QimenPatch edit;
        edit.summary = QStringLiteral("改过");
        await(m_cloud->push(local(id)->copyWith(edit)));
        const QList<QJsonObject> after = serverItems();
        QCOMPARE(after.size(), 1);
        QCOMPARE(after.first().value(QLatin1String("id")), remote.value(QLatin1String("id")));
        QCOMPARE(after.first().value(QLatin1String("summary")).toString(), QStringLiteral("改过"));
        QCOMPARE(*local(id)->updatedAt(), cloudform::instantFrom(after.first().value(QLatin1String("updated")), "updated"));

        // Deleting through the list removes the backend copy too.
        m_list->remove(QVariant::fromValue(*local(id)));
        QTRY_COMPARE(serverItems().size(), 0);
        QTRY_VERIFY(!local(id));
    }

    void backendCopyGoneIsMadeAgain()
    {
        const qint64 id = addLocally(sample(QStringLiteral("问二")));
        await(m_cloud->push(*local(id)));
        const QString first = *local(id)->objectId();
        QCOMPARE(await(m_device->client->deleteRecord(QStringLiteral("qimen"), first)).status, 204);

        await(m_cloud->push(*local(id)));
        const QList<QJsonObject> items = serverItems();
        QCOMPARE(items.size(), 1);
        QVERIFY(*local(id)->objectId() != first);
        QCOMPARE(*local(id)->objectId(), items.first().value(QLatin1String("id")).toString());
        removeLocally(id);
        await(m_device->client->deleteRecord(QStringLiteral("qimen"), items.first().value(QLatin1String("id")).toString()));
    }

    void recordDeletedDuringItsPushLeavesNoBackendCopy()
    {
        const qint64 id = addLocally(sample(QStringLiteral("问三")));
        const Qimen copy = *local(id);
        // The push is under way (waiting for the server) when the local delete commits.
        QCoro::Task<void> push = m_cloud->push(copy);
        removeLocally(id);
        await(std::move(push));
        QVERIFY(!local(id));
        QCOMPARE(serverItems().size(), 0);
    }

    void stoppedServerLeavesTheLocalRecordAsItWas()
    {
        const qint64 id = addLocally(sample(QStringLiteral("问四")));
        const Qimen before = *local(id);
        m_server.stop();
        LogCapture::clear();
        await(m_cloud->push(before));
        QCOMPARE(*local(id), before);
        QVERIFY(LogCapture::lines().join(QLatin1Char('\n')).contains(QStringLiteral("同步数据失败")));
    }
};

QTEST_GUILESS_MAIN(TestCloudWrites)
#include "tst_cloud_writes.moc"
