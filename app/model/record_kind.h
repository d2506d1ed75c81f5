#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

// The kinds of chart record, in the order the sync reconciles them and the filters list
// them. Everything that varies by kind is looked up from the kind: its row in
// kRecordKindInfo below, its record type (RecordKindOf, AllRecordTypes) and the field list
// of that type (model/record_fields.h). QML names a kind RecordKind.Bazi (QML reads an
// enum value by name only when it starts with a capital). The values are stored nowhere,
// but QML and the filters' order rely on them.
namespace RecordKinds {
Q_NAMESPACE
enum class RecordKind { Liuyao = 0, Bazi = 1, Qimen = 2 };
Q_ENUM_NS(RecordKind)
} // namespace RecordKinds
using RecordKinds::RecordKind;

// What the rest of the app calls a kind.
struct RecordKindInfo {
    RecordKind kind;
    const char *name;       // "liuyao": the backend collection, the import's and the log's name
    const char *table;      // "Liuyao": the store table (its search index is `<table>_search`)
    const char *label;      // "六爻": the kind in messages (UTF-8)
};

inline constexpr std::array<RecordKindInfo, 3> kRecordKindInfo{{
    {RecordKind::Liuyao, "liuyao", "Liuyao", "六爻"},
    {RecordKind::Bazi, "bazi", "Bazi", "八字"},
    {RecordKind::Qimen, "qimen", "Qimen", "奇门"},
}};

inline constexpr std::array<RecordKind, kRecordKindInfo.size()> kAllRecordKinds = [] {
    std::array<RecordKind, kRecordKindInfo.size()> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        kinds[i] = kRecordKindInfo[i].kind;
    return kinds;
}();

// The row of a kind; kinds index the table by their value.
constexpr const RecordKindInfo &recordKindInfo(RecordKind kind)
{
    return kRecordKindInfo[std::size_t(kind)];
}
static_assert([] {
    for (std::size_t i = 0; i < kRecordKindInfo.size(); ++i)
        if (std::size_t(kRecordKindInfo[i].kind) != i)
            return false;
    return true;
}(), "kRecordKindInfo lists the kinds in the order of their values");

// "liuyao", "bazi", "qimen": the backend collection and the kind's name in imports.
QString recordKindName(RecordKind kind);
// "六爻", "八字", "奇门".
QString recordKindLabel(RecordKind kind);
// The form log lines use: "SyncDataType.qimen".
QString recordKindLogText(RecordKind kind);
// The kind of a name; nullopt for any other text.
std::optional<RecordKind> recordKindFromName(QStringView name);
// The kind of a number QML passed; nullopt outside the kinds.
std::optional<RecordKind> recordKindFromInt(int value);

// The record types by name, in kind order, for the few places C++ needs them written out
// (explicit template instantiations and specialisations); everything else uses
// AllRecordTypes.
#define TESSORY_FOR_EACH_RECORD_TYPE(X) X(Liuyao) X(Bazi) X(Qimen)

namespace recordkind_detail {
template<typename List>
struct DropFirst;
template<typename First, typename... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
    using type = std::tuple<Rest...>;
};
} // namespace recordkind_detail

// The record types, in kind order, and the kind of each.
#define TESSORY_RECORD_TYPE_ENTRY(Record) , Record
using AllRecordTypes =
    recordkind_detail::DropFirst<std::tuple<void TESSORY_FOR_EACH_RECORD_TYPE(TESSORY_RECORD_TYPE_ENTRY)>>::type;
#undef TESSORY_RECORD_TYPE_ENTRY

template<typename Record>
struct RecordKindOf;
template<>
struct RecordKindOf<Liuyao> {
    static constexpr RecordKind kind = RecordKind::Liuyao;
};
template<>
struct RecordKindOf<Bazi> {
    static constexpr RecordKind kind = RecordKind::Bazi;
};
template<>
struct RecordKindOf<Qimen> {
    static constexpr RecordKind kind = RecordKind::Qimen;
};

// A record of any kind, for interfaces that take every kind (std::visit gives the type).
using AnyRecord = decltype([]<typename... Record>(std::tuple<Record...> *) {
    return std::variant<Record...>{};
}(static_cast<AllRecordTypes *>(nullptr)));

static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
    return ((std::size_t(RecordKindOf<std::tuple_element_t<I, AllRecordTypes>>::kind) == I) && ...);
}(std::make_index_sequence<std::tuple_size_v<AllRecordTypes>>{}), "AllRecordTypes lists the types in kind order");

// A chart record type (a Setting or a pending mark is not one).
template<typename Record>
concept ChartRecord = requires { RecordKindOf<Record>::kind; };

// Calls `f(std::type_identity<Record>{})` for every record type, in kind order.
template<typename F>
void forEachRecordType(F &&f)
{
    [&]<typename... Record>(std::tuple<Record...> *) {
        (f(std::type_identity<Record>{}), ...);
    }(static_cast<AllRecordTypes *>(nullptr));
}

// Calls `f(std::type_identity<Record>{})` with the record type of `kind` and returns what
// it returns: the one place a kind becomes a type.
template<typename F>
decltype(auto) withRecordType(RecordKind kind, F &&f)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>) -> decltype(auto) {
        using Result = decltype(f(std::type_identity<std::tuple_element_t<0, AllRecordTypes>>{}));
        if constexpr (std::is_void_v<Result>) {
            ((RecordKindOf<std::tuple_element_t<I, AllRecordTypes>>::kind == kind
                  ? (f(std::type_identity<std::tuple_element_t<I, AllRecordTypes>>{}), true)
                  : false)
             || ...);
        } else {
            std::optional<Result> result;
            ((RecordKindOf<std::tuple_element_t<I, AllRecordTypes>>::kind == kind
                  ? (result.emplace(f(std::type_identity<std::tuple_element_t<I, AllRecordTypes>>{})), true)
                  : false)
             || ...);
            return Result(std::move(*result)); // by value: `result` dies here
        }
    }(std::make_index_sequence<std::tuple_size_v<AllRecordTypes>>{});
}

// A record of any kind, for interfaces that take every kind (std::visit gives the type).
using AnyRecord = decltype([]<typename... Record>(std::tuple<Record...> *) {
    return std::variant<Record...>{};
}(static_cast<AllRecordTypes *>(nullptr)));

static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
    return ((RecordKindOf<std::tuple_element_t<I, AllRecordTypes>>::kind == kRecordKindInfo[I].kind) && ...);
}(std::make_index_sequence<std::tuple_size_v<AllRecordTypes>>{}), "AllRecordTypes follows the kinds' order");
