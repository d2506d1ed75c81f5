#include "service/sync/data_sync.h"

#include "service/sync/sync_state.h"
#include "service/sync/cloud_form.h"
#include "service/backend/backend_messages.h"
#include "service/backend/cloud_log.h"
#include "service/sync/cloud_pending_marks.h"
#include "service/sync/cloud_writes.h"
#include "service/backend/pb_client.h"
#include "service/backend/pb_realtime.h"
#include "store/record_store.h"
#include "store/record_store_handle.h"
#include "store/store_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <deque>
#include <limits>

namespace {

// The local record L replaced by its newer backend copy B. BaZi and QiMen keep their
// local creation time; a LiuYao record is rebuilt from B whole. The local id stays.
template<typename Record>
Record replacedBy(const Record &local, const Record &backend)
{
    auto fields = backend.fields();
    fields.id = local.id();
    fields.createdAt = local.fields().createdAt;
    return Record(std::move(fields));
}
template<>
Liuyao replacedBy<Liuyao>(const Liuyao &local, const Liuyao &backend)
{
    LiuyaoFields fields = backend.fields();
    fields.id = local.id();
    return Liuyao(std::move(fields));
}

// The local time of a record for "newer wins": its last backend time, else its creation.
template<typename Record>
QDateTime localTime(const Record &record)
{
    return record.fields().updatedAt.value_or(record.fields().createdAt);
}

// The records of a kind with no backend copy yet (a COUNT over the objectId index):
// signed in, each is a create the next sync of the kind sends.
qint64 withoutBackendCopy(RecordStore &store, SyncDataType type)
{
    const Condition absent = Condition::isAbsent(QStringLiteral("objectId"));
    return withRecordType(type, [&]<typename Record>(std::type_identity<Record>) { return store.count<Record>(absent); });
}

template<typename Record>
QList<Record> withBackendCopy(RecordStore &store)
{
    return store.findAll<Record>(
        {Condition::isPresent(QStringLiteral("objectId")), {SortKey{QStringLiteral("id"), false}}, {}});
}

// What the user knows a backend record by: its name (BaZi) or its question.
QString titleOf(const QJsonObject &item)
{
    for (const char *key : {"name", "question"})
        if (const QString text = item.value(QLatin1String(key)).toString(); !text.isEmpty())
            return text;
    return {};
}

// The next page size after a page answer went over the client's limit: the largest
// divisor of the old one that is at most half of it (1000, 500, 250, 125, 25, 5, 1), so
// the records read so far still end on a page boundary.
int smallerPageSize(int perPage)
{
    for (int size = perPage / 2; size > 1; --size)
        if (perPage % size == 0)
            return size;
    return 1;
}

// A local record with a backend copy, as step 2 found it.
struct BackendCopy {
    qint64 id;
    QString objectId;
};

// Step 2 of a kind's reconciliation, inside one write transaction: new backend records
// are inserted, newer ones replace their local copy. A local record with a pending change
// keeps its copy; a backend copy whose delete is pending is not brought back. Returns the
// local records that had a backend copy before.
template<typename Record>
QList<BackendCopy> applyDownload(RecordStore &store, WriteTxn &txn, const QList<Record> &backend)
{
    const QList<CloudPending> marks = pendingmarks::ofKind(store, collectionOf<Record>());
    const QSet<qint64> changed = pendingmarks::changedRecords(marks);
    const QSet<QString> deleted = pendingmarks::deletedCopies(marks);
    QList<BackendCopy> copies;
    QHash<QString, Record> local;
    for (const Record &record : withBackendCopy<Record>(store)) {
        copies.append({record.id(), *record.fields().objectId});
        if (!local.contains(*record.fields().objectId)) // the first one in store order
            local.insert(*record.fields().objectId, record);
    }
    for (const Record &b : backend) {
        const QString &objectId = *b.fields().objectId;
        if (deleted.contains(objectId))
            continue;
        const auto found = local.constFind(objectId);
        if (found == local.constEnd()) {
            txn.put(b);
            continue;
        }
        if (changed.contains(found->id()) || localTime(*found) >= *b.fields().updatedAt)
            continue;
        txn.put(replacedBy(*found, b));
    }
    return copies;
}

// Step 4: local records whose backend copy is gone, except those with a pending change.
// Only the records that had a copy at step 2 can qualify (one the write-through gave a
// copy since has it on the backend); each is read again, as it may have changed since.
template<typename Record>
int applyDeletions(RecordStore &store, WriteTxn &txn, const QList<BackendCopy> &copies, const QSet<QString> &present)
{
    QList<qint64> gone;
    for (const BackendCopy &copy : copies)
        if (!present.contains(copy.objectId))
            gone.append(copy.id);
    if (gone.isEmpty())
        return 0;
    const QSet<qint64> changed = pendingmarks::changedRecords(pendingmarks::ofKind(store, collectionOf<Record>()));
    int removed = 0;
    for (const std::optional<Record> &record : store.findByIds<Record>(gone)) {
        if (!record || !record->fields().objectId || present.contains(*record->fields().objectId)
            || changed.contains(record->id()))
            continue;
        txn.remove<Record>(record->id());
        ++removed;
    }
    return removed;
}

} // namespace

