#pragma once

#include "model/record_common.h"

// A local write whose backend copy is behind because its cloud write did not complete
// while signed in: a change of a record that has a backend copy (`recordId` set), or a
// delete (`recordId` absent; the record is gone, only its backend id is left). The next
// sync of the kind sends it again before it downloads anything.
struct CloudPending {
    qint64 id = kAutoId;
    QString kind;                   // the backend collection: "bazi", "liuyao", "qimen"
    std::optional<qint64> recordId; // the local record changed; absent for a delete
    QString objectId;               // the backend copy to change or delete
    QString userId;                 // the account that backend copy belongs to

    bool isDelete() const { return !recordId.has_value(); }
    bool operator==(const CloudPending &) const = default;
};
