/*
 * Keeps the rows that say which cloud writes are still unsent. Lookups go through the RecordStore,
 * while puts and removals join the caller's WriteTxn, so clearing a mark commits together with the
 * record update made beside it. The two set builders work on a list already read by ofKind, so one
 * query serves both.
 */
#include "service/sync/cloud_pending_marks.h"

#include <QSet>

namespace pendingmarks {

QList<CloudPending> ofKind(RecordStore &store, const QString &kind)
{
    return store.findAll<CloudPending>({Condition::equals(QStringLiteral("kind"), kind),
                                        {SortKey{QStringLiteral("id"), false}}, {}});
}

qint64 countAll(RecordStore &store)
{
    return store.count<CloudPending>();
}

QSet<qint64> changedRecords(const QList<CloudPending> &marks)
{
    QSet<qint64> ids;
    // Delete marks carry no recordId and are passed over: recordIds 7, none, 9 give {7, 9}.
    for (const CloudPending &mark : marks)
        if (mark.recordId)
            ids.insert(*mark.recordId);
    return ids;
}

QSet<QString> deletedCopies(const QList<CloudPending> &marks)
{
    QSet<QString> ids;
    for (const CloudPending &mark : marks)
        if (mark.isDelete())
            ids.insert(mark.objectId);
    return ids;
}

void markChange(WriteTxn &txn, const QString &kind, qint64 recordId, const QString &objectId,
                const QString &userId)
{
    // The table's unique (kind, recordId) index makes this put replace an older mark.
    txn.put(CloudPending{kAutoId, kind, recordId, objectId, userId});
}

void markDelete(WriteTxn &txn, const QString &kind, const QString &objectId, const QString &userId)
{
    // The local record may be gone by the retry, so the backend id alone identifies what to
    // delete.
    txn.put(CloudPending{kAutoId, kind, std::nullopt, objectId, userId});
}

bool clearChange(RecordStore &store, WriteTxn &txn, const QString &kind, qint64 recordId)
{
    const QList<qint64> ids = store.findIds<CloudPending>(
        {Condition::equals(QStringLiteral("kind"), kind) && Condition::equals(QStringLiteral("recordId"), recordId),
         {}, {}});
    for (qint64 id : ids)
        txn.remove<CloudPending>(id);
    // pushOnce uses this to decide whether the pending count needs announcing.
    return !ids.isEmpty();
}

} // namespace pendingmarks
