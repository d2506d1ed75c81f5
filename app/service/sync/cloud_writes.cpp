#include "service/sync/cloud_writes.h"

#include "store/record_store_handle.h"
#include "service/sync/cloud_form.h"
#include "service/backend/cloud_log.h"
#include "service/sync/cloud_pending_marks.h"
#include "service/backend/pb_client.h"
#include "service/sync/sync_data_type.h"
#include "store/record_store.h"
#include "store/store_error.h"

#include <QPointer>

#include <deque>

namespace {

// The record with its backend id and time: a copy, so the caller's record stays as it was.
template<typename Record>
Record withCloudIdentity(const Record &record, const QString &objectId, const QDateTime &updated)
{
    auto fields = record.fields();
    fields.objectId = objectId;
    fields.updatedAt = updated;
    return Record(std::move(fields));
}

// The update of an existing backend copy, or a create when there is none (or it is gone).
// Each awaited answer gets a variable of its own: GCC 12 mis-destroys the result of a
// co_await that is assigned to an existing object.
QCoro::Task<PbResponse> createOrUpdate(PbClient *client, QString collection, std::optional<QString> objectId,
                                       QJsonObject form, QJsonObject createBody, bool *created)
{
    if (objectId) {
        const PbResponse updated = co_await client->updateRecord(collection, *objectId, form);
        if (updated.status != 404) {
            *created = false;
            co_return updated;
        }
    }
    *created = true;
    const PbResponse made = co_await client->createRecord(collection, createBody);
    co_return made;
}

// A refused update (any answer but 404 to the PATCH) is the one failure that is neither
// logged nor retried: sending the same change again would be refused again.
bool refusedUpdate(const PushOutcome &outcome)
{
    return !outcome.created && outcome.answer.status >= 400 && outcome.answer.status < 500;
}

} // namespace

CloudWrites::CloudWrites(std::function<PbClient *()> client, RecordStoreHandle *store, QObject *parent)
    : QObject(parent), m_clientOf(std::move(client)), m_store(store)
{
}

template<typename Record>
QCoro::Task<PushOutcome> CloudWrites::pushOnce(Record record)
{
    PbClient *const client = m_clientOf();
    const QString collection = collectionOf<Record>();
    QPointer<CloudWrites> self(this);
    const QJsonObject form = toCloud(record);
    QJsonObject createBody = form;
    createBody.insert(QStringLiteral("author"), client->userId());

    PushOutcome outcome;
    const PbResponse answer = co_await createOrUpdate(client, collection, record.fields().objectId, form,
                                                      createBody, &outcome.created);
    outcome.answer = answer;
    if (!self || !answer.ok())
        co_return outcome;
    const QString newId = answer.body.value(QLatin1String("id")).toString();
    QDateTime updated;
    try {
        updated = cloudform::instantFrom(answer.body.value(QLatin1String("updated")), "updated");
    } catch (const CloudFormError &error) {
        outcome.answer.failure = QString::fromUtf8(error.what());
    }
    if (newId.isEmpty())
        outcome.answer.failure = QStringLiteral("backend answer has no id");
    if (!outcome.answer.failure.isEmpty())
        co_return outcome;
    outcome.objectId = newId;

    bool stillThere = false;
    bool unmarked = false;
    std::shared_ptr<RecordStore> store = m_store->get();
    co_await store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        // A sync of the kind may have listed this create before its answer came back here,
        // and stored it as a record of its own: a second local copy of this one. Nothing
        // else can hold the new id yet; that copy may even have taken the id of this record
        // if it was deleted meanwhile (SQLite gives the highest id again).
        if (outcome.created)
            for (qint64 twin : store->findIds<Record>({Condition::equals(QStringLiteral("objectId"), newId), {}, {}}))
                txn.remove<Record>(twin);
        // The current row, not the pushed copy: a local edit made meanwhile stays.
        const auto current = store->findByIds<Record>({record.id()}).value(0);
        if (!current)
            co_return;
        // That sync may also have made a backend copy of its own for the record
        // (createMissing): that one stays, this one is deleted again.
        if (outcome.created && current->fields().objectId && current->fields().objectId != record.fields().objectId)
            co_return;
        stillThere = true;
        txn.put(withCloudIdentity(*current, newId, updated));
        unmarked = pendingmarks::clearChange(*store, txn, collection, record.id());
        co_return;
    });
    outcome.stored = stillThere;
    // A record without a copy was counted as a create still to be sent.
    if (self && (unmarked || (stillThere && !record.fields().objectId)))
        emit pendingWritesChanged();
    if (self && !stillThere && outcome.created) {
        const PbResponse removed = co_await client->deleteRecord(collection, newId);
        if (!removed.ok())
            qCWarning(lcCloud).noquote() << "failed to delete" << collection << ":" << removed.describe();
    }
    co_return outcome;
}

