/*
 * Builds the table descriptions from which the schema text is made, one constant object for each
 * record type. currentSchemaSql visits the record types, joins what each description generates,
 * and adds the two bookkeeping tables by hand. Since a description also feeds the statements and
 * the row codec, an edit to a column list here reaches all of them.
 */
#include "store/record_tables.h"

#include "model/record_kind.h"

// The list indexes (createdAt first) also cover the list's filter, sort and search
// fields, so the list's query reads the index alone. The search fields, in the order the
// search tries them, also make each kind's trigram index (TableDescription::searchSql).

template<>
const TableDescription<BaziFields> &RecordTable<Bazi>::description()
{
    using F = BaziFields;
    // Built on the first call, which C++ makes thread-safe for local statics; later calls return
    // the same object, so callers may keep the reference.
    static const TableDescription<F> d{
        recordKindInfo(RecordKind::Bazi).table,
        recordColumns<F>(),
        {{QStringLiteral("name")}, {QStringLiteral("date")}, {QStringLiteral("tags")},
         {QStringLiteral("createdAt, date, siZhu, name, tags")}, {QStringLiteral("siZhu")},
         {QStringLiteral("objectId")}},
        {{QStringLiteral("siZhu")}, {QStringLiteral("tags"), true}, {QStringLiteral("name")}}};
    return d;
}

template<>
const TableDescription<LiuyaoFields> &RecordTable<Liuyao>::description()
{
    using F = LiuyaoFields;
    // zhuaGua and bianGua are searched, so the createdAt index carries them too; a search field
    // missing from it would send the list's query back to the table rows.
    static const TableDescription<F> d{
        recordKindInfo(RecordKind::Liuyao).table,
        recordColumns<F>(),
        {{QStringLiteral("date")}, {QStringLiteral("question")}, {QStringLiteral("zhuaGua")},
         {QStringLiteral("bianGua")}, {QStringLiteral("tags")},
         {QStringLiteral("createdAt, date, zhuaGua, bianGua, question, tags")}, {QStringLiteral("objectId")}},
        {{QStringLiteral("zhuaGua")}, {QStringLiteral("bianGua")}, {QStringLiteral("question")},
         {QStringLiteral("tags"), true}}};
    return d;
}

template<>
const TableDescription<QimenFields> &RecordTable<Qimen>::description()
{
    using F = QimenFields;
    static const TableDescription<F> d{
        recordKindInfo(RecordKind::Qimen).table,
        recordColumns<F>(),
        {{QStringLiteral("date")}, {QStringLiteral("createdAt, date, question, tags")}, {QStringLiteral("question")},
         {QStringLiteral("tags")}, {QStringLiteral("objectId")}},
        {{QStringLiteral("question")}, {QStringLiteral("tags"), true}}};
    return d;
}

// No template<> here: Setting has its own specialisation of the whole class, while the kinds above
// specialise one member of the general template.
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

// SQLite treats NULLs in a unique index as distinct, so two deletes of one kind can wait together,
// while a second row for the same kind and recordId 7 is refused.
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
    // Two strings let one pass collect both parts while the result keeps every table ahead of the
    // search indexes.
    QString tables;
    QString searchIndexes;
    forEachRecordType([&]<typename Record>(std::type_identity<Record>) {
        tables += RecordTable<Record>::description().createSql();
        searchIndexes += RecordTable<Record>::description().searchSql();
    });
    // These two are outside forEachRecordType and have no search index; another table of this sort
    // must be added here by hand.
    return tables + RecordTable<Setting>::description().createSql()
        + RecordTable<CloudPending>::description().createSql() + searchIndexes;
}
