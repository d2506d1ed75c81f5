#pragma once

#include "model/record_kind.h"

#include <QString>

// The sync's names for the record kinds (model/record_kind.h), kept so its code reads as
// before. A kind's name is also the name of its backend collection.
using SyncDataType = RecordKind;

inline constexpr const auto &kAllSyncDataTypes = kAllRecordKinds;

// "liuyao", "bazi", "qimen".
inline QString syncDataTypeName(SyncDataType type)
{
    return recordKindName(type);
}
// The form used in log lines: "SyncDataType.qimen".
inline QString syncDataTypeText(SyncDataType type)
{
    return recordKindLogText(type);
}

// The kind of a record type.
template<typename Record>
struct SyncKindOf {
    static constexpr SyncDataType type = RecordKindOf<Record>::kind;
};

// The backend collection of a record type.
template<typename Record>
QString collectionOf()
{
    return recordKindName(RecordKindOf<Record>::kind);
}