DataSync::DataSync(std::function<PbClient *()> client, RecordStoreHandle *store, SyncState *state,
                   CloudWrites *writes, QObject *parent)
    : QObject(parent), m_clientOf(std::move(client)), m_store(store), m_state(state), m_writes(writes)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (!wantsRetry()) {
            scheduleRetry();
            return;
        }
        m_retryMs = std::min(m_retryMs * 2, kLastRetryMs);
        sendPending();
        scheduleRetry();
    });
    connect(m_writes, &CloudWrites::pendingWritesChanged, this, &DataSync::recountPending);
    // A save, delete, import or clear may add or remove records without a backend copy.
    connect(m_store, &RecordStoreHandle::recordsChanged, this, &DataSync::recountPending);
}

void DataSync::followSignIns(PbClient *client)
{
    m_followed = client;
    connect(client, &PbClient::authChanged, this, [this](const QJsonObject &model) {
        // The records left alone were the previous sign-in's.
        m_state->clearSkipped();
        if (!model.isEmpty())
            syncData();
        recountPending();
    });
    connect(client, &PbClient::restored, this, &DataSync::recountPending);
    connect(client->realtime(), &PbRealtime::reconnected, this, [this] {
        if (!wantsRetry())
            return;
        // The server is back: try at once, and from the first pause again should it fail.
        m_retry.stop();
        m_retryMs = m_firstRetryMs;
        sendPending();
        scheduleRetry();
    });
    recountPending();
}

void DataSync::setFirstRetryMs(int ms)
{
    m_firstRetryMs = std::max(1, ms);
    m_retryMs = m_firstRetryMs;
}

bool DataSync::wantsRetry() const
{
    return m_pendingCount > 0 && m_followed && m_followed->isSignedIn();
}

void DataSync::recountPending()
{
    if (!m_followed)
        return;
    int count = 0;
    try {
        RecordStore &store = *m_store->get();
        qint64 total = pendingmarks::countAll(store);
        // A guest's records wait for nothing; signed in, one without a backend copy is a
        // create still to be sent.
        if (m_followed->isSignedIn())
            for (SyncDataType each : kAllSyncDataTypes)
                total += withoutBackendCopy(store, each);
        count = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
    } catch (const std::exception &) {
        // A store that cannot be opened has nothing to send; the lists show why.
    }
    if (count != m_pendingCount) {
        m_pendingCount = count;
        emit pendingCountChanged(count);
    }
    scheduleRetry();
}

