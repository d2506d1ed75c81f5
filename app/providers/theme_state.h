#pragma once

#include "store/record_store_handle.h"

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
// the platform, 1 light, 2 dark). Reads as System while unread, when the row or its value is missing and
// when the store failed. Read once on first use, again after the store is re-opened or
// the mode is changed.
class ThemeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(ColorMode mode READ mode NOTIFY modeChanged)

public:
    explicit ThemeState(RecordStoreHandle *store, QObject *parent = nullptr);

    ColorMode mode() const;
    // Stores the mode in one write transaction, then reads it back. Values outside the
    // enum (QML can pass any number) are ignored. Throws StoreError when the store cannot
    // be written.
    QCoro::Task<void> update(ColorMode mode);
    void invalidate();

signals:
    void modeChanged();

private:
    void schedule() const;
    void read();

    RecordStoreHandle *m_store;
    ColorMode m_mode = ColorMode::System;
    bool m_fresh = false;
    mutable bool m_scheduled = false;
};
