#pragma once

#include "model/bazi.h"
#include "model/cloud_pending.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "model/setting.h"
#include "store/table_description.h"

// The one description of each record kind's table (record_tables.cpp), and how a record
// and its fields turn into each other. Adding a field to a kind means one line in its
// description; the statements, the schema and the row codec follow from it.
template<typename Record>
struct RecordTable {
    using Fields = std::remove_cvref_t<decltype(std::declval<const Record &>().fields())>;
    // Defined for each kind in record_tables.cpp.
    static const TableDescription<Fields> &description();
    static const Fields &fieldsOf(const Record &record) { return record.fields(); }
    static Record make(Fields fields) { return Record(std::move(fields)); }
};
template<>
const TableDescription<LiuyaoFields> &RecordTable<Liuyao>::description();
template<>
const TableDescription<BaziFields> &RecordTable<Bazi>::description();
template<>
const TableDescription<QimenFields> &RecordTable<Qimen>::description();

template<>
struct RecordTable<Setting> {
    using Fields = Setting;
    static const TableDescription<Fields> &description();
    static const Fields &fieldsOf(const Setting &record) { return record; }
    static Setting make(Fields fields) { return fields; }
};

template<>
struct RecordTable<CloudPending> {
    using Fields = CloudPending;
    static const TableDescription<Fields> &description();
    static const Fields &fieldsOf(const CloudPending &record) { return record; }
    static CloudPending make(Fields fields) { return fields; }
};

// The table name of a kind.
template<typename Record>
const char *tableName()
{
    return RecordTable<Record>::description().name;
}

// The whole schema of the current version: every kind's table and indexes.
QString currentSchemaSql();