namespace {
// A create that came back with a usable id and time.
struct MadeCopy {
    qint64 recordId;
    QString objectId;
    QDateTime updated;
};

// The id and time of a create's answer; a failure is written into the answer.
std::optional<MadeCopy> madeCopyOf(qint64 recordId, PbResponse &answer)
{
    if (!answer.ok())
        return std::nullopt;
    const QString objectId = answer.body.value(QLatin1String("id")).toString();
    try {
        const QDateTime updated = cloudform::instantFrom(answer.body.value(QLatin1String("updated")), "updated");
        if (!objectId.isEmpty())
            return MadeCopy{recordId, objectId, updated};
        answer.failure = QStringLiteral("backend answer has no id");
    } catch (const CloudFormError &error) {
        answer.failure = QString::fromUtf8(error.what());
    }
    return std::nullopt;
}
} // namespace

template<typename Record>
QCoro::Task<CreatedCopies> CloudWrites::createMissing(QList<qint64> ids)
{
    PbClient *const client = m_clientOf();
    const QString collection = collectionOf<Record>();
    QPointer<CloudWrites> self(this);
    std::shared_ptr<RecordStore> store = m_store->get();
    CreatedCopies result;
    const int perTransaction = m_createsPerTransaction;
    for (qsizetype from = 0; from < ids.size() && !result.failure; from += perTransaction) {
        // Read just before sending: a record deleted meanwhile, or sent by its own
        // write-through, is left out.
        QList<Record> batch;
        for (const std::optional<Record> &record : store->findByIds<Record>(ids.mid(from, perTransaction)))
            if (record && !record->fields().objectId)
                batch.append(*record);

        // A few requests in flight: the server works on one while the next is on its way.
        // After a failure the ones already sent are still awaited, so their copies are
        // stored and never sent twice.
        QList<MadeCopy> made;
        std::deque<std::pair<qint64, QCoro::Task<PbResponse>>> asked;
        qsizetype next = 0;
        while (next < batch.size() || !asked.empty()) {
            while (!result.failure && next < batch.size() && asked.size() < size_t(kCreatesInFlight)) {
                QJsonObject body = toCloud(batch[next]);
                body.insert(QStringLiteral("author"), client->userId());
                asked.emplace_back(batch[next].id(), client->createRecord(collection, body));
                ++next;
            }
            if (asked.empty())
                break;
            const qint64 recordId = asked.front().first;
            QCoro::Task<PbResponse> request = std::move(asked.front().second);
            asked.pop_front();
            PbResponse answer = co_await std::move(request);
            if (!self)
                co_return result;
            if (const std::optional<MadeCopy> copy = madeCopyOf(recordId, answer))
                made.append(*copy);
            else if (!result.failure)
                result.failure = answer;
        }

        QStringList unneeded;
        bool changed = false; // a copy stored or a mark cleared
        co_await store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
            for (const MadeCopy &copy : std::as_const(made)) {
                // The current row, not the sent copy: a local edit made meanwhile stays.
                const auto current = store->findByIds<Record>({copy.recordId}).value(0);
                if (!current || current->fields().objectId) {
                    unneeded.append(copy.objectId);
                    continue;
                }
                txn.put(withCloudIdentity(*current, copy.objectId, copy.updated));
                pendingmarks::clearChange(*store, txn, collection, copy.recordId);
                result.objectIds.append(copy.objectId);
                changed = true;
            }
            co_return;
        });
        if (self && changed)
            emit pendingWritesChanged();
        for (const QString &objectId : std::as_const(unneeded)) {
            if (!self)
                co_return result;
            const PbResponse removed = co_await client->deleteRecord(collection, objectId);
            if (!removed.ok())
                qCWarning(lcCloud).noquote() << "failed to delete" << collection << ":" << removed.describe();
        }
    }
    co_return result;
}

template<typename Record>
QCoro::Task<void> CloudWrites::markChangePending(Record record)
{
    PbClient *const client = m_clientOf();
    const QString collection = collectionOf<Record>();
    const QString userId = client->userId();
    QPointer<CloudWrites> self(this);
    std::shared_ptr<RecordStore> store = m_store->get();
    co_await store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        const auto current = store->findByIds<Record>({record.id()}).value(0);
        if (current && current->fields().objectId)
            pendingmarks::markChange(txn, collection, record.id(), *current->fields().objectId, userId);
        co_return;
    });
    if (self)
        emit pendingWritesChanged();
}

