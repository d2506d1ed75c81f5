#include "providers/solar_time_setting.h"

SolarTimeSetting::SolarTimeSetting(RecordStoreHandle *store, QObject *parent)
    : SettingRow(store, QStringLiteral("equationOfTime"), QStringLiteral("真太阳时设置"), parent)
{
}

bool SolarTimeSetting::equationOfTime() const
{
    ensureRead();
    return m_on;
}

void SolarTimeSetting::absorb(const std::optional<Setting> &row)
{
    const bool next = row && row->boolValue.value_or(false);
    if (next != m_on) {
        m_on = next;
        emit changed();
    }
}

QCoro::Task<void> SolarTimeSetting::update(bool equationOfTime)
{
    Setting row;
    row.boolValue = equationOfTime;
    co_await write(row);
}
