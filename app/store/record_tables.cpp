#include "providers/record_tables.h"

namespace {

QDateTime createdAtOrEpoch(const SqlStatement &s, int column)
{
    // Only a file we did not write can lack it; the start of the epoch keeps it sortable.
    return s.optDateTime(column).value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
}

} // namespace

const char *const kSchemaV1 = R"sql(
CREATE TABLE Bazi(
    id INTEGER PRIMARY KEY, name TEXT, gender INTEGER, date INTEGER, isLunar INTEGER,
    isSolar INTEGER, region TEXT, longitude REAL, summary TEXT, tags TEXT, createdAt INTEGER,
    siZhu TEXT, objectId TEXT, updatedAt INTEGER);
CREATE INDEX Bazi_name ON Bazi(name);
CREATE INDEX Bazi_date ON Bazi(date);
CREATE INDEX Bazi_tags ON Bazi(tags);
-- Ordered by createdAt, and covering the sort and search fields of the list, so the
-- list's filter, sort and search read this index alone.
CREATE INDEX Bazi_createdAt ON Bazi(createdAt, date, siZhu, name, tags);
CREATE INDEX Bazi_siZhu ON Bazi(siZhu);
CREATE INDEX Bazi_objectId ON Bazi(objectId);

CREATE TABLE Liuyao(
    id INTEGER PRIMARY KEY, date INTEGER, ganZhiDate TEXT, question TEXT, zhuaGua TEXT,
    bianGua TEXT, summary TEXT, yaoList TEXT, tags TEXT, createdAt INTEGER, objectId TEXT,
    updatedAt INTEGER);
CREATE INDEX Liuyao_date ON Liuyao(date);
CREATE INDEX Liuyao_question ON Liuyao(question);
CREATE INDEX Liuyao_zhuaGua ON Liuyao(zhuaGua);
CREATE INDEX Liuyao_bianGua ON Liuyao(bianGua);
CREATE INDEX Liuyao_tags ON Liuyao(tags);
CREATE INDEX Liuyao_createdAt ON Liuyao(createdAt, date, zhuaGua, bianGua, question, tags);
CREATE INDEX Liuyao_objectId ON Liuyao(objectId);

CREATE TABLE Qimen(
    id INTEGER PRIMARY KEY, date INTEGER, randomDate INTEGER, question TEXT, summary TEXT,
    tags TEXT, createdAt INTEGER, objectId TEXT, updatedAt INTEGER);
CREATE INDEX Qimen_date ON Qimen(date);
CREATE INDEX Qimen_createdAt ON Qimen(createdAt, date, question, tags);
CREATE INDEX Qimen_question ON Qimen(question);
CREATE INDEX Qimen_tags ON Qimen(tags);
CREATE INDEX Qimen_objectId ON Qimen(objectId);

CREATE TABLE Setting(
    id INTEGER PRIMARY KEY, key TEXT NOT NULL, stringValue TEXT, intValue INTEGER, boolValue INTEGER);
CREATE UNIQUE INDEX Setting_key ON Setting(key);
)sql";

const QStringList &RecordTable<Bazi>::columns()
{
    static const QStringList list{QStringLiteral("name"), QStringLiteral("gender"), QStringLiteral("date"), QStringLiteral("isLunar"), QStringLiteral("isSolar"),
                                  QStringLiteral("region"), QStringLiteral("longitude"), QStringLiteral("summary"), QStringLiteral("tags"), QStringLiteral("createdAt"),
                                  QStringLiteral("siZhu"), QStringLiteral("objectId"), QStringLiteral("updatedAt")};
    return list;
}

void RecordTable<Bazi>::bind(SqlStatement &s, const Bazi &r)
{
    const BaziFields &f = r.fields();
    s.bind(2, f.name);
    s.bind(3, f.gender);
    s.bind(4, f.date);
    s.bind(5, f.isLunar);
    s.bind(6, f.isSolar);
    s.bind(7, f.region);
    s.bind(8, f.longitude);
    s.bind(9, f.summary);
    s.bind(10, f.tags);
    s.bind(11, f.createdAt);
    s.bind(12, f.siZhu);
    s.bind(13, f.objectId);
    s.bind(14, f.updatedAt);
}

