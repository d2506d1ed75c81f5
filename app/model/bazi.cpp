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
    return Bazi(std::move(n));
}

Bazi Bazi::copyWith(const QVariantMap &m) const
{
    using namespace recordvalue;
    BaziFields n = f;
    readRequired(m, QStringLiteral("id"), n.id);
    readOptional(m, QStringLiteral("name"), n.name);
    readRequired(m, QStringLiteral("gender"), n.gender);
    readOptional(m, QStringLiteral("date"), n.date);
    readRequired(m, QStringLiteral("isLunar"), n.isLunar);
    readRequired(m, QStringLiteral("isSolar"), n.isSolar);
    readOptional(m, QStringLiteral("region"), n.region);
    readOptional(m, QStringLiteral("longitude"), n.longitude);
    readOptional(m, QStringLiteral("summary"), n.summary);
    readOptional(m, QStringLiteral("tags"), n.tags);
    readRequired(m, QStringLiteral("createdAt"), n.createdAt);
    readOptional(m, QStringLiteral("siZhu"), n.siZhu);
    readOptional(m, QStringLiteral("objectId"), n.objectId);
    readOptional(m, QStringLiteral("updatedAt"), n.updatedAt);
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
    const BaziFields &f = record.fields();
    seed = qHashMulti(seed, f.id, f.gender, f.isLunar, f.isSolar, f.createdAt);
    seed = hashOptional(f.name, seed);
    seed = hashOptional(f.date, seed);
    seed = hashOptional(f.region, seed);
    seed = hashOptional(f.longitude, seed);
    seed = hashOptional(f.summary, seed);
    seed = hashOptional(f.tags, seed);
    seed = hashOptional(f.siZhu, seed);
    seed = hashOptional(f.objectId, seed);
    return hashOptional(f.updatedAt, seed);
}
