/*
 * Counts lazily and never inside a read: value() returns the last known number and queues
 * compute(), which announces a difference through valueChanged. Requests made before it runs
 * collapse into one count.
 */
#include "providers/record_count.h"

#include <QMetaMethod>
#include <QMetaObject>

RecordCount::RecordCount(RecordStoreHandle *store, RecordKind kind, Counter counter, QObject *parent)
    : QObject(parent), m_store(store), m_kind(kind), m_counter(counter)
{
    connect(m_store, &RecordStoreHandle::recordsChanged, this, [this](const QList<RecordKind> &kinds) {
        if (kinds.contains(m_kind))
            invalidate();
    });
}

int RecordCount::value() const
{
    if (!m_fresh)
        schedule();
    return m_value;
}

void RecordCount::invalidate()
{
    m_fresh = false;
    if (isSignalConnected(QMetaMethod::fromSignal(&RecordCount::valueChanged)))
        schedule();
}

void RecordCount::schedule() const
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(const_cast<RecordCount *>(this), &RecordCount::compute, Qt::QueuedConnection);
}

void RecordCount::compute()
{
    m_scheduled = false;
    if (m_fresh)
        return;
    int next = 0;
    try {
        // Clamped to 0..INT_MAX before narrowing, so a count of 3000000000 shows as 2147483647
        // instead of wrapping.
        next = int(qBound(qint64(0), m_counter(*m_store->get()), qint64(std::numeric_limits<int>::max())));
    } catch (const StoreError &error) {
        // The list beside it shows the reason; the label falls back to 0.
        qCWarning(lcStore).noquote() << "统计记录数失败:" << error.message();
    }
    // Set after a failed count too, so reads do not retry it; the next change notice does.
    m_fresh = true;
    if (next != m_value) {
        m_value = next;
        emit valueChanged();
    }
}
