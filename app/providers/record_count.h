#pragma once

#include "store/record_store_handle.h"

#include <QObject>
#include <QtQmlIntegration>

// The number of all records of one kind (no filter, no search): 0 until known. Counted
// when first read, and again after the store says the kind changed (any committed write,
// a re-opened store) — at once while someone watches `valueChanged`, otherwise on the
// next read.
class RecordCount : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    using Counter = qint64 (*)(RecordStore &);

    RecordCount(RecordStoreHandle *store, RecordKind kind, Counter counter, QObject *parent = nullptr);

    template<typename Record>
    static RecordCount *of(RecordStoreHandle *store, QObject *parent)
    {
        return new RecordCount(store, RecordKindOf<Record>::kind, [](RecordStore &s) { return s.count<Record>(); },
                               parent);
    }

    int value() const;

private slots:
    void invalidate();

signals:
    void valueChanged();

private:
    void schedule() const;
    void compute();

    RecordStoreHandle *m_store;
    RecordKind m_kind;
    Counter m_counter;
    int m_value = 0;
    bool m_fresh = false;
    mutable bool m_scheduled = false;
};
