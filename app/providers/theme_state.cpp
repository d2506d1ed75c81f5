#include "providers/theme_state.h"

ThemeState::ThemeState(RecordStoreHandle *store, QObject *parent)
    : SettingRow(store, QStringLiteral("theme"), QStringLiteral("颜色模式"), parent)
{
}

ColorMode ThemeState::mode() const
{
    ensureRead();
    return m_mode;
}

void ThemeState::absorb(const std::optional<Setting> &row)
{
    const qint64 value = row && row->intValue ? *row->intValue : 0;
    // Only 0–2 are ever written; anything else in a file counts as "follow the platform".
    const ColorMode next = value == qint64(ColorMode::Light) || value == qint64(ColorMode::Dark) ? ColorMode(value)
                                                                                                 : ColorMode::System;
    if (next != m_mode) {
        m_mode = next;
        emit modeChanged();
    }
}

QCoro::Task<void> ThemeState::update(ColorMode mode)
{
    if (mode != ColorMode::System && mode != ColorMode::Light && mode != ColorMode::Dark)
        co_return;
    Setting row;
    row.intValue = qint64(mode);
    co_await write(row);
}
