#pragma once

#include "model/wall_clock.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// The id of a record that has never been stored: storing it assigns the next free id.
inline constexpr qint64 kAutoId = std::numeric_limits<qint64>::min();

// Marks an optional field to be cleared by a copy (see Change).
struct ClearTag {
    explicit constexpr ClearTag() = default;
};
inline constexpr ClearTag cleared{};

// One field of a copy operation: keep it (default), set it, or clear it. A plain
// std::optional<std::optional<T>> would do the same, but there `{}` and `std::nullopt`
// silently mean "keep" where the writer meant "clear".
template<typename T>
class Change {
public:
    Change() = default;
    Change(ClearTag) : m_kind(Kind::Clear) {}
    template<typename U>
        requires std::constructible_from<T, U &&>
    Change(U &&value) : m_kind(Kind::Set), m_value(std::forward<U>(value))
    {
    }
    Change(std::optional<T> value) // set to a value, or clear with an absent one
        : m_kind(value ? Kind::Set : Kind::Clear), m_value(std::move(value))
    {
    }

    void applyTo(std::optional<T> &field) const
    {
        if (m_kind == Kind::Set)
            field = m_value;
        else if (m_kind == Kind::Clear)
            field.reset();
    }

private:
    enum class Kind { Keep, Set, Clear };
    Kind m_kind = Kind::Keep;
    std::optional<T> m_value;
};

template<typename T>
void applyRequired(const std::optional<T> &change, T &field)
{
    if (change)
        field = *change;
}

namespace recordvalue {

// Optional fields reach QML as `undefined` when absent.
template<typename T>
QVariant toVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

inline bool isAbsent(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// A value from QML as a field type; nullopt when it does not convert. A moment comes as a
// `wallClock` or as its text; a JS Date is refused, since it is an instant that would be
// read in the machine's zone.
template<typename T>
std::optional<T> fromVariant(const QVariant &value)
{
    if constexpr (std::is_same_v<T, WallClock>) {
        if (value.metaType() == QMetaType::fromType<WallClock>()) {
            const WallClock clock = value.value<WallClock>();
            return clock.isValid() ? std::optional(clock) : std::nullopt;
        }
        if (value.typeId() == QMetaType::QString)
            return WallClock::fromText(value.toString());
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, QStringList>) {
        // A QML array arrives as a list of variants, which value<QStringList>() rejects.
        return value.canConvert<QStringList>() ? std::optional(value.toStringList()) : std::nullopt;
    } else {
        return value.canConvert<T>() ? std::optional(value.value<T>()) : std::nullopt;
    }
}

// Sets an optional field from a QML value: undefined/null clears it, anything convertible
// sets it; an inconvertible value keeps the field (bad input from a screen must not wipe
// data). Returns false for that refused value.
template<typename T>
bool assignOptional(std::optional<T> &field, const QVariant &value)
{
    if (isAbsent(value)) {
        field.reset();
        return true;
    }
    std::optional<T> converted = fromVariant<T>(value);
    if (!converted)
        return false;
    field = std::move(converted);
    return true;
}

// Reads one key of a QML change map into an optional field: a missing key keeps the
// field, otherwise as assignOptional.
template<typename T>
void readOptional(const QVariantMap &map, const QString &key, std::optional<T> &field)
{
    const auto it = map.constFind(key);
    if (it != map.constEnd())
        assignOptional(field, *it);
}

template<typename T>
void readRequired(const QVariantMap &map, const QString &key, T &field)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || isAbsent(*it) || !it->canConvert<T>())
        return;
    field = it->value<T>();
}


} // namespace recordvalue

template<typename T>
size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    // An absent value must hash apart from a present default value ("" or 0).
    return value ? qHash(*value, seed ^ 0x9e3779b9U) : seed;
}
