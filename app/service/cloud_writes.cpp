#include "service/cloud_writes.h"

#include "providers/record_list.h"
#include "store/record_store.h"
#include "providers/record_store_handle.h"
#include "store/store_error.h"
#include "service/cloud_form.h"
#include "service/cloud_log.h"
#include "service/pb_client.h"

#include <QPointer>

namespace {

template<typename Record>
struct Kind;
template<>
struct Kind<Bazi> {
    static constexpr auto collection = "bazi";
};
template<>
struct Kind<Liuyao> {
    static constexpr auto collection = "liuyao";
};
template<>
struct Kind<Qimen> {
    static constexpr auto collection = "qimen";
};

Bazi withCloudIdentity(const Bazi &record, const QString &objectId, const QDateTime &updated)
{
    BaziPatch patch;
    patch.objectId = objectId;
    patch.updatedAt = updated;
    return record.copyWith(patch);
}

Qimen withCloudIdentity(const Qimen &record, const QString &objectId, const QDateTime &updated)
{
    QimenPatch patch;
    patch.objectId = objectId;
    patch.updatedAt = updated;
    return record.copyWith(patch);
}

Liuyao withCloudIdentity(const Liuyao &record, const QString &objectId, const QDateTime &updated)
{
    return record.copyWith(objectId, updated);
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

} // namespace

CloudWrites::CloudWrites(std::function<PbClient *()> client, RecordStoreHandle *store, RecordListBase *bazi,
                         RecordListBase *liuyao, RecordListBase *qimen, QObject *parent)
    : QObject(parent), m_clientOf(std::move(client)), m_store(store), m_bazi(bazi), m_liuyao(liuyao), m_qimen(qimen)
{
}

template<>
RecordListBase *CloudWrites::listOf<Bazi>() const { return m_bazi; }
template<>
RecordListBase *CloudWrites::listOf<Liuyao>() const { return m_liuyao; }
template<>
RecordListBase *CloudWrites::listOf<Qimen>() const { return m_qimen; }

template<typename Record>
QCoro::Task<void> CloudWrites::push(Record record)
{
    PbClient *const m_client = m_clientOf();
    if (!m_client->isSignedIn())
        co_return;
    const QString collection = QString::fromLatin1(Kind<Record>::collection);
    QPointer<CloudWrites> self(this);
    try {
        const QJsonObject form = toCloud(record);
        QJsonObject createBody = form;
        createBody.insert(QStringLiteral("author"), m_client->userId());

        bool created = false;
        const PbResponse answer = co_await createOrUpdate(m_client, collection, record.fields().objectId,
                                                          form, createBody, &created);
        if (!self)
            co_return;
        if (!created && !answer.ok()) {
            // A refused update leaves the local record as it is, without a log line; no
            // answer at all is worth one.
            if (answer.status == 0)
                qCWarning(lcCloud).noquote() << "同步数据失败:" << answer.describe();
            if (RecordListBase *list = listOf<Record>())
                list->invalidate();
            co_return;
        }
        if (!self)
            co_return;
        if (!answer.ok())
            throw StoreError(answer.describe());
        const QString newId = answer.body.value(QLatin1String("id")).toString();
        if (newId.isEmpty())
            throw StoreError(QStringLiteral("backend answer has no id"));
        const QDateTime updated = cloudform::instantFrom(answer.body.value(QLatin1String("updated")), "updated");

        bool stillThere = false;
        std::shared_ptr<RecordStore> store = m_store->get();
        co_await store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
            // The current row, not the pushed copy: a local edit made meanwhile stays.
            const auto current = store->findByIds<Record>({record.id()}).value(0);
            if (current) {
                stillThere = true;
                txn.put(withCloudIdentity(*current, newId, updated));
            }
            co_return;
        });
        if (!self)
            co_return;
        if (!stillThere && created) {
            const PbResponse removed = co_await m_client->deleteRecord(collection, newId);
            if (!removed.ok())
                qCWarning(lcCloud).noquote() << "failed to delete" << collection << ":" << removed.describe();
        }
        if (self)
            if (RecordListBase *list = listOf<Record>())
                list->invalidate();
    } catch (const std::exception &) {
        qCWarning(lcCloud).noquote() << "同步数据失败:" << describeError(std::current_exception());
    }
}

template<typename Record>
QCoro::Task<void> CloudWrites::drop(Record record)
{
    PbClient *const m_client = m_clientOf();
    const auto &objectId = record.fields().objectId;
    if (!m_client->isSignedIn() || !objectId)
        co_return;
    const QString collection = QString::fromLatin1(Kind<Record>::collection);
    const PbResponse answer = co_await m_client->deleteRecord(collection, *objectId);
    if (!answer.ok())
        qCWarning(lcCloud).noquote() << "failed to delete" << collection << ":" << answer.describe();
}

template QCoro::Task<void> CloudWrites::push(Bazi);
template QCoro::Task<void> CloudWrites::push(Liuyao);
template QCoro::Task<void> CloudWrites::push(Qimen);
template QCoro::Task<void> CloudWrites::drop(Bazi);
template QCoro::Task<void> CloudWrites::drop(Liuyao);
template QCoro::Task<void> CloudWrites::drop(Qimen);
