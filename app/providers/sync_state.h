#pragma once

#include "service/sync_data_type.h"

#include <QMap>
#include <QObject>

// Which kinds a sync is running for (`SyncStateData.syncing`); a kind that is missing
// counts as not syncing. Only the sync reads and changes it. Each change replaces the
// map as a whole.
class SyncState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isSyncing(SyncDataType type) const { return m_syncing.value(type, false); }
    bool anySyncing() const;
    void startSync(SyncDataType type) { set(type, true); }
    void endSync(SyncDataType type) { set(type, false); }

signals:
    void changed();

private:
    void set(SyncDataType type, bool syncing);
    QMap<SyncDataType, bool> m_syncing;
};
