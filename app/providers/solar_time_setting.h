#pragma once

#include "store/record_store_handle.h"

#include <QObject>

// The setting "真太阳时含均时差": whether true solar time adds the equation of time to the
// longitude's correction. Kept in the store's Setting row "equationOfTime" (boolValue), as
// the colour mode is, so that it travels with the records it changes the charts of: a backup
// restored elsewhere, or another store opened, reads its charts by its own setting. Off while
// unread, when the row is missing and when the store failed (the stored rule). Read once on
// first use, again after the store is re-opened or the setting is changed.
class SolarTimeSetting : public QObject {
    Q_OBJECT

public:
    explicit SolarTimeSetting(RecordStoreHandle *store, QObject *parent = nullptr);

    bool equationOfTime() const;
    // Stores the setting in one write transaction, then reads it back. Throws StoreError when
    // the store cannot be written.
    QCoro::Task<void> update(bool equationOfTime);
    void invalidate();

signals:
    void changed();

private:
    void schedule() const;
    void read();

    RecordStoreHandle *m_store;
    bool m_on = false;
    bool m_fresh = false;
    mutable bool m_scheduled = false;
};
