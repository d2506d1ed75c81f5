#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"

#include <QString>

#include <array>

// The record kinds the sync knows, in the order it reconciles them. A kind's name is
// also the name of its backend collection.
enum class SyncDataType { liuyao, bazi, qimen };

inline constexpr std::array<SyncDataType, 3> kAllSyncDataTypes{SyncDataType::liuyao, SyncDataType::bazi,
                                                               SyncDataType::qimen};

// "liuyao", "bazi", "qimen".
QString syncDataTypeName(SyncDataType type);
// The form used in log lines: "SyncDataType.qimen".
QString syncDataTypeText(SyncDataType type);

// The kind of a record type.
template<typename Record>
struct SyncKindOf;
template<>
struct SyncKindOf<Liuyao> {
    static constexpr SyncDataType type = SyncDataType::liuyao;
};
template<>
struct SyncKindOf<Bazi> {
    static constexpr SyncDataType type = SyncDataType::bazi;
};
template<>
struct SyncKindOf<Qimen> {
    static constexpr SyncDataType type = SyncDataType::qimen;
};

// The backend collection of a record type.
template<typename Record>
QString collectionOf()
{
    return syncDataTypeName(SyncKindOf<Record>::type);
}
