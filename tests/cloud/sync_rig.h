#pragma once

#include "cloud_test_support.h"

#include "providers/fliter_options.h"
#include "providers/record_count.h"
#include "providers/record_list.h"
#include "store/record_store_handle.h"
#include "service/sync/sync_state.h"
#include "service/sync/cloud_form.h"
#include "service/sync/cloud_writes.h"
#include "service/sync/data_sync.h"
#include "store/record_store.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace cloudtest {

// One app's local side, as the state container wires it: a store file in its own folder,
// the lists and counts, the write-through, the sync state and the sync, all on `client`.
struct SyncRig {
    QTemporaryDir dir;
    RecordStoreHandle store;
    FliterOptions options;
    std::unique_ptr<RecordCount> qimenCount{RecordCount::of<Qimen>(&store, nullptr)};
    std::unique_ptr<RecordCount> baziCount{RecordCount::of<Bazi>(&store, nullptr)};
    std::unique_ptr<RecordCount> liuyaoCount{RecordCount::of<Liuyao>(&store, nullptr)};
    QimenList qimenList{&store, &options};
    BaziList baziList{&store, &options};
    LiuyaoList liuyaoList{&store, &options};
    SyncState state;
    std::unique_ptr<CloudWrites> writes;
    std::unique_ptr<DataSync> sync;

    // `folder`: where the store file lives ("" = a temporary folder of its own).
    explicit SyncRig(PbClient *client, const QString &folder = {})
    {
        store.setDocumentsDirectory(folder.isEmpty() ? dir.path() : folder);
        store.setPreferencesFile(dir.filePath(QStringLiteral("prefs.ini")));
        writes = std::make_unique<CloudWrites>([client] { return client; }, &store);
        sync = std::make_unique<DataSync>([client] { return client; }, &store, &state, writes.get());
        QObject::connect(sync.get(), &DataSync::pendingCountChanged, &state, &SyncState::setPendingCount);
        for (RecordListBase *list : std::initializer_list<RecordListBase *>{&qimenList, &baziList, &liuyaoList})
            list->setCloudWriter(writes.get());
    }

    RecordStore &db() { return *store.get(); }

    template<typename Record>
    QList<Record> all()
    {
        return db().findAll<Record>({Condition(), {SortKey{QStringLiteral("id"), false}}, {}});
    }
    template<typename Record>
    std::optional<Record> find(qint64 id)
    {
        return db().findByIds<Record>({id}).value(0);
    }
    template<typename Record>
    qint64 put(const Record &record)
    {
        qint64 id = 0;
        await(db().write([&](WriteTxn &txn) -> QCoro::Task<void> {
            id = txn.put(record);
            co_return;
        }));
        return id;
    }
    template<typename Record>
    void remove(qint64 id)
    {
        await(db().write([&](WriteTxn &txn) -> QCoro::Task<void> {
            txn.remove<Record>(id);
            co_return;
        }));
    }
    void run(std::optional<SyncDataType> type = std::nullopt)
    {
        markRun();
        await(sync->syncData(type));
    }
    bool idle() const
    {
        return !state.anySyncing();
    }

    // From now on, what the sync state says of the runs that follow (`run` marks itself).
    void markRun() { runsFrom = QDateTime::currentDateTimeUtc(); }
    // Each kind (all three without one) ended well since the mark, no failure left.
    bool ranWell(std::optional<SyncDataType> type = std::nullopt) const
    {
        for (SyncDataType each : kAllSyncDataTypes) {
            if (type && *type != each)
                continue;
            const QDateTime at = state.lastSuccess(each);
            if (!at.isValid() || at < runsFrom || !state.failure(each).isEmpty())
                return false;
        }
        return true;
    }
    // Each kind (all three without one) has a failure in words and no success since the mark.
    bool failed(std::optional<SyncDataType> type = std::nullopt) const
    {
        for (SyncDataType each : kAllSyncDataTypes) {
            if (type && *type != each)
                continue;
            const QDateTime at = state.lastSuccess(each);
            if ((at.isValid() && at >= runsFrom) || state.failure(each).isEmpty())
                return false;
        }
        return true;
    }

    QDateTime runsFrom = QDateTime::currentDateTimeUtc();
};

inline Qimen qimenSample(const QString &question, const QDateTime &createdAt = QDateTime::currentDateTimeUtc())
{
    QimenFields f;
    f.question = question;
    f.date = WallClock(2024, 5, 1, 12, 30);
    f.tags = QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
    f.createdAt = createdAt;
    return Qimen(f);
}

// The records of a collection as the backend holds them for this client's user.
inline QList<QJsonObject> backendItems(PbClient *client, const QString &collection)
{
    QList<QJsonObject> items;
    for (int page = 1;; ++page) {
        const PbResponse list = await(client->listPage(collection, page, 1000));
        const QJsonArray array = list.body.value(QLatin1String("items")).toArray();
        for (const QJsonValue &item : array)
            items << item.toObject();
        if (array.size() < 1000)
            return items;
    }
}

// Creates a backend record as another device would; its id, or "" on failure.
template<typename Record>
QString createOnBackend(PbClient *client, const Record &record)
{
    QJsonObject body = toCloud(record);
    body.insert(QStringLiteral("author"), client->userId());
    const PbResponse made = await(client->createRecord(collectionOf<Record>(), body));
    return made.ok() ? made.body.value(QLatin1String("id")).toString() : QString();
}

inline bool logHas(const QString &text)
{
    for (const QString &line : LogCapture::lines())
        if (line.contains(text))
            return true;
    return false;
}

} // namespace cloudtest
