#pragma once

#include "model/record_fields.h"
#include "yao_type.h"


#include <memory>

// The fields of a LiuYao divination record, in declaration order.
struct LiuyaoFields {
    qint64 id = kAutoId;
    std::optional<WallClock> date;       // moment of casting; absent for a pairs-only entry
    std::optional<QString> ganZhiDate;   // "月柱-日柱", used when date is absent
    QString question;
    QString zhuaGua;                     // main hexagram name
    std::optional<QString> bianGua;      // changed hexagram name; absent when no line moves
    std::optional<QString> summary;
    QList<YaoType> yaoList;              // six lines, top line first
    std::optional<QStringList> tags;
    QDateTime createdAt;
    std::optional<QString> objectId;
    std::optional<QDateTime> updatedAt;
};

template<>
struct FieldList<LiuyaoFields> {
    using F = LiuyaoFields;
    static constexpr std::tuple fields{
        localField("id", &F::id),
        cloudField("date", &F::date),
        cloudField("ganZhiDate", &F::ganZhiDate),
        cloudField("question", &F::question),
        cloudField("zhuaGua", &F::zhuaGua),
        cloudField("bianGua", &F::bianGua),
        cloudField("summary", &F::summary),
        cloudField("yaoList", &F::yaoList),
        // Unlike the other kinds, a LiuYao record's empty tags never reach the backend.
        cloudField("tags", &F::tags, CloudRule::dropEmpty),
        backendField("createdAt", &F::createdAt, "created", CloudRule::backendCreated),
        backendField("objectId", &F::objectId, "id", CloudRule::backendId),
        backendField("updatedAt", &F::updatedAt, "updated", CloudRule::backendUpdated),
    };
};

// A LiuYao record: a mutable object with identity. Copies of a `Liuyao` handle refer to
// the same record, so a change through one (a screen editing the notes, the list setting
// the stored id) is seen through all; there is deliberately no value equality.
// `copyWith(objectId, updatedAt)` makes a separate record.
//
// QML: properties are writable; optional ones read `undefined` when absent and are
// cleared by writing null/undefined. `yaoList` reads and writes line names.
class Liuyao {
    Q_GADGET
    Q_PROPERTY(qint64 id READ id WRITE setId)
    Q_PROPERTY(QVariant date READ dateVariant WRITE setDateVariant)
    Q_PROPERTY(QVariant ganZhiDate READ ganZhiDateVariant WRITE setGanZhiDateVariant)
    Q_PROPERTY(QString question READ question WRITE setQuestion)
    Q_PROPERTY(QString zhuaGua READ zhuaGua WRITE setZhuaGua)
    Q_PROPERTY(QVariant bianGua READ bianGuaVariant WRITE setBianGuaVariant)
    Q_PROPERTY(QVariant summary READ summaryVariant WRITE setSummaryVariant)
    Q_PROPERTY(QStringList yaoList READ yaoListNames WRITE setYaoListNames)
    Q_PROPERTY(QVariant tags READ tagsVariant WRITE setTagsVariant)
    Q_PROPERTY(QDateTime createdAt READ createdAt WRITE setCreatedAt)
    Q_PROPERTY(QVariant objectId READ objectIdVariant WRITE setObjectIdVariant)
    Q_PROPERTY(QVariant updatedAt READ updatedAtVariant WRITE setUpdatedAtVariant)

public:
    Liuyao() : d(std::make_shared<LiuyaoFields>()) {}
    explicit Liuyao(LiuyaoFields fields) : d(std::make_shared<LiuyaoFields>(std::move(fields))) {}

    // The record's state; changing it changes the record for every handle.
    LiuyaoFields &fields() const { return *d; }

    qint64 id() const { return d->id; }
    const QString &question() const { return d->question; }
    const QString &zhuaGua() const { return d->zhuaGua; }
    const QDateTime &createdAt() const { return d->createdAt; }

    void setId(qint64 id) const { d->id = id; }
    void setQuestion(const QString &text) const { d->question = text; }
    void setZhuaGua(const QString &text) const { d->zhuaGua = text; }
    void setCreatedAt(const QDateTime &moment) const { d->createdAt = moment; }

    // A separate record with every field of this one but the two given; its lists are
    // its own.
    Liuyao copyWith(std::optional<QString> objectId, std::optional<QDateTime> updatedAt) const;
    // A separate record with the fields named in `changes` (by their QML names) replaced.
    Q_INVOKABLE Liuyao copyWith(const QVariantMap &changes) const;
    // The same for QML (null/undefined for an absent value); a separate name because a
    // QString argument would convert to either parameter type.
    Q_INVOKABLE Liuyao cloudCopy(const QVariant &objectId, const QVariant &updatedAt) const;

    // A new record from a plain QML object; a missing createdAt becomes the current moment.
    static Liuyao fromVariantMap(const QVariantMap &map);

    bool isSameRecord(const Liuyao &other) const { return d == other.d; }

private:
    QVariant dateVariant() const { return recordvalue::toVariant(d->date); }
    QVariant ganZhiDateVariant() const { return recordvalue::toVariant(d->ganZhiDate); }
    QVariant bianGuaVariant() const { return recordvalue::toVariant(d->bianGua); }
    QVariant summaryVariant() const { return recordvalue::toVariant(d->summary); }
    QStringList yaoListNames() const { return yaoTypeNames(d->yaoList); }
    QVariant tagsVariant() const { return recordvalue::toVariant(d->tags); }
    QVariant objectIdVariant() const { return recordvalue::toVariant(d->objectId); }
    QVariant updatedAtVariant() const { return recordvalue::toVariant(d->updatedAt); }

    void setDateVariant(const QVariant &v) const;
    void setGanZhiDateVariant(const QVariant &v) const;
    void setBianGuaVariant(const QVariant &v) const;
    void setSummaryVariant(const QVariant &v) const;
    void setYaoListNames(const QStringList &names) const { d->yaoList = yaoTypesFromNames(names); }
    void setTagsVariant(const QVariant &v) const;
    void setObjectIdVariant(const QVariant &v) const;
    void setUpdatedAtVariant(const QVariant &v) const;

    std::shared_ptr<LiuyaoFields> d;
};
