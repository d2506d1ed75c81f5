#include "providers/setting_row.h"

#include <QMetaObject>

SettingRow::SettingRow(RecordStoreHandle *store, QString key, QString what, QObject *parent)
    : QObject(parent), m_store(store), m_key(std::move(key)), m_what(std::move(what))
{
    connect(m_store, &RecordStoreHandle::invalidated, this, &SettingRow::invalidate);
}

void SettingRow::ensureRead() const
{
    if (!m_fresh)
        schedule();
}

void SettingRow::invalidate()
{
    m_fresh = false;
    schedule();
}

void SettingRow::schedule() const
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(const_cast<SettingRow *>(this), &SettingRow::read, Qt::QueuedConnection);
}

void SettingRow::read()
{
    m_scheduled = false;
    if (m_fresh)
        return;
    std::optional<Setting> row;
    try {
        row = m_store->get()->findFirst<Setting>({Condition::equals(QStringLiteral("key"), m_key), {}, {}});
    } catch (const StoreError &error) {
        qCWarning(lcStore).noquote() << "读取" + m_what + "失败:" << error.message();
    }
    m_fresh = true;
    absorb(row);
}

QCoro::Task<void> SettingRow::write(Setting row)
{
    row.key = m_key;
    const std::shared_ptr<RecordStore> store = m_store->get();
    co_await store->write([row](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(row);
        co_return;
    });
    invalidate();
}
