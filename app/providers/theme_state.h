#pragma once

#include "store/record_store_handle.h"

#include <QObject>

// `themeState`: the colour mode kept in the Setting row "theme" (0 follow the platform,
// 1 light, 2 dark). Reads as 0 while unread, when the row or its value is missing and
// when the store failed. Read once on first use, again after the store is re-opened or
// the mode is changed.
class ThemeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)

public:
    explicit ThemeState(RecordStoreHandle *store, QObject *parent = nullptr);

    int mode() const;
    // Stores the mode in one write transaction, then reads it back. Values other than
    // 0, 1 and 2 are ignored. Throws StoreError when the store cannot be written.
    QCoro::Task<void> update(int mode);
    void invalidate();

signals:
    void modeChanged();

private:
    void schedule() const;
    void read();

    RecordStoreHandle *m_store;
    int m_mode = 0;
    bool m_fresh = false;
    mutable bool m_scheduled = false;
};
