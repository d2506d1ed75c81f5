/*
 * Defines the QiMen record as a value that owns its fields, with no setters, so a change means
 * making another record through copyWith. C++ callers describe the change with a QimenPatch, while
 * QML passes a map that is read by walking FieldList<QimenFields>. That same list drives the hash,
 * and equality compares the fields directly.
 */
#pragma once

#include "model/record_fields.h"


// The fields of a QiMen chart record, in declaration order.
struct QimenFields {
    // Keeps kAutoId until a stored id is given, which marks the record as never stored.
    qint64 id = kAutoId;
    std::optional<WallClock> date;       // moment of casting
    std::optional<WallClock> randomDate; // the drawn moment the chart was cast for instead
    std::optional<QString> question;
    std::optional<QString> summary;
    std::optional<QStringList> tags;
    QDateTime createdAt;
    std::optional<QString> objectId;
    std::optional<QDateTime> updatedAt;

    // Compares id and the backend fields too, so a record and its copy with a new objectId are
    // unequal.
    bool operator==(const QimenFields &) const = default;
};

template<>
struct FieldList<QimenFields> {
    using F = QimenFields;
    // The names must match the Q_PROPERTY names, since QML change maps are looked up by them. The
    // three backend fields are read but not sent, and id has no cloud key at all.
    static constexpr std::tuple fields{
        localField("id", &F::id),
        cloudField("date", &F::date),
        cloudField("randomDate", &F::randomDate),
        cloudField("question", &F::question),
        cloudField("summary", &F::summary),
        cloudField("tags", &F::tags),
        backendField("createdAt", &F::createdAt, "created", CloudRule::backendCreated),
        backendField("objectId", &F::objectId, "id", CloudRule::backendId),
        backendField("updatedAt", &F::updatedAt, "updated", CloudRule::backendUpdated),
    };
};

// A default-constructed patch changes nothing. For question, "" sets a present empty text, while
// `cleared` makes it absent. A field added to QimenFields needs a member here and a line in
// copyWith(const QimenPatch &), because neither walks the field list.
struct QimenPatch {
    std::optional<qint64> id;
    Change<WallClock> date;
    Change<WallClock> randomDate;
    Change<QString> question;
    Change<QString> summary;
    Change<QStringList> tags;
    std::optional<QDateTime> createdAt;
    Change<QString> objectId;
    Change<QDateTime> updatedAt;
};

// A QiMen chart record: an immutable value; QML conventions as for `bazi`.
class Qimen {
    Q_GADGET
    Q_PROPERTY(qint64 id READ id)
    Q_PROPERTY(QVariant date READ dateVariant)
    Q_PROPERTY(QVariant randomDate READ randomDateVariant)
    Q_PROPERTY(QVariant question READ questionVariant)
    Q_PROPERTY(QVariant summary READ summaryVariant)
    Q_PROPERTY(QVariant tags READ tagsVariant)
    Q_PROPERTY(QDateTime createdAt READ createdAt)
    Q_PROPERTY(QVariant objectId READ objectIdVariant)
    Q_PROPERTY(QVariant updatedAt READ updatedAtVariant)

public:
    // Leaves createdAt invalid; fromVariantMap fills in the current time.
    Qimen() = default;
    explicit Qimen(QimenFields fields) : f(std::move(fields)) {}

    const QimenFields &fields() const { return f; }

    qint64 id() const { return f.id; }
    const std::optional<WallClock> &date() const { return f.date; }
    const std::optional<WallClock> &randomDate() const { return f.randomDate; }
    const std::optional<QString> &question() const { return f.question; }
    const std::optional<QString> &summary() const { return f.summary; }
    const std::optional<QStringList> &tags() const { return f.tags; }
    const QDateTime &createdAt() const { return f.createdAt; }
    const std::optional<QString> &objectId() const { return f.objectId; }
    const std::optional<QDateTime> &updatedAt() const { return f.updatedAt; }

    Qimen copyWith(const QimenPatch &patch) const;
    // Null clears an optional field, but for id or createdAt it keeps the old value.
    Q_INVOKABLE Qimen copyWith(const QVariantMap &changes) const;
    static Qimen fromVariantMap(const QVariantMap &map);

    bool operator==(const Qimen &other) const { return f == other.f; }

private:
    QVariant dateVariant() const { return recordvalue::toVariant(f.date); }
    QVariant randomDateVariant() const { return recordvalue::toVariant(f.randomDate); }
    QVariant questionVariant() const { return recordvalue::toVariant(f.question); }
    QVariant summaryVariant() const { return recordvalue::toVariant(f.summary); }
    QVariant tagsVariant() const { return recordvalue::toVariant(f.tags); }
    QVariant objectIdVariant() const { return recordvalue::toVariant(f.objectId); }
    QVariant updatedAtVariant() const { return recordvalue::toVariant(f.updatedAt); }

    QimenFields f;
};

// Equal records hash equally because the hash reads only fields that operator== also compares.
size_t qHash(const Qimen &record, size_t seed = 0);