void DataSync::scheduleRetry()
{
    if (!wantsRetry()) {
        m_retry.stop();
        m_retryMs = m_firstRetryMs;
        return;
    }
    if (!m_retry.isActive())
        m_retry.start(m_retryMs);
}

void DataSync::sendPending()
{
    try {
        std::shared_ptr<RecordStore> store = m_store->get();
        for (SyncDataType each : kAllSyncDataTypes)
            if (!pendingmarks::ofKind(*store, syncDataTypeName(each)).isEmpty() || withoutBackendCopy(*store, each) > 0)
                syncData(each); // skipped while a run of the kind is going on
    } catch (const std::exception &) {
        qCWarning(lcCloud).noquote() << QStringLiteral("待同步的修改无法读取: ") + describeError(std::current_exception());
    }
}

void DataSync::subscribeDataChange(SyncDataType type)
{
    PbClient *const client = m_clientOf();
    if (!client->isSignedIn())
        return;
    PbRealtime *realtime = client->realtime();
    if (!m_listening) {
        m_listening = true;
        connect(realtime, &PbRealtime::message, this, [this](const QString &topic, const QJsonObject &data) {
            for (SyncDataType each : std::as_const(m_subscribed)) {
                if (topic != syncDataTypeName(each) + QStringLiteral("/*"))
                    continue;
                qCInfo(lcCloud).noquote()
                    << syncDataTypeName(each) + QStringLiteral(" changed action: ")
                           + data.value(QLatin1String("action")).toString() + QStringLiteral(", model: ")
                           + QString::fromUtf8(QJsonDocument(data.value(QLatin1String("record")).toObject())
                                                   .toJson(QJsonDocument::Compact));
                syncData(each);
            }
        });
    }
    if (!m_subscribed.contains(type))
        m_subscribed.append(type);
    realtime->subscribe(syncDataTypeName(type) + QStringLiteral("/*"));
}

void DataSync::syncKind(int type, const QJSValue &done)
{
    [](DataSync *self, int type, QJSValue done) -> QCoro::Task<void> {
        if (type >= 0 && type < int(kAllSyncDataTypes.size()))
            co_await self->syncData(kAllSyncDataTypes[size_t(type)]);
        // Always after the caller's own step has finished, even for a run that is skipped.
        QTimer::singleShot(0, [done]() mutable {
            if (done.isCallable())
                done.call();
        });
    }(this, type, done);
}

void DataSync::endRun(std::optional<SyncDataType> type)
{
    if (type) {
        m_state->endSync(*type);
        return;
    }
    for (SyncDataType each : kAllSyncDataTypes)
        m_state->endSync(each);
}

QCoro::Task<void> DataSync::syncData(std::optional<SyncDataType> type)
{
    // Check and mark with no wait in between, so two runs started together cannot both pass.
    if (type && m_state->isSyncing(*type)) {
        qCInfo(lcCloud).noquote() << syncDataTypeText(*type) + QStringLiteral(" 正在同步中，跳过重复同步");
        co_return;
    }
    if (!type && m_state->anySyncing()) {
        qCInfo(lcCloud).noquote() << QStringLiteral("有数据正在同步中，跳过重复同步");
        co_return;
    }
    if (type) {
        m_state->startSync(*type);
    } else {
        for (SyncDataType each : kAllSyncDataTypes)
            m_state->startSync(each);
    }

    QPointer<DataSync> self(this);
    const QString who = type ? syncDataTypeText(*type) : QStringLiteral("所有类型");
    QList<SyncDataType> unfinished;
    for (SyncDataType each : kAllSyncDataTypes)
        if (!type || *type == each)
            unfinished.append(each);
    try {
        PbClient *const client = m_clientOf();
        if (!client->isSignedIn()) {
            qCInfo(lcCloud).noquote() << QStringLiteral("未登录，跳过数据同步");
            endRun(type);
            co_return;
        }
        qCInfo(lcCloud).noquote() << (type ? syncDataTypeText(*type) + QStringLiteral(" 数据同步开始")
                                           : QStringLiteral("开始同步所有数据"));
        co_await checkAccount(client);
        for (SyncDataType each : kAllSyncDataTypes) {
            if (type && *type != each)
                continue;
            if (!self)
                co_return;
            qCInfo(lcCloud).noquote() << QStringLiteral("开始同步%1数据").arg(recordKindLabel(each));
            co_await reconcile(each);
            if (!self)
                co_return;
            qCInfo(lcCloud).noquote() << QStringLiteral("%1数据同步完成").arg(recordKindLabel(each));
            unfinished.removeOne(each);
            m_state->succeeded(each);
            if (type)
                m_state->endSync(*type);
        }
        if (!type) {
            endRun(type);
            qCInfo(lcCloud).noquote() << QStringLiteral("所有数据同步完成");
        }
    } catch (const std::exception &) {
        const QString words = describeError(std::current_exception());
        qCWarning(lcCloud).noquote() << who + QStringLiteral(" 数据同步失败: ") + words;
        if (self) {
            // The kinds the run did not get through failed with it.
            for (SyncDataType each : std::as_const(unfinished))
                m_state->failed(each, words);
            endRun(type);
        }
    }
}

