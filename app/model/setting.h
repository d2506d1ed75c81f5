#pragma once

#include "model/record_common.h"

// One key/value row of the store; at most one row per key (storing a key again replaces
// the old row). The only key in use is "theme" (intValue 0 system, 1 light, 2 dark).
struct Setting {
    qint64 id = kAutoId;
    QString key;
    std::optional<QString> stringValue;
    std::optional<qint64> intValue;
    std::optional<bool> boolValue;

    bool operator==(const Setting &) const = default;
};