Bazi RecordTable<Bazi>::read(const SqlStatement &s)
{
    BaziFields f;
    f.id = s.int64(0);
    f.name = s.optText(1);
    f.gender = s.optInt64(2).value_or(1);
    f.date = s.optDateTime(3);
    f.isLunar = s.optBool(4).value_or(false);
    f.isSolar = s.optBool(5).value_or(false);
    f.region = s.optText(6);
    f.longitude = s.optDouble(7);
    f.summary = s.optText(8);
    f.tags = s.optTextList(9);
    f.createdAt = createdAtOrEpoch(s, 10);
    f.siZhu = s.optText(11);
    f.objectId = s.optText(12);
    f.updatedAt = s.optDateTime(13);
    return Bazi(std::move(f));
}

const QStringList &RecordTable<Qimen>::columns()
{
    static const QStringList list{QStringLiteral("date"),      QStringLiteral("randomDate"), QStringLiteral("question"),
                                  QStringLiteral("summary"),   QStringLiteral("tags"),       QStringLiteral("createdAt"),
                                  QStringLiteral("objectId"),  QStringLiteral("updatedAt")};
    return list;
}

void RecordTable<Qimen>::bind(SqlStatement &s, const Qimen &r)
{
    const QimenFields &f = r.fields();
    s.bind(2, f.date);
    s.bind(3, f.randomDate);
    s.bind(4, f.question);
    s.bind(5, f.summary);
    s.bind(6, f.tags);
    s.bind(7, f.createdAt);
    s.bind(8, f.objectId);
    s.bind(9, f.updatedAt);
}

Qimen RecordTable<Qimen>::read(const SqlStatement &s)
{
    QimenFields f;
    f.id = s.int64(0);
    f.date = s.optDateTime(1);
    f.randomDate = s.optDateTime(2);
    f.question = s.optText(3);
    f.summary = s.optText(4);
    f.tags = s.optTextList(5);
    f.createdAt = createdAtOrEpoch(s, 6);
    f.objectId = s.optText(7);
    f.updatedAt = s.optDateTime(8);
    return Qimen(std::move(f));
}

const QStringList &RecordTable<Liuyao>::columns()
{
    static const QStringList list{QStringLiteral("date"),    QStringLiteral("ganZhiDate"), QStringLiteral("question"),  QStringLiteral("zhuaGua"),
                                  QStringLiteral("bianGua"), QStringLiteral("summary"),    QStringLiteral("yaoList"),   QStringLiteral("tags"),
                                  QStringLiteral("createdAt"), QStringLiteral("objectId"), QStringLiteral("updatedAt")};
    return list;
}

void RecordTable<Liuyao>::bind(SqlStatement &s, const Liuyao &r)
{
    const LiuyaoFields &f = r.fields();
    s.bind(2, f.date);
    s.bind(3, f.ganZhiDate);
    s.bind(4, f.question);
    s.bind(5, f.zhuaGua);
    s.bind(6, f.bianGua);
    s.bind(7, f.summary);
    s.bind(8, yaoTypeNames(f.yaoList));
    s.bind(9, f.tags);
    s.bind(10, f.createdAt);
    s.bind(11, f.objectId);
    s.bind(12, f.updatedAt);
}

Liuyao RecordTable<Liuyao>::read(const SqlStatement &s)
{
    LiuyaoFields f;
    f.id = s.int64(0);
    f.date = s.optDateTime(1);
    f.ganZhiDate = s.optText(2);
    f.question = s.text(3);
    f.zhuaGua = s.text(4);
    f.bianGua = s.optText(5);
    f.summary = s.optText(6);
    f.yaoList = yaoTypesFromNames(s.optTextList(7).value_or(QStringList()));
    f.tags = s.optTextList(8);
    f.createdAt = createdAtOrEpoch(s, 9);
    f.objectId = s.optText(10);
    f.updatedAt = s.optDateTime(11);
    return Liuyao(std::move(f));
}

const QStringList &RecordTable<Setting>::columns()
{
    static const QStringList list{QStringLiteral("key"), QStringLiteral("stringValue"), QStringLiteral("intValue"), QStringLiteral("boolValue")};
    return list;
}

void RecordTable<Setting>::bind(SqlStatement &s, const Setting &r)
{
    s.bind(2, r.key);
    s.bind(3, r.stringValue);
    s.bind(4, r.intValue);
    s.bind(5, r.boolValue);
}

Setting RecordTable<Setting>::read(const SqlStatement &s)
{
    Setting r;
    r.id = s.int64(0);
    r.key = s.text(1);
    r.stringValue = s.optText(2);
    r.intValue = s.optInt64(3);
    r.boolValue = s.optBool(4);
    return r;
}
