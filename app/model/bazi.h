#pragma once

#include "model/record_fields.h"

#include <QObject>

// A chart's gender, stored and sent as these numbers. Any other stored number reads as
// female, as the calculators read it.
namespace Genders {
Q_NAMESPACE
enum class Gender { Female = 0, Male = 1 };
Q_ENUM_NS(Gender)
} // namespace Genders
using Genders::Gender;

constexpr Gender genderOf(qint64 stored)
{
    return stored == qint64(Gender::Male) ? Gender::Male : Gender::Female;
}

// The fields of a four-pillar chart record, in declaration order. Absent optional
// fields are std::nullopt.
struct BaziFields {
    qint64 id = kAutoId;
    std::optional<QString> name;
    qint64 gender = qint64(Gender::Male); // a Gender: 1 male ("男"), 0 female ("女")
    std::optional<WallClock> date; // birth moment on the clock (the Gregorian reading also for a lunar entry)
    bool isLunar = false;
    bool isSolar = false;
    std::optional<QString> region;
    std::optional<double> longitude; // degrees
    std::optional<QString> summary;
    std::optional<QStringList> tags;
    QDateTime createdAt;
    std::optional<QString> siZhu; // "年柱 月柱 日柱 时柱"
    std::optional<QString> objectId;
    std::optional<QDateTime> updatedAt;

    // The birth hour is not known: the chart has three pillars, `date` holds the civil
    // date at 00:00 and siZhu reads "癸卯 乙丑 己卯 时辰不详".
    bool hourUnknown = false;

    bool operator==(const BaziFields &) const = default;
};

template<>
struct FieldList<BaziFields> {
    using F = BaziFields;
    static constexpr std::tuple fields{
        localField("id", &F::id),
        cloudField("name", &F::name),
        cloudField("gender", &F::gender),
        cloudField("date", &F::date),
        cloudField("isLunar", &F::isLunar),
        cloudField("isSolar", &F::isSolar),
        cloudField("region", &F::region, CloudRule::emptyIsAbsent),
        cloudField("longitude", &F::longitude),
        cloudField("summary", &F::summary),
        cloudField("tags", &F::tags),
        backendField("createdAt", &F::createdAt, "created", CloudRule::backendCreated),
        cloudField("siZhu", &F::siZhu),
        backendField("objectId", &F::objectId, "id", CloudRule::backendId),
        backendField("updatedAt", &F::updatedAt, "updated", CloudRule::backendUpdated),
        cloudField("hourUnknown", &F::hourUnknown),
    };
};

// Selects the fields a copy changes; fields left default are kept.
struct BaziPatch {
    std::optional<qint64> id;
    Change<QString> name;
    std::optional<qint64> gender;
    Change<WallClock> date;
    std::optional<bool> isLunar;
    std::optional<bool> isSolar;
    Change<QString> region;
    Change<double> longitude;
    Change<QString> summary;
    Change<QStringList> tags;
    std::optional<QDateTime> createdAt;
    Change<QString> siZhu;
    Change<QString> objectId;
    Change<QDateTime> updatedAt;
    std::optional<bool> hourUnknown;
};

// A BaZi chart record: an immutable value. In QML every optional field reads as
// `undefined` when absent; `copyWith({...})` makes a changed copy (a key given as
// null or undefined clears that field).
class Bazi {
    Q_GADGET
    Q_PROPERTY(qint64 id READ id)
    Q_PROPERTY(QVariant name READ nameVariant)
    Q_PROPERTY(qint64 gender READ gender)
    Q_PROPERTY(QVariant date READ dateVariant)
    Q_PROPERTY(bool isLunar READ isLunar)
    Q_PROPERTY(bool isSolar READ isSolar)
    Q_PROPERTY(QVariant region READ regionVariant)
    Q_PROPERTY(QVariant longitude READ longitudeVariant)
    Q_PROPERTY(QVariant summary READ summaryVariant)
    Q_PROPERTY(QVariant tags READ tagsVariant)
    Q_PROPERTY(QDateTime createdAt READ createdAt)
    Q_PROPERTY(QVariant siZhu READ siZhuVariant)
    Q_PROPERTY(QVariant objectId READ objectIdVariant)
    Q_PROPERTY(QVariant updatedAt READ updatedAtVariant)
    Q_PROPERTY(bool hourUnknown READ hourUnknown)

public:
    Bazi() = default;
    explicit Bazi(BaziFields fields) : f(std::move(fields)) {}

    const BaziFields &fields() const { return f; }

    qint64 id() const { return f.id; }
    const std::optional<QString> &name() const { return f.name; }
    qint64 gender() const { return f.gender; }
    const std::optional<WallClock> &date() const { return f.date; }
    bool isLunar() const { return f.isLunar; }
    bool isSolar() const { return f.isSolar; }
    const std::optional<QString> &region() const { return f.region; }
    std::optional<double> longitude() const { return f.longitude; }
    const std::optional<QString> &summary() const { return f.summary; }
    const std::optional<QStringList> &tags() const { return f.tags; }
    const QDateTime &createdAt() const { return f.createdAt; }
    const std::optional<QString> &siZhu() const { return f.siZhu; }
    const std::optional<QString> &objectId() const { return f.objectId; }
    const std::optional<QDateTime> &updatedAt() const { return f.updatedAt; }
    bool hourUnknown() const { return f.hourUnknown; }

    Bazi copyWith(const BaziPatch &patch) const;
    // QML form of copyWith: keys are field names.
    Q_INVOKABLE Bazi copyWith(const QVariantMap &changes) const;
    // A record from a plain QML object; a missing createdAt becomes the current moment.
    static Bazi fromVariantMap(const QVariantMap &map);

    bool operator==(const Bazi &other) const { return f == other.f; }

private:
    QVariant nameVariant() const { return recordvalue::toVariant(f.name); }
    QVariant dateVariant() const { return recordvalue::toVariant(f.date); }
    QVariant regionVariant() const { return recordvalue::toVariant(f.region); }
    QVariant longitudeVariant() const { return recordvalue::toVariant(f.longitude); }
    QVariant summaryVariant() const { return recordvalue::toVariant(f.summary); }
    QVariant tagsVariant() const { return recordvalue::toVariant(f.tags); }
    QVariant siZhuVariant() const { return recordvalue::toVariant(f.siZhu); }
    QVariant objectIdVariant() const { return recordvalue::toVariant(f.objectId); }
    QVariant updatedAtVariant() const { return recordvalue::toVariant(f.updatedAt); }

    BaziFields f;
};

size_t qHash(const Bazi &record, size_t seed = 0);
