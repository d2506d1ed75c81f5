/*
 * Turns a record kind into its plain name, then prefixes that for logs; a value matching no case
 * gives an empty name.
 */
#include "service/sync/sync_data_type.h"

QString syncDataTypeName(SyncDataType type)
{
    switch (type) {
    case SyncDataType::liuyao:
        return QStringLiteral("liuyao");
    case SyncDataType::bazi:
        return QStringLiteral("bazi");
    case SyncDataType::qimen:
        return QStringLiteral("qimen");
    }
    return {};
}

QString syncDataTypeText(SyncDataType type)
{
    return QStringLiteral("SyncDataType.") + syncDataTypeName(type);
}
