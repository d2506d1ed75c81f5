#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "model/setting.h"
#include "providers/sqlite_statement.h"

#include <QStringList>

// How each record type maps onto its table: the column list (the record's fields other
// than `id`, by their field names) and the row codec. Reading applies the defaults for
// cells a foreign or older writer left empty.
template<typename Record>
struct RecordTable;

template<>
struct RecordTable<Bazi> {
    static constexpr const char *name = "Bazi";
    static const QStringList &columns();
    static void bind(SqlStatement &s, const Bazi &record); // parameters 2..N+1
    static Bazi read(const SqlStatement &s);               // column 0 is id
};

template<>
struct RecordTable<Qimen> {
    static constexpr const char *name = "Qimen";
    static const QStringList &columns();
    static void bind(SqlStatement &s, const Qimen &record);
    static Qimen read(const SqlStatement &s);
};

template<>
struct RecordTable<Liuyao> {
    static constexpr const char *name = "Liuyao";
    static const QStringList &columns();
    static void bind(SqlStatement &s, const Liuyao &record);
    static Liuyao read(const SqlStatement &s);
};

template<>
struct RecordTable<Setting> {
    static constexpr const char *name = "Setting";
    static const QStringList &columns();
    static void bind(SqlStatement &s, const Setting &record);
    static Setting read(const SqlStatement &s);
};

// The schema of version 1, run once in the transaction that creates a store.
extern const char *const kSchemaV1;
