#pragma once

#include "model/record_common.h"
#include "yao_type.h"

#include <tuple>
#include <type_traits>

// Each record kind's fields are described once, as FieldList<Fields>::fields: a tuple of
// the field's name (its key in QML, its store column, its import header where a sheet has
// one), the member, and where the backend keeps it. Copying from QML, hashing, the store's
// columns (app/store/record_tables.cpp) and the cloud form (app/service/sync/cloud_form.h)
// walk that tuple, so a field added there is carried everywhere.

// How a field travels to and from the backend.
enum class CloudRule {
    local,          // never leaves the machine (the local id)
    backendId,      // the backend's own record id, "id": read, never sent
    backendCreated, // the backend's creation time, "created": read, never sent
    backendUpdated, // the backend's change time, "updated": read, never sent
    send,           // sent and read under its key
    emptyIsAbsent,  // as send, but "" reads as absent
    dropEmpty,      // a list whose empty pieces are dropped both ways; a missing list stays absent
};

template<typename Fields, typename T>
struct FieldInfo {
    using Type = T;
    const char *name;
    T Fields::*member;
    const char *cloudKey; // nullptr for a local field
    CloudRule cloud;

    constexpr bool isSent() const
    {
        return cloud == CloudRule::send || cloud == CloudRule::emptyIsAbsent || cloud == CloudRule::dropEmpty;
    }
};

// A field that never leaves the machine.
template<typename Fields, typename T>
constexpr FieldInfo<Fields, T> localField(const char *name, T Fields::*member)
{
    return {name, member, nullptr, CloudRule::local};
}
// A field the backend keeps under the same name.
template<typename Fields, typename T>
constexpr FieldInfo<Fields, T> cloudField(const char *name, T Fields::*member, CloudRule rule = CloudRule::send)
{
    return {name, member, name, rule};
}
// A field the backend keeps as a record property of its own ("id", "created", "updated").
template<typename Fields, typename T>
constexpr FieldInfo<Fields, T> backendField(const char *name, T Fields::*member, const char *key, CloudRule rule)
{
    return {name, member, key, rule};
}

// Specialised next to each Fields struct: `static constexpr auto fields = std::tuple{...}`
// in declaration order.
template<typename Fields>
struct FieldList;

// Calls f(field) for every field description of `Fields`, in order.
template<typename Fields, typename F>
constexpr void forEachField(F &&f)
{
    std::apply([&](const auto &...field) { (f(field), ...); }, FieldList<Fields>::fields);
}

template<typename T>
inline constexpr bool kIsOptionalField = false;
template<typename T>
inline constexpr bool kIsOptionalField<std::optional<T>> = true;

namespace recordvalue {

// Line names from QML; anything else clears the lines.
inline void readRequired(const QVariantMap &map, const QString &key, QList<YaoType> &field)
{
    if (const auto it = map.constFind(key); it != map.constEnd())
        field = yaoTypesFromNames(it->toStringList());
}

// Every key of `map` that names a field changes that field, as readOptional and
// readRequired say; other keys are ignored.
template<typename Fields>
void readFields(const QVariantMap &map, Fields &fields)
{
    forEachField<Fields>([&](const auto &field) {
        auto &value = fields.*field.member;
        const QString key = QString::fromLatin1(field.name);
        if constexpr (kIsOptionalField<std::remove_cvref_t<decltype(value)>>)
            readOptional(map, key, value);
        else
            readRequired(map, key, value);
    });
}

} // namespace recordvalue

// A hash over every field, for records with value equality.
template<typename Fields>
size_t hashFields(const Fields &fields, size_t seed)
{
    forEachField<Fields>([&](const auto &field) {
        const auto &value = fields.*field.member;
        if constexpr (kIsOptionalField<std::remove_cvref_t<decltype(value)>>)
            seed = hashOptional(value, seed);
        else
            seed = qHashMulti(seed, value);
    });
    return seed;
}
