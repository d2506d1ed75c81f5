#pragma once

#include "service/sync/cloud_writer.h"
#include "service/backend/pb_response.h"

#include <qcorotask.h>

#include <QObject>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

class PbClient;
class RecordStoreHandle;

// A backend that could not be reached while a pending write was sent again: the sync of
// the kind stops there.
class CloudUnreachable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One attempt to bring a record's backend copy up to date.
struct PushOutcome {
    PbResponse answer;   // the create's or the update's answer
    bool created = false; // a create was sent (no backend copy, or it was gone)
    QString objectId;     // the backend id, when the answer was good
    bool stored = false;  // the id and time were written to the local record
};

// The backend copies made for records that had none (CloudWrites::createMissing).
struct CreatedCopies {
    QStringList objectIds;           // stored in their local records
    std::optional<PbResponse> failure; // the first request that failed; later ones were not sent
};

// Write-through of single records after a local save or delete. The network request
// always runs outside any store transaction; a short transaction afterwards stores the
// backend's id and time, and only if the record still exists (a record deleted meanwhile
// has its fresh backend copy deleted again). A change or delete that did not reach the
// backend while signed in is marked pending in the store; `retryPending` sends it again.
class CloudWrites : public QObject, public CloudWriter {
    Q_OBJECT
public:
    static constexpr int kCreatesInFlight = 4;
    static constexpr int kCreatesPerTransaction = 100;

    // `client` is asked for the backend client on each write, so the client is made on
    // the first write that needs it.
    // The lists learn of the ids and times stored here from the store itself.
    CloudWrites(std::function<PbClient *()> client, RecordStoreHandle *store, QObject *parent = nullptr);

    void addToCloud(const AnyRecord &record) override
    {
        std::visit([this](const auto &one) { push(one); }, record);
    }
    void removeCloud(const AnyRecord &record) override
    {
        std::visit([this](const auto &one) { drop(one); }, record);
    }

    // The same steps as tasks a caller can await (tests, the import).
    template<typename Record>
    QCoro::Task<void> push(Record record);
    template<typename Record>
    QCoro::Task<void> drop(Record record);

    // Creates or updates the backend copy and stores its id and time in the local record
    // (clearing the record's pending mark). Logs nothing and marks nothing; a failed
    // request is in the outcome, a store failure is thrown.
    template<typename Record>
    QCoro::Task<PushOutcome> pushOnce(Record record);

    // Creates backend copies of the records with these ids that still have none, a few
    // requests at a time, and stores their ids and times in one transaction per batch
    // (after checking that each record still exists and got no copy meanwhile; a copy
    // that is not needed is deleted again). After a failed request no new one is sent;
    // the copies already made are stored all the same. A store failure is thrown.
    template<typename Record>
    QCoro::Task<CreatedCopies> createMissing(QList<qint64> ids);
    // Tests use small batches to stop a server between two of them.
    void setCreatesPerTransaction(int count) { m_createsPerTransaction = std::max(1, count); }

    // Sends every pending change and delete of the kind again, oldest first. A mark left
    // by another account is dropped. A refused write keeps its mark (logged); no answer
    // at all throws CloudUnreachable.
    template<typename Record>
    QCoro::Task<void> retryPending();

signals:
    // The writes still to be sent changed (after the transaction committed): a pending
    // mark was added or removed, or a record got its first backend copy.
    void pendingWritesChanged();

private:
    template<typename Record>
    QCoro::Task<void> markChangePending(Record record);
    template<typename Record>
    QCoro::Task<void> markDeletePending(QString objectId);
    QCoro::Task<void> removeMark(qint64 id);

    std::function<PbClient *()> m_clientOf;
    RecordStoreHandle *m_store;
    int m_createsPerTransaction = kCreatesPerTransaction;
};
