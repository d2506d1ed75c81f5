#pragma once

#include "service/sync/sync_data_type.h"

#include <QMap>
#include <QObject>
#include <QtQmlIntegration>

// Which kinds a sync is running for (`SyncStateData.syncing`); a kind that is missing
// counts as not syncing. Only the sync reads and changes it. Each change replaces the
// map as a whole. It also holds how many writes still wait to reach the backend, which
// the account row shows.
class SyncState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")
    // The pending marks of every kind, as the sync last counted them.
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)

public:
    using QObject::QObject;

    bool isSyncing(SyncDataType type) const { return m_syncing.value(type, false); }
    bool anySyncing() const;
    void startSync(SyncDataType type) { set(type, true); }
    void endSync(SyncDataType type) { set(type, false); }

    int pendingCount() const { return m_pendingCount; }
    void setPendingCount(int count);

signals:
    void changed();
    void pendingCountChanged();

private:
    void set(SyncDataType type, bool syncing);
    QMap<SyncDataType, bool> m_syncing;
    int m_pendingCount = 0;
};
