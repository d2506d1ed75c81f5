#include "providers/theme_state.h"

#include <QMetaObject>

namespace {
const QString kThemeKey = QStringLiteral("theme");
} // namespace

ThemeState::ThemeState(RecordStoreHandle *store, QObject *parent) : QObject(parent), m_store(store)
{
    connect(m_store, &RecordStoreHandle::invalidated, this, &ThemeState::invalidate);
}

ColorMode ThemeState::mode() const
{
    if (!m_fresh)
        schedule();
    return m_mode;
}

void ThemeState::invalidate()
{
    m_fresh = false;
    schedule();
}

void ThemeState::schedule() const
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(const_cast<ThemeState *>(this), &ThemeState::read, Qt::QueuedConnection);
}

void ThemeState::read()
{
    m_scheduled = false;
    if (m_fresh)
        return;
    ColorMode next = ColorMode::System;
    try {
        const std::optional<Setting> row =
            m_store->get()->findFirst<Setting>({Condition::equals(QStringLiteral("key"), kThemeKey), {}, {}});
        const qint64 value = row && row->intValue ? *row->intValue : 0;
        // Only 0–2 are ever written; anything else in a file counts as "follow the platform".
        if (value == qint64(ColorMode::Light) || value == qint64(ColorMode::Dark))
            next = ColorMode(value);
    } catch (const StoreError &error) {
        qCWarning(lcStore).noquote() << "读取颜色模式失败:" << error.message();
    }
    m_fresh = true;
    if (next != m_mode) {
        m_mode = next;
        emit modeChanged();
    }
}

QCoro::Task<void> ThemeState::update(ColorMode mode)
{
    if (mode != ColorMode::System && mode != ColorMode::Light && mode != ColorMode::Dark)
        co_return;
    const std::shared_ptr<RecordStore> store = m_store->get();
    co_await store->write([mode](WriteTxn &txn) -> QCoro::Task<void> {
        Setting row;
        row.key = kThemeKey;
        row.intValue = qint64(mode);
        txn.put(row);
        co_return;
    });
    invalidate();
}
