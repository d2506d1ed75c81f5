#pragma once

#include "providers/setting_row.h"

#include <QObject>
#include <QtQmlIntegration>

// The colour mode the user chose, kept as these numbers.
namespace ColorModes {
Q_NAMESPACE
QML_NAMED_ELEMENT(ColorMode)
enum class ColorMode { System = 0, Light = 1, Dark = 2 };
Q_ENUM_NS(ColorMode)
} // namespace ColorModes
using ColorModes::ColorMode;

// `themeState`: the colour mode kept in the Setting row "theme" (a ColorMode: 0 follow
// the platform, 1 light, 2 dark). Reads as System while unread, when the row or its value is
// missing and when the store failed (see SettingRow).
class ThemeState : public SettingRow {
    Q_OBJECT
    Q_PROPERTY(ColorMode mode READ mode NOTIFY modeChanged)

public:
    explicit ThemeState(RecordStoreHandle *store, QObject *parent = nullptr);

    ColorMode mode() const;
    // Stores the mode in one write transaction, then reads it back. Values outside the
    // enum (QML can pass any number) are ignored. Throws StoreError when the store cannot
    // be written.
    QCoro::Task<void> update(ColorMode mode);

signals:
    void modeChanged();

private:
    void absorb(const std::optional<Setting> &row) override;

    ColorMode m_mode = ColorMode::System;
};