template<typename Record>
QCoro::Task<void> CloudWrites::markDeletePending(QString objectId)
{
    const QString collection = collectionOf<Record>();
    const QString userId = m_clientOf()->userId();
    QPointer<CloudWrites> self(this);
    std::shared_ptr<RecordStore> store = m_store->get();
    co_await store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        pendingmarks::markDelete(txn, collection, objectId, userId);
        co_return;
    });
    if (self)
        emit pendingWritesChanged();
}

QCoro::Task<void> CloudWrites::removeMark(qint64 id)
{
    QPointer<CloudWrites> self(this);
    std::shared_ptr<RecordStore> store = m_store->get();
    co_await store->write([id](WriteTxn &txn) -> QCoro::Task<void> {
        txn.remove<CloudPending>(id);
        co_return;
    });
    if (self)
        emit pendingWritesChanged();
}

template<typename Record>
QCoro::Task<void> CloudWrites::push(Record record)
{
    PbClient *const client = m_clientOf();
    if (!client->isSignedIn())
        co_return;
    QPointer<CloudWrites> self(this);
    try {
        const PushOutcome outcome = co_await pushOnce(record);
        if (!self)
            co_return;
        if (!outcome.answer.ok()) {
            // A refused update leaves the local record as it is, without a log line; no
            // answer at all is worth one.
            if (!refusedUpdate(outcome) || outcome.answer.status == 0)
                qCWarning(lcCloud).noquote() << "同步数据失败:" << outcome.answer.describe();
            // Without a mark the next sync would let the older backend copy win, or
            // delete the record when its backend copy is gone.
            if (!refusedUpdate(outcome) && record.fields().objectId)
                co_await markChangePending(record);
        }
    } catch (const std::exception &) {
        qCWarning(lcCloud).noquote() << "同步数据失败:" << describeError(std::current_exception());
    }
}

template<typename Record>
QCoro::Task<void> CloudWrites::drop(Record record)
{
    PbClient *const client = m_clientOf();
    const auto &objectId = record.fields().objectId;
    if (!client->isSignedIn() || !objectId)
        co_return;
    const QString collection = collectionOf<Record>();
    const QString id = *objectId;
    QPointer<CloudWrites> self(this);
    const PbResponse answer = co_await client->deleteRecord(collection, id);
    if (answer.ok())
        co_return;
    qCWarning(lcCloud).noquote() << "failed to delete" << collection << ":" << answer.describe();
    if (!self || answer.status == 404)
        co_return; // already gone
    try {
        co_await markDeletePending<Record>(id);
    } catch (const std::exception &) {
        qCWarning(lcCloud).noquote() << "failed to delete" << collection << ":"
                                     << describeError(std::current_exception());
    }
}

template<typename Record>
QCoro::Task<void> CloudWrites::retryPending()
{
    PbClient *const client = m_clientOf();
    const QString collection = collectionOf<Record>();
    const QString userId = client->userId();
    std::shared_ptr<RecordStore> store = m_store->get();
    const QList<CloudPending> marks = pendingmarks::ofKind(*store, collection);
    for (const CloudPending &mark : marks) {
        // Another account's backend copy is not ours to change; after a change of account
        // the sync treats that record like any other of the old account.
        if (mark.userId != userId) {
            co_await removeMark(mark.id);
            continue;
        }
        if (mark.isDelete()) {
            const PbResponse answer = co_await client->deleteRecord(collection, mark.objectId);
            if (answer.status == 0)
                throw CloudUnreachable(answer.describe().toStdString());
            if (answer.ok() || answer.status == 404)
                co_await removeMark(mark.id);
            else
                qCWarning(lcCloud).noquote() << "failed to delete" << collection << ":" << answer.describe();
            continue;
        }
        const auto current = store->findByIds<Record>({*mark.recordId}).value(0);
        if (!current) {
            co_await removeMark(mark.id);
            continue;
        }
        const PushOutcome outcome = co_await pushOnce(*current);
        if (outcome.answer.status == 0)
            throw CloudUnreachable(outcome.answer.describe().toStdString());
        if (!outcome.answer.ok())
            qCWarning(lcCloud).noquote() << "同步数据失败:" << outcome.answer.describe();
    }
}

#define TESSORY_CLOUD_WRITES(Record)                                                                                   \
    template QCoro::Task<void> CloudWrites::push(Record);                                                              \
    template QCoro::Task<void> CloudWrites::drop(Record);                                                              \
    template QCoro::Task<PushOutcome> CloudWrites::pushOnce(Record);                                                   \
    template QCoro::Task<CreatedCopies> CloudWrites::createMissing<Record>(QList<qint64>);                             \
    template QCoro::Task<void> CloudWrites::retryPending<Record>();

TESSORY_FOR_EACH_RECORD_TYPE(TESSORY_CLOUD_WRITES)
