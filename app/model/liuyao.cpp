/*
 * Implements a LiuYao record whose handles share one heap-allocated state. The copying functions
 * fill a fresh LiuyaoFields and wrap it in a new handle, whereas the const setters write through
 * the shared pointer, so every handle to that record sees the change.
 */
#include "model/liuyao.h"

Liuyao Liuyao::copyWith(std::optional<QString> objectId, std::optional<QDateTime> updatedAt) const
{
    // QList copies share storage until written, so the copy's lists are already its own.
    LiuyaoFields copy = *d;
    // An absent argument clears the field here; it does not mean keep.
    copy.objectId = std::move(objectId);
    copy.updatedAt = std::move(updatedAt);
    return Liuyao(std::move(copy));
}

Liuyao Liuyao::cloudCopy(const QVariant &objectId, const QVariant &updatedAt) const
{
    // Both fields start absent, so a value that does not convert leaves its field absent instead
    // of keeping this record's.
    Liuyao copy = copyWith(std::nullopt, std::nullopt);
    copy.setObjectIdVariant(objectId);
    copy.setUpdatedAtVariant(updatedAt);
    return copy;
}

Liuyao Liuyao::fromVariantMap(const QVariantMap &m)
{
    LiuyaoFields f;
    // Set before the map is read, so a valid createdAt in the map wins and a null one keeps this
    // moment.
    f.createdAt = QDateTime::currentDateTimeUtc();
    recordvalue::readFields(m, f);
    return Liuyao(std::move(f));
}

Liuyao Liuyao::copyWith(const QVariantMap &changes) const
{
    LiuyaoFields n = *d;
    recordvalue::readFields(changes, n);
    return Liuyao(std::move(n));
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
