#include "service/sync/sync_state.h"

bool SyncState::anySyncing() const
{
    for (SyncDataType type : kAllSyncDataTypes)
        if (isSyncing(type))
            return true;
    return false;
}

void SyncState::set(SyncDataType type, bool syncing)
{
    QMap<SyncDataType, bool> next = m_syncing;
    next.insert(type, syncing);
    m_syncing = std::move(next);
    emit changed();
}

void SyncState::setPendingCount(int count)
{
    if (count == m_pendingCount)
        return;
    m_pendingCount = count;
    emit pendingCountChanged();
}
