#pragma once

#include "model/cloud_pending.h"
#include "store/record_store.h"

// The marks of cloud writes still to be sent (see CloudPending), kept in the store.
namespace pendingmarks {

// All marks of one backend collection, oldest first.
QList<CloudPending> ofKind(RecordStore &store, const QString &kind);
// The number of marks over all collections.
qint64 countAll(RecordStore &store);
// Local record ids with a pending change, and backend ids with a pending delete.
QSet<qint64> changedRecords(const QList<CloudPending> &marks);
QSet<QString> deletedCopies(const QList<CloudPending> &marks);

// Marks a record's change as unsent (one mark per record; a newer one replaces it).
void markChange(WriteTxn &txn, const QString &kind, qint64 recordId, const QString &objectId,
                const QString &userId);
void markDelete(WriteTxn &txn, const QString &kind, const QString &objectId, const QString &userId);
// Removes the change mark of a record, if any; whether there was one.
bool clearChange(RecordStore &store, WriteTxn &txn, const QString &kind, qint64 recordId);

} // namespace pendingmarks
