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
struct RecordTable;

template<>
struct RecordTable<Bazi> {
    using Fields = BaziFields;
    static const TableDescription<Fields> &description();
    static const Fields &fieldsOf(const Bazi &record) { return record.fields(); }
    static Bazi make(Fields fields) { return Bazi(std::move(fields)); }
};

template<>
struct RecordTable<Qimen> {
    using Fields = QimenFields;
    static const TableDescription<Fields> &description();
    static const Fields &fieldsOf(const Qimen &record) { return record.fields(); }
    static Qimen make(Fields fields) { return Qimen(std::move(fields)); }
};

template<>
struct RecordTable<Liuyao> {
    using Fields = LiuyaoFields;
    static const TableDescription<Fields> &description();
    static const Fields &fieldsOf(const Liuyao &record) { return record.fields(); }
    static Liuyao make(Fields fields) { return Liuyao(std::move(fields)); }
};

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
