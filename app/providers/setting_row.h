#pragma once

#include "store/record_store_handle.h"

#include <QObject>

// One row of the store's Setting table, as a user's choice that lives in the store rather
// than in the preferences: it goes with the records into a backup and back, and another store
// opened reads its own. Read on first use (on the next turn of the event loop, so a getter
// stays cheap and never touches the file from inside a binding), again after the store is
// re-opened or the row is written. A missing row, or a store that failed, reads as the
// subclass's default; the failure is logged under `what`.
class SettingRow : public QObject {
    Q_OBJECT

public:
    void invalidate();

protected:
    SettingRow(RecordStoreHandle *store, QString key, QString what, QObject *parent);

    // Schedules a read when the row is not fresh; the subclass's getter calls it.
    void ensureRead() const;
    // The row as read (nullopt when missing or unreadable): the subclass takes its value and
    // emits its own signal when the value changed.
    virtual void absorb(const std::optional<Setting> &row) = 0;
    // Writes the row (its key set here) in one write transaction, then reads it back. Throws
    // StoreError when the store cannot be written.
    QCoro::Task<void> write(Setting row);

private:
    void schedule() const;
    void read();

    RecordStoreHandle *m_store;
    QString m_key;
    QString m_what;
    bool m_fresh = false;
    mutable bool m_scheduled = false;
};