QCoro::Task<void> DataSync::checkAccount(PbClient *client)
{
    // A token the server no longer accepts (account deleted, password changed elsewhere)
    // is served as a guest: its lists come back empty, which would read as "every record
    // was deleted on another device". The account must still be visible to itself.
    const QString id = client->userId();
    const PbResponse answer = co_await client->viewUser(id);
    // No answer at all says nothing of the sign-in; the sync state shows these words.
    if (answer.status == 0)
        throw SyncFailure(QStringLiteral("%1 (%2)").arg(backend_messages::describeFailure(answer), answer.describe()).toStdString());
    if (!answer.ok() || answer.body.value(QLatin1String("id")).toString() != id)
        throw SyncFailure(QStringLiteral("登录已失效，请重新登录 (%1)").arg(answer.describe()).toStdString());
}

QCoro::Task<void> DataSync::reconcile(SyncDataType type)
{
    co_await withRecordType(type, [this]<typename Record>(std::type_identity<Record>) { return reconcileKind<Record>(); });
}

QCoro::Task<void> DataSync::download(PbClient *client, QString collection,
                                     std::function<void(const QJsonObject &)> take)
{
    int perPage = m_pageSize;
    QSet<QString> seen;
    // The records read so far, all of whole pages: where the next page starts.
    qint64 taken = 0;
    // Pages are asked for ahead of the one being read, so the server prepares them while
    // this side reads: a page's wait, not the sum of them. At the end the requests past the
    // last page come back unused.
    std::deque<QCoro::Task<PbResponse>> asked;
    int lastAsked = 0;
    const auto askAhead = [&](int from) {
        asked.clear();
        lastAsked = from;
        while (lastAsked <= from + kPagesAhead)
            asked.push_back(client->listPage(collection, ++lastAsked, perPage));
    };
    askAhead(0);
    for (int page = 1;; ++page) {
        QCoro::Task<PbResponse> current = std::move(asked.front());
        asked.pop_front();
        const PbResponse answer = co_await std::move(current);
        // Long notes can make a page larger than the client takes in: the same records are
        // asked for again in smaller pages, down to one record, which always fits.
        if (answer.tooLarge && perPage > 1) {
            const int smaller = smallerPageSize(perPage);
            qCInfo(lcCloud).noquote() << QStringLiteral("%1 第 %2 页的应答过大，改为每页 %3 条重新下载")
                                             .arg(collection).arg(page).arg(smaller);
            perPage = smaller;
            page = int(taken / perPage); // the loop steps on to the page that starts there
            askAhead(page);
            continue;
        }
        if (!answer.ok())
            throw SyncFailure(QStringLiteral("%1 第 %2 页下载失败: %3").arg(collection).arg(page).arg(answer.describe()).toStdString());
        const QJsonValue list = answer.body.value(QLatin1String("items"));
        if (!list.isArray())
            throw SyncFailure(QStringLiteral("%1 第 %2 页的应答没有记录列表").arg(collection).arg(page).toStdString());
        const QJsonArray array = list.toArray();
        if (array.size() > perPage)
            throw SyncFailure(QStringLiteral("%1 第 %2 页有 %3 条记录，多于所请求的 %4 条")
                                  .arg(collection).arg(page).arg(array.size()).arg(perPage).toStdString());
        if (array.size() == perPage)
            asked.push_back(client->listPage(collection, ++lastAsked, perPage));
        for (const QJsonValue &item : array) {
            const QJsonObject record = item.toObject();
            const QString id = record.value(QLatin1String("id")).toString();
            if (!item.isObject() || id.isEmpty())
                throw SyncFailure(QStringLiteral("%1 第 %2 页有一项不是记录").arg(collection).arg(page).toStdString());
            // A server that repeats itself would otherwise keep the loop going for ever.
            if (seen.contains(id))
                throw SyncFailure(QStringLiteral("%1 的记录 %2 出现了两次").arg(collection, id).toStdString());
            seen.insert(id);
            // Read here, while the next pages are on their way.
            take(record);
        }
        taken += array.size();
        if (array.size() < perPage)
            break;
    }
}

