#include "model/bazi.h"

Bazi Bazi::copyWith(const BaziPatch &p) const
{
    BaziFields n = f;
    applyRequired(p.id, n.id);
    p.name.applyTo(n.name);
    applyRequired(p.gender, n.gender);
    p.date.applyTo(n.date);
    applyRequired(p.isLunar, n.isLunar);
    applyRequired(p.isSolar, n.isSolar);
    p.region.applyTo(n.region);
    p.longitude.applyTo(n.longitude);
    p.summary.applyTo(n.summary);
    p.tags.applyTo(n.tags);
    applyRequired(p.createdAt, n.createdAt);
    p.siZhu.applyTo(n.siZhu);
    p.objectId.applyTo(n.objectId);
    p.updatedAt.applyTo(n.updatedAt);
    applyRequired(p.hourUnknown, n.hourUnknown);
    return Bazi(std::move(n));
}

Bazi Bazi::copyWith(const QVariantMap &m) const
{
    BaziFields n = f;
    recordvalue::readFields(m, n);
    return Bazi(std::move(n));
}

Bazi Bazi::fromVariantMap(const QVariantMap &map)
{
    BaziFields fields;
    fields.createdAt = QDateTime::currentDateTimeUtc();
    return Bazi(std::move(fields)).copyWith(map);
}

size_t qHash(const Bazi &record, size_t seed)
{
    return hashFields(record.fields(), seed);
}
