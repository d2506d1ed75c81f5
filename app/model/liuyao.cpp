#include "model/liuyao.h"

Liuyao Liuyao::copyWith(std::optional<QString> objectId, std::optional<QDateTime> updatedAt) const
{
    // QList copies share storage until written, so the copy's lists are already its own.
    LiuyaoFields copy = *d;
    copy.objectId = std::move(objectId);
    copy.updatedAt = std::move(updatedAt);
    return Liuyao(std::move(copy));
}

Liuyao Liuyao::cloudCopy(const QVariant &objectId, const QVariant &updatedAt) const
{
    Liuyao copy = copyWith(std::nullopt, std::nullopt);
    copy.setObjectIdVariant(objectId);
    copy.setUpdatedAtVariant(updatedAt);
    return copy;
}

Liuyao Liuyao::fromVariantMap(const QVariantMap &m)
{
    using namespace recordvalue;
    LiuyaoFields f;
    f.createdAt = QDateTime::currentDateTimeUtc();
    readRequired(m, QStringLiteral("id"), f.id);
    readOptional(m, QStringLiteral("date"), f.date);
    readOptional(m, QStringLiteral("ganZhiDate"), f.ganZhiDate);
    readRequired(m, QStringLiteral("question"), f.question);
    readRequired(m, QStringLiteral("zhuaGua"), f.zhuaGua);
    readOptional(m, QStringLiteral("bianGua"), f.bianGua);
    readOptional(m, QStringLiteral("summary"), f.summary);
    if (const auto it = m.constFind(QStringLiteral("yaoList")); it != m.constEnd())
        f.yaoList = yaoTypesFromNames(it->toStringList());
    readOptional(m, QStringLiteral("tags"), f.tags);
    readRequired(m, QStringLiteral("createdAt"), f.createdAt);
    readOptional(m, QStringLiteral("objectId"), f.objectId);
    readOptional(m, QStringLiteral("updatedAt"), f.updatedAt);
    return Liuyao(std::move(f));
}

void Liuyao::setDateVariant(const QVariant &v) const { recordvalue::assignOptional(d->date, v); }
void Liuyao::setGanZhiDateVariant(const QVariant &v) const { recordvalue::assignOptional(d->ganZhiDate, v); }
void Liuyao::setBianGuaVariant(const QVariant &v) const { recordvalue::assignOptional(d->bianGua, v); }
void Liuyao::setSummaryVariant(const QVariant &v) const { recordvalue::assignOptional(d->summary, v); }
void Liuyao::setObjectIdVariant(const QVariant &v) const { recordvalue::assignOptional(d->objectId, v); }
void Liuyao::setUpdatedAtVariant(const QVariant &v) const { recordvalue::assignOptional(d->updatedAt, v); }

void Liuyao::setTagsVariant(const QVariant &v) const
{
    if (recordvalue::isAbsent(v))
        d->tags.reset();
    else if (v.canConvert<QStringList>())
        d->tags = v.toStringList();
}