template<typename Record>
QCoro::Task<void> DataSync::reconcileKind()
{
    PbClient *const client = m_clientOf();
    const QString collection = collectionOf<Record>();
    QPointer<DataSync> self(this);

    co_await m_writes->retryPending<Record>();
    if (!self)
        co_return;
    // Every record is read before anything is written: an answer that is not a list of
    // records leaves the store as it was.
    QList<Record> backend;
    QSet<QString> present;
    QList<SkippedRecord> skipped;
    co_await download(client, collection, [&](const QJsonObject &item) {
        const QString id = item.value(QLatin1String("id")).toString();
        try {
            backend.append(fromCloud<Record>(item));
        } catch (const CloudValueError &error) {
            // A record the server holds and this app cannot take (another writer's, or one
            // kept from before the server checked its values) is left where it is: not
            // stored here, and, being present, its local copy is not deleted either. The
            // rest of the kind goes on.
            qCWarning(lcCloud).noquote() << QStringLiteral("%1 的记录 %2 无法读取，已跳过: %3").arg(collection, id, error.reason());
            skipped.append({id, titleOf(item), error.reason()});
            present.insert(id);
            return;
        } catch (const CloudFormError &error) {
            throw SyncFailure(QStringLiteral("%1 的记录 %2 无法读取: %3").arg(collection, id, QString::fromUtf8(error.what())).toStdString());
        }
        present.insert(id);
    });
    if (!self)
        co_return;

    std::shared_ptr<RecordStore> store = m_store->get();
    QList<BackendCopy> copies;
    co_await store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        copies = applyDownload(*store, txn, backend);
        co_return;
    });

    const QList<qint64> fresh = store->findIds<Record>(
        {Condition::isAbsent(QStringLiteral("objectId")), {SortKey{QStringLiteral("id"), false}}, {}});
    const CreatedCopies uploaded = co_await m_writes->createMissing<Record>(fresh);
    if (!self)
        co_return;
    if (uploaded.failure)
        throw SyncFailure(QStringLiteral("%1 上传失败: %2").arg(collection, uploaded.failure->describe()).toStdString());
    for (const QString &objectId : uploaded.objectIds)
        present.insert(objectId);

    co_await store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        applyDeletions<Record>(*store, txn, copies, present);
        co_return;
    });
    if (self)
        m_state->setSkipped(SyncKindOf<Record>::type, skipped);
}
