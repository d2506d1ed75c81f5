#pragma once

#include "providers/setting_row.h"

// The setting "真太阳时含均时差": whether true solar time adds the equation of time to the
// longitude's correction. Kept in the store's Setting row "equationOfTime" (boolValue), as
// the colour mode is, so that it travels with the records it changes the charts of: a backup
// restored elsewhere, or another store opened, reads its charts by its own setting. Off while
// unread, when the row is missing and when the store failed (the stored rule).
class SolarTimeSetting : public SettingRow {
    Q_OBJECT

public:
    explicit SolarTimeSetting(RecordStoreHandle *store, QObject *parent = nullptr);

    bool equationOfTime() const;
    // Stores the setting in one write transaction, then reads it back. Throws StoreError when
    // the store cannot be written.
    QCoro::Task<void> update(bool equationOfTime);

signals:
    void changed();

private:
    void absorb(const std::optional<Setting> &row) override;

    bool m_on = false;
};
