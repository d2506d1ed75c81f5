#pragma once

#include "service/sync/sync_data_type.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QtQmlIntegration>

#include <QVariantList>

#include <functional>

// A backend record a sync left where it is, because the app cannot read it.
struct SkippedRecord {
    QString objectId;
    QString title;  // its name (BaZi) or question, "" when it has none
    QString reason; // why, in the user's words

    friend bool operator==(const SkippedRecord &, const SkippedRecord &) = default;
};

// What the sync is doing and how its runs went, per kind: whether a run is going on
// (`SyncStateData.syncing`; a kind that is missing counts as not syncing), the instant
// of the last run that ended well, and the last failure in words (empty again after a
// later success). Only the sync changes it; each change replaces the maps as a whole.
// It also holds how many writes still wait to reach the backend, and the backend records
// of each kind that the last good run of the kind could not read and left alone. The
// account row shows it; times are shown on the China Standard Time clock, never the
// machine's.
class SyncState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")
    // The pending marks of every kind, as the sync last counted them.
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)
    // A run of some kind is going on.
    Q_PROPERTY(bool running READ anySyncing NOTIFY changed)
    // The newest successful run of any kind, "12月14日 21:05" (China Standard Time, the
    // year in front when it is not this year's); "" when none has ended well.
    Q_PROPERTY(QString lastSyncText READ lastSyncText NOTIFY changed)
    // The newest failure of a kind not since followed by a success of that kind; "".
    Q_PROPERTY(QString lastFailure READ lastFailure NOTIFY changed)
    // The backend records every kind's last good run left alone, LiuYao, BaZi, QiMen.
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY changed)
    // The same as [{kind: "六爻", title, reason}], title "" when the record has none.
    Q_PROPERTY(QVariantList skippedRecords READ skippedRecords NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;

    using QObject::QObject;

    bool isSyncing(SyncDataType type) const { return m_syncing.value(type, false); }
    bool anySyncing() const;
    void startSync(SyncDataType type) { set(type, true); }
    void endSync(SyncDataType type) { set(type, false); }
    // The kind's part of a run ended well: now is its last success, its failure is
    // cleared. Whether it still counts as syncing is endSync's business (a full run keeps
    // every kind until the last is done).
    void succeeded(SyncDataType type);
    // The kind's part of a run failed, in these words (those of the log line).
    void failed(SyncDataType type, const QString &words);

    // The records of the kind that a run, which then ended well, could not read.
    void setSkipped(SyncDataType type, const QList<SkippedRecord> &records);
    // Forgets every kind's: they were another sign-in's.
    void clearSkipped();
    QList<SkippedRecord> skipped(SyncDataType type) const { return m_skipped.value(type); }
    int skippedCount() const;
    QVariantList skippedRecords() const;

    // The instant the last good run of the kind ended (invalid when none).
    QDateTime lastSuccess(SyncDataType type) const { return m_lastSuccess.value(type); }
    // The words of the kind's last failure, "" when none or a success came after it.
    QString failure(SyncDataType type) const { return m_failure.value(type).words; }

    // The same for QML, which can pass any number for a kind (nothing is known of those).
    Q_INVOKABLE bool isRunning(RecordKind kind) const;
    Q_INVOKABLE QString lastSuccessText(RecordKind kind) const;
    Q_INVOKABLE QString failureText(RecordKind kind) const;

    QString lastSyncText() const;
    QString lastFailure() const;

    // "12月14日 21:05" for an instant, on the China Standard Time clock; with the year in
    // front when it is not the year of `now` on that clock.
    static QString shownTime(const QDateTime &instant, const QDateTime &now);

    // Tests fix the time a run is taken to end at.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    int pendingCount() const { return m_pendingCount; }
    void setPendingCount(int count);

signals:
    void changed();
    void pendingCountChanged();

private:
    struct Failure {
        QString words;
        QDateTime at;
    };
    void set(SyncDataType type, bool syncing);
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }

    QMap<SyncDataType, bool> m_syncing;
    QMap<SyncDataType, QDateTime> m_lastSuccess;
    QMap<SyncDataType, Failure> m_failure;
    QMap<SyncDataType, QList<SkippedRecord>> m_skipped;
    Clock m_clock;
    int m_pendingCount = 0;
};
