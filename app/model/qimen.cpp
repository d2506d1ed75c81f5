#include "model/qimen.h"

Qimen Qimen::copyWith(const QimenPatch &p) const
{
    QimenFields n = f;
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
    using namespace recordvalue;
    QimenFields n = f;
    readRequired(m, QStringLiteral("id"), n.id);
    readOptional(m, QStringLiteral("date"), n.date);
    readOptional(m, QStringLiteral("randomDate"), n.randomDate);
    readOptional(m, QStringLiteral("question"), n.question);
    readOptional(m, QStringLiteral("summary"), n.summary);
    readOptional(m, QStringLiteral("tags"), n.tags);
    readRequired(m, QStringLiteral("createdAt"), n.createdAt);
    readOptional(m, QStringLiteral("objectId"), n.objectId);
    readOptional(m, QStringLiteral("updatedAt"), n.updatedAt);
    return Qimen(std::move(n));
}

Qimen Qimen::fromVariantMap(const QVariantMap &map)
{
    QimenFields fields;
    fields.createdAt = QDateTime::currentDateTimeUtc();
    return Qimen(std::move(fields)).copyWith(map);
}

size_t qHash(const Qimen &record, size_t seed)
{
    const QimenFields &f = record.fields();
    seed = qHashMulti(seed, f.id, f.createdAt);
    seed = hashOptional(f.date, seed);
    seed = hashOptional(f.randomDate, seed);
    seed = hashOptional(f.question, seed);
    seed = hashOptional(f.summary, seed);
    seed = hashOptional(f.tags, seed);
    seed = hashOptional(f.objectId, seed);
    return hashOptional(f.updatedAt, seed);
}
