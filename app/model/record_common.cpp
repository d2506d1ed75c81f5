/*
 * Reads tags from a QML map: a missing key or inconvertible value keeps the field, and null clears
 * it.
 */
#include "model/record_common.h"

namespace recordvalue {

void readOptionalTags(const QVariantMap &map, const QString &key, std::optional<QStringList> &field)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return;
    if (isAbsent(*it)) {
        field.reset();
        return;
    }
    if (it->canConvert<QStringList>())
        field = it->toStringList();
}

} // namespace recordvalue
