#include "service/sync/cloud_form.h"

#include <QJsonValue>

#include <algorithm>

namespace cloudform {

namespace {

int digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// What the server writes, "2024-05-01 04:30:00.123Z" (or with "T", or without the
// milliseconds), read by arithmetic: this runs three times for each downloaded record,
// and Qt's general reader costs more than the rest of the record. Nullopt for any other
// shape, which then goes to Qt's reader.
std::optional<qint64> serverMillis(QStringView text)
{
    if ((text.size() != 24 && text.size() != 20) || text.back() != u'Z' || text[4] != u'-' || text[7] != u'-'
        || (text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    int millis = 0;
    if (text.size() == 24 && (text[19] != u'.' || (millis = digits(text, 20, 3)) < 0))
        return std::nullopt;
    // QDate is the proleptic Gregorian calendar, as the server's texts are; no year 0.
    if (year < 1 || !QDate::isValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return std::nullopt;
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    const qint64 days = QDate(year, month, day).toJulianDay() - kUnixEpochJulianDay;
    return ((days * 24 + hour) * 60 + minute) * 60000 + second * 1000 + millis;
}

// In UTC. A text without a zone is taken as UTC (the server's own zone), never as the
// machine's.
QDateTime parseUtc(const QString &text)
{
    if (const std::optional<qint64> millis = serverMillis(text))
        return QDateTime::fromMSecsSinceEpoch(*millis, Qt::UTC);
    const qsizetype zone = std::max(text.lastIndexOf(QLatin1Char('+')), text.lastIndexOf(QLatin1Char('-')));
    const bool hasZone = text.size() <= 10 || text.endsWith(QLatin1Char('Z')) || zone > 10;
    const QString zoned = hasZone ? text : text + QLatin1Char('Z');
    QDateTime parsed = QDateTime::fromString(zoned, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(zoned, Qt::ISODate);
    return parsed.isValid() ? parsed.toUTC() : QDateTime();
}
} // namespace

// The one place that turns a reading into the backend's text and back: through the
// fixed offset UTC+08:00 (WallClock), never through the machine's zone.
QString momentText(const WallClock &reading)
{
    return reading.toInstant().toString(Qt::ISODateWithMs);
}

std::optional<WallClock> momentFrom(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime instant = parseUtc(text);
    if (!instant.isValid())
        return std::nullopt;
    const WallClock reading = WallClock::fromInstant(instant);
    if (!reading.isValid())
        return std::nullopt;
    return reading;
}

QDateTime instantFrom(const QJsonValue &value, const char *key)
{
    const QDateTime instant = parseUtc(value.toString());
    if (!instant.isValid())
        throw CloudFormError(std::string("backend record has no valid \"") + key + "\"");
    return instant;
}

} // namespace cloudform

namespace {

using cloudform::instantFrom;
using cloudform::momentFrom;
using cloudform::momentText;

QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue();
}

QJsonValue momentOrNull(const std::optional<WallClock> &moment)
{
    return moment && moment->isValid() ? QJsonValue(momentText(*moment)) : QJsonValue();
}

QJsonValue tagsOrNull(const std::optional<QStringList> &tags)
{
    return tags ? QJsonValue(tags->join(QLatin1Char(','))) : QJsonValue();
}

// Every key read below must hold the kind of value it names (or be missing/null, where
// the format allows); anything else means the answer is not a record of this kind.
QJsonValue expect(const QJsonObject &data, const char *key, QJsonValue::Type type)
{
    QJsonValue value = data.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull() || value.type() == type)
        return value;
    throw CloudFormError(std::string("backend record field \"") + key + "\" has the wrong type");
}

std::optional<QString> optText(const QJsonObject &data, const char *key)
{
    const QJsonValue value = expect(data, key, QJsonValue::String);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<WallClock> optMoment(const QJsonObject &data, const char *key)
{
    const QString text = expect(data, key, QJsonValue::String).toString();
    std::optional<WallClock> moment = momentFrom(text);
    // Taken as "no moment", an unreadable one would overwrite a good local copy.
    if (!text.isEmpty() && !moment)
        throw CloudFormError(std::string("backend record field \"") + key + "\" is not a moment of 0001-2200");
    return moment;
}

// "" or nothing gives an empty list; pieces are kept as they are.
QStringList tagList(const QJsonObject &data)
{
    const std::optional<QString> text = optText(data, "tags");
    if (!text || text->isEmpty())
        return {};
    return text->split(QLatin1Char(','));
}

struct Identity {
    QString objectId;
    QDateTime created;
    QDateTime updated;
};

Identity identityOf(const QJsonObject &data)
{
    const QJsonValue id = data.value(QLatin1String("id"));
    if (!id.isString() || id.toString().isEmpty())
        throw CloudFormError("backend record has no \"id\"");
    return {id.toString(), instantFrom(data.value(QLatin1String("created")), "created"),
            instantFrom(data.value(QLatin1String("updated")), "updated")};
}

} // namespace

QJsonObject toCloud(const Qimen &record)
{
    return {{QStringLiteral("date"), momentOrNull(record.date())},
            {QStringLiteral("randomDate"), momentOrNull(record.randomDate())},
            {QStringLiteral("question"), textOrNull(record.question())},
            {QStringLiteral("summary"), textOrNull(record.summary())},
            {QStringLiteral("tags"), tagsOrNull(record.tags())}};
}

QJsonObject toCloud(const Bazi &record)
{
    const BaziFields &f = record.fields();
    return {{QStringLiteral("name"), textOrNull(f.name)},
            {QStringLiteral("gender"), QJsonValue(f.gender)},
            {QStringLiteral("date"), momentOrNull(f.date)},
            {QStringLiteral("isLunar"), f.isLunar},
            {QStringLiteral("isSolar"), f.isSolar},
            {QStringLiteral("region"), textOrNull(f.region)},
            {QStringLiteral("longitude"), f.longitude ? QJsonValue(*f.longitude) : QJsonValue()},
            {QStringLiteral("summary"), textOrNull(f.summary)},
            {QStringLiteral("tags"), tagsOrNull(f.tags)},
            {QStringLiteral("siZhu"), textOrNull(f.siZhu)}};
}

QJsonObject toCloud(const Liuyao &record)
{
    const LiuyaoFields &f = record.fields();
    QJsonValue tags;
    if (f.tags) {
        QStringList kept = *f.tags;
        kept.removeAll(QString());
        tags = kept.join(QLatin1Char(','));
    }
    return {{QStringLiteral("date"), momentOrNull(f.date)},
            {QStringLiteral("ganZhiDate"), textOrNull(f.ganZhiDate)},
            {QStringLiteral("question"), f.question},
            {QStringLiteral("zhuaGua"), f.zhuaGua},
            {QStringLiteral("bianGua"), textOrNull(f.bianGua)},
            {QStringLiteral("summary"), textOrNull(f.summary)},
            {QStringLiteral("yaoList"), yaoTypeNames(f.yaoList).join(QLatin1Char(','))},
            {QStringLiteral("tags"), tags}};
}

Qimen qimenFromCloud(const QJsonObject &data)
{
    const Identity identity = identityOf(data);
    QimenFields f;
    f.date = optMoment(data, "date");
    f.randomDate = optMoment(data, "randomDate");
    f.question = optText(data, "question");
    f.summary = optText(data, "summary");
    f.tags = tagList(data);
    f.createdAt = identity.created;
    f.objectId = identity.objectId;
    f.updatedAt = identity.updated;
    return Qimen(std::move(f));
}

Bazi baziFromCloud(const QJsonObject &data)
{
    const Identity identity = identityOf(data);
    BaziFields f;
    f.name = optText(data, "name");
    f.gender = expect(data, "gender", QJsonValue::Double).toInteger(1);
    f.date = optMoment(data, "date");
    f.isLunar = expect(data, "isLunar", QJsonValue::Bool).toBool();
    f.isSolar = expect(data, "isSolar", QJsonValue::Bool).toBool();
    const std::optional<QString> region = optText(data, "region");
    if (region && !region->isEmpty())
        f.region = region;
    const QJsonValue longitude = data.value(QLatin1String("longitude"));
    bool numeric = false;
    if (longitude.isDouble())
        f.longitude = longitude.toDouble();
    else if (longitude.isBool())
        f.longitude = longitude.toBool() ? 1.0 : 0.0;
    else if (const double parsed = longitude.toString().toDouble(&numeric); longitude.isString() && numeric)
        f.longitude = parsed;
    else
        f.longitude = 0.0;
    f.summary = optText(data, "summary");
    f.tags = tagList(data);
    f.siZhu = optText(data, "siZhu");
    f.createdAt = identity.created;
    f.objectId = identity.objectId;
    f.updatedAt = identity.updated;
    return Bazi(std::move(f));
}

Liuyao liuyaoFromCloud(const QJsonObject &data)
{
    const Identity identity = identityOf(data);
    LiuyaoFields f;
    f.date = optMoment(data, "date");
    f.ganZhiDate = optText(data, "ganZhiDate");
    f.question = optText(data, "question").value_or(QString());
    f.zhuaGua = optText(data, "zhuaGua").value_or(QString());
    f.bianGua = optText(data, "bianGua");
    f.summary = optText(data, "summary");
    const std::optional<QString> lines = optText(data, "yaoList");
    if (lines && !lines->isEmpty()) {
        const QStringList names = lines->split(QLatin1Char(','));
        for (const QString &name : names) {
            // Unlike a damaged local row, a backend line list that names no line kind is
            // refused: taking it would overwrite a good local copy with a made-up one.
            if (yaoTypeName(yaoTypeFromName(name)) != name)
                throw CloudFormError("backend record has an unknown line kind: " + name.toStdString());
        }
        f.yaoList = yaoTypesFromNames(names);
    }
    const std::optional<QString> tags = optText(data, "tags");
    if (tags) {
        QStringList pieces = tags->split(QLatin1Char(','));
        pieces.removeAll(QString());
        f.tags = pieces;
    }
    f.createdAt = identity.created;
    f.objectId = identity.objectId;
    f.updatedAt = identity.updated;
    return Liuyao(std::move(f));
}
