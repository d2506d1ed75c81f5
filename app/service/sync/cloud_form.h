#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "model/wall_clock.h"

#include <QJsonObject>

#include <stdexcept>

// A backend record that cannot be read as a record of its kind.
class CloudFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON object written to the backend for a record. The local id, createdAt, objectId
// and updatedAt are never sent.
QJsonObject toCloud(const Qimen &record);
QJsonObject toCloud(const Bazi &record);
QJsonObject toCloud(const Liuyao &record);

// A backend record read back: objectId = "id", createdAt = "created", updatedAt =
// "updated"; the local id is kAutoId. Throws CloudFormError when the record lacks its id
// or times, or holds a value of the wrong kind.
Qimen qimenFromCloud(const QJsonObject &data);
Bazi baziFromCloud(const QJsonObject &data);
Liuyao liuyaoFromCloud(const QJsonObject &data);

namespace cloudform {
// A record moment is a wall-clock reading in China Standard Time; the backend keeps it as
// that reading at UTC+08:00, written in UTC ("2024-05-01T04:30:00.000Z" for 12:30).
QString momentText(const WallClock &reading);
// The reading back from a backend date text; empty for "", an unreadable text or one
// outside 0001–2200.
std::optional<WallClock> momentFrom(const QString &text);
// A backend timestamp ("created", "updated") as an instant in UTC; throws when unreadable.
QDateTime instantFrom(const QJsonValue &value, const char *key);
} // namespace cloudform
