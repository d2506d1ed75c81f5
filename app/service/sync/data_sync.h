#pragma once

#include "service/sync/sync_data_type.h"

#include <qcorotask.h>

#include <QJSValue>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <stdexcept>

class CloudWrites;
class PbClient;
class RecordStoreHandle;
class SyncState;

// A sync run that cannot go on: an answer the backend should not have given, or a
// refused request. The run logs it and stops; the store keeps what was written before.
class SyncFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `syncData`: two-way reconciliation of the local store with the backend collections
// for the signed-in user. Pending writes of a kind go out first; then the kind's backend
// list is downloaded whole and checked before anything is written, so a bad answer
// leaves the store as it was. A record in it with a value the app cannot read is left
// where it is on both sides and listed in the sync state (SyncState::skipped).
class DataSync : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 1000;
    static constexpr int kPagesAhead = 2;
    // The pauses before pending writes are sent again: the first, doubled after each try
    // up to the last, which then repeats.
    static constexpr int kFirstRetryMs = 5000;
    static constexpr int kLastRetryMs = 5 * 60 * 1000;

    DataSync(std::function<PbClient *()> client, RecordStoreHandle *store, SyncState *state, CloudWrites *writes,
             QObject *parent = nullptr);

    // Tests use small pages to cross page boundaries with few records.
    void setPageSize(int size) { m_pageSize = size; }

    // No type: all three kinds. Never fails towards the caller; every outcome is logged
    // and each kind's success or failure goes into the sync state.
    QCoro::Task<void> syncData(std::optional<SyncDataType> type = std::nullopt);

    // Subscribes to the kind's backend changes when signed in (nothing otherwise, until the
    // next start); every change event then starts a sync of that kind. Kept for the
    // process, across sign-outs.
    void subscribeDataChange(SyncDataType type);

    // Starts a full sync on every sign-in of this client (an auth change with a user).
    // From then on, while signed in with writes pending, those kinds are synced again
    // (their pending writes go first) when the realtime stream is back after the server
    // was out of reach, and after growing pauses until nothing is pending.
    void followSignIns(PbClient *client);

    // The writes still to be sent: the CloudPending marks of every kind and, while signed
    // in, the records with no backend copy yet. Counted again when the write-through adds
    // or clears a mark or stores a first copy, when the store reports changed records
    // (save, delete, import, clear, a sync, a re-opened store) and on each auth change;
    // 0 until a client is followed.
    int pendingCount() const { return m_pendingCount; }
    // Tests shorten the first pause of the back-off, and see whether a try is planned.
    void setFirstRetryMs(int ms);
    bool retryPlanned() const { return m_retry.isActive(); }

    // QML: pull-to-refresh of a list (0 liuyao, 1 bazi, 2 qimen); `done` is called, always
    // later than this call returns, when the run has ended.
    Q_INVOKABLE void syncKind(int type, const QJSValue &done);

signals:
    void pendingCountChanged(int count);

private:
    QCoro::Task<void> reconcile(SyncDataType type);
    template<typename Record>
    QCoro::Task<void> reconcileKind();
    // Every record of the collection, page by page, each handed to `take` as it arrives. A
    // page whose answer is over the client's limit is asked for again in smaller pages.
    QCoro::Task<void> download(PbClient *client, QString collection, std::function<void(const QJsonObject &)> take);
    QCoro::Task<void> checkAccount(PbClient *client);
    void endRun(std::optional<SyncDataType> type);
    void recountPending();
    // Runs or stops the back-off timer as the count and the sign-in say.
    void scheduleRetry();
    // Starts a sync of every kind that has a pending mark or a record without a copy.
    void sendPending();
    bool wantsRetry() const;

    std::function<PbClient *()> m_clientOf;
    RecordStoreHandle *m_store;
    SyncState *m_state;
    CloudWrites *m_writes;
    QList<SyncDataType> m_subscribed;
    bool m_listening = false;
    int m_pageSize = kPageSize;
    QPointer<PbClient> m_followed;
    int m_pendingCount = 0;
    QTimer m_retry;
    int m_firstRetryMs = kFirstRetryMs;
    int m_retryMs = kFirstRetryMs;
};
