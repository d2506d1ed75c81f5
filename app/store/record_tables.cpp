#include "store/record_tables.h"

namespace {

// Only a file we did not write can lack a creation time; the epoch keeps it sortable.
const std::optional<QDateTime> kEpoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

} // namespace

// The list indexes (createdAt first) also cover the list's filter, sort and search
// fields, so the list's query reads the index alone. The search fields, in the order the
// search tries them, also make each kind's trigram index (TableDescription::searchSql).

const TableDescription<BaziFields> &RecordTable<Bazi>::description()
{
    using F = BaziFields;
    static const TableDescription<F> d{
        "Bazi",
        {column("name", &F::name), column("gender", &F::gender), column("date", &F::date),
         column("isLunar", &F::isLunar), column("isSolar", &F::isSolar), column("region", &F::region),
         column("longitude", &F::longitude), column("summary", &F::summary), column("tags", &F::tags),
         column("createdAt", &F::createdAt, kEpoch), column("siZhu", &F::siZhu), column("objectId", &F::objectId),
         column("updatedAt", &F::updatedAt)},
        {{QStringLiteral("name")}, {QStringLiteral("date")}, {QStringLiteral("tags")},
         {QStringLiteral("createdAt, date, siZhu, name, tags")}, {QStringLiteral("siZhu")},
         {QStringLiteral("objectId")}},
        {{QStringLiteral("siZhu")}, {QStringLiteral("tags"), true}, {QStringLiteral("name")}}};
    return d;
}

const TableDescription<LiuyaoFields> &RecordTable<Liuyao>::description()
{
    using F = LiuyaoFields;
    static const TableDescription<F> d{
        "Liuyao",
        {column("date", &F::date), column("ganZhiDate", &F::ganZhiDate), column("question", &F::question),
         column("zhuaGua", &F::zhuaGua), column("bianGua", &F::bianGua), column("summary", &F::summary),
         column("yaoList", &F::yaoList), column("tags", &F::tags), column("createdAt", &F::createdAt, kEpoch),
         column("objectId", &F::objectId), column("updatedAt", &F::updatedAt)},
        {{QStringLiteral("date")}, {QStringLiteral("question")}, {QStringLiteral("zhuaGua")},
         {QStringLiteral("bianGua")}, {QStringLiteral("tags")},
         {QStringLiteral("createdAt, date, zhuaGua, bianGua, question, tags")}, {QStringLiteral("objectId")}},
        {{QStringLiteral("zhuaGua")}, {QStringLiteral("bianGua")}, {QStringLiteral("question")},
         {QStringLiteral("tags"), true}}};
    return d;
}

const TableDescription<QimenFields> &RecordTable<Qimen>::description()
{
    using F = QimenFields;
    static const TableDescription<F> d{
        "Qimen",
        {column("date", &F::date), column("randomDate", &F::randomDate), column("question", &F::question),
         column("summary", &F::summary), column("tags", &F::tags), column("createdAt", &F::createdAt, kEpoch),
         column("objectId", &F::objectId), column("updatedAt", &F::updatedAt)},
        {{QStringLiteral("date")}, {QStringLiteral("createdAt, date, question, tags")}, {QStringLiteral("question")},
         {QStringLiteral("tags")}, {QStringLiteral("objectId")}},
        {{QStringLiteral("question")}, {QStringLiteral("tags"), true}}};
    return d;
}

const TableDescription<Setting> &RecordTable<Setting>::description()
{
    using F = Setting;
    static const TableDescription<F> d{
        "Setting",
        {requiredColumn("key", &F::key), column("stringValue", &F::stringValue), column("intValue", &F::intValue),
         column("boolValue", &F::boolValue)},
        {{QStringLiteral("key"), true}}};
    return d;
}

const TableDescription<CloudPending> &RecordTable<CloudPending>::description()
{
    using F = CloudPending;
    // A record has at most one pending change (NULL recordIds, the deletes, never clash).
    static const TableDescription<F> d{
        "CloudPending",
        {requiredColumn("kind", &F::kind), column("recordId", &F::recordId), requiredColumn("objectId", &F::objectId),
         requiredColumn("userId", &F::userId)},
        {{QStringLiteral("kind, recordId"), true}, {QStringLiteral("objectId")}}};
    return d;
}

QString currentSchemaSql()
{
    return RecordTable<Bazi>::description().createSql() + RecordTable<Liuyao>::description().createSql()
        + RecordTable<Qimen>::description().createSql() + RecordTable<Setting>::description().createSql()
        + RecordTable<CloudPending>::description().createSql() + RecordTable<Bazi>::description().searchSql()
        + RecordTable<Liuyao>::description().searchSql() + RecordTable<Qimen>::description().searchSql();
}
