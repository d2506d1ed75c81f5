#pragma once

#include "model/cloud_pending.h"
#include "model/record_kind.h"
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
#define TESSORY_RECORD_TABLE_DECLARE(Record)                                                                           \
    template<>                                                                                                         \
    const TableDescription<Record##Fields> &RecordTable<Record>::description();
TESSORY_FOR_EACH_RECORD_TYPE(TESSORY_RECORD_TABLE_DECLARE)
#undef TESSORY_RECORD_TABLE_DECLARE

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
