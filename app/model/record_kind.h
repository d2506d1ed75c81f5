#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"

#include <array>

// The kinds of chart record, in the order the sync reconciles them and the filters list
// them. Everything that varies by kind is looked up from the kind.
enum class RecordKind { liuyao, bazi, qimen };

inline constexpr std::array<RecordKind, 3> kAllRecordKinds{RecordKind::liuyao, RecordKind::bazi,
                                                           RecordKind::qimen};

// The kind of a record type.
template<typename Record>
struct RecordKindOf;
template<>
struct RecordKindOf<Liuyao> {
    static constexpr RecordKind kind = RecordKind::liuyao;
};
template<>
struct RecordKindOf<Bazi> {
    static constexpr RecordKind kind = RecordKind::bazi;
};
template<>
struct RecordKindOf<Qimen> {
    static constexpr RecordKind kind = RecordKind::qimen;
};
