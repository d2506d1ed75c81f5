/*
 * Builds changed QiMen records by copying the fields, altering the copy and wrapping it, so the
 * source record stays as it was.
 */
#include "model/qimen.h"

Qimen Qimen::copyWith(const QimenPatch &p) const
{
    QimenFields n = f;
    // id and createdAt cannot be cleared: an absent change keeps the old value.
    applyRequired(p.id, n.id);
    p.date.applyTo(n.date);
    p.randomDate.applyTo(n.randomDate);
    p.question.applyTo(n.question);
    p.summary.applyTo(n.summary);
    p.tags.applyTo(n.tags);
    applyRequired(p.createdAt, n.createdAt);
    p.objectId.applyTo(n.objectId);
    p.updatedAt.applyTo(n.updatedAt);
    return Qimen(std::move(n));
}

Qimen Qimen::copyWith(const QVariantMap &m) const
{
    QimenFields n = f;
    recordvalue::readFields(m, n);
    return Qimen(std::move(n));
}

Qimen Qimen::fromVariantMap(const QVariantMap &map)
{
    QimenFields fields;
    // Must precede copyWith, which keeps this time unless the map holds a usable createdAt.
    fields.createdAt = QDateTime::currentDateTimeUtc();
    return Qimen(std::move(fields)).copyWith(map);
}

size_t qHash(const Qimen &record, size_t seed)
{
    return hashFields(record.fields(), seed);
}
