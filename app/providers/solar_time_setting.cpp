#include "providers/solar_time_setting.h"

#include <QMetaObject>

namespace {
const QString kKey = QStringLiteral("equationOfTime");
} // namespace

SolarTimeSetting::SolarTimeSetting(RecordStoreHandle *store, QObject *parent) : QObject(parent), m_store(store)
{
    connect(m_store, &RecordStoreHandle::invalidated, this, &SolarTimeSetting::invalidate);
}

bool SolarTimeSetting::equationOfTime() const
{
    if (!m_fresh)
        schedule();
    return m_on;
}

void SolarTimeSetting::invalidate()
{
    m_fresh = false;
    schedule();
}

void SolarTimeSetting::schedule() const
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(const_cast<SolarTimeSetting *>(this), &SolarTimeSetting::read, Qt::QueuedConnection);
}

void SolarTimeSetting::read()
{
    m_scheduled = false;
    if (m_fresh)
        return;
    bool next = false;
    try {
        const std::optional<Setting> row =
            m_store->get()->findFirst<Setting>({Condition::equals(QStringLiteral("key"), kKey), {}, {}});
        next = row && row->boolValue.value_or(false);
    } catch (const StoreError &error) {
        qCWarning(lcStore).noquote() << "读取真太阳时设置失败:" << error.message();
    }
    m_fresh = true;
    if (next != m_on) {
        m_on = next;
        emit changed();
    }
}

QCoro::Task<void> SolarTimeSetting::update(bool equationOfTime)
{
    const std::shared_ptr<RecordStore> store = m_store->get();
    co_await store->write([equationOfTime](WriteTxn &txn) -> QCoro::Task<void> {
        Setting row;
        row.key = kKey;
        row.boolValue = equationOfTime;
        txn.put(row);
        co_return;
    });
    invalidate();
}
