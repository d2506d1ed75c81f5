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

namespace cloudform::detail {

namespace {

QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue();
}

// Every key read must hold the kind of value it names (or be missing/null, where the
// format allows); anything else means the answer is not a record of this kind.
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

} // namespace

QJsonValue toJson(const std::optional<QString> &value, CloudRule)
{
    return textOrNull(value);
}

QJsonValue toJson(const QString &value, CloudRule)
{
    return value;
}

QJsonValue toJson(const std::optional<WallClock> &moment, CloudRule)
{
    return moment && moment->isValid() ? QJsonValue(momentText(*moment)) : QJsonValue();
}

QJsonValue toJson(qint64 value, CloudRule)
{
    return QJsonValue(value);
}

QJsonValue toJson(bool value, CloudRule)
{
    return value;
}

QJsonValue toJson(const std::optional<double> &value, CloudRule)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// Tags travel as one comma-separated text.
QJsonValue toJson(const std::optional<QStringList> &tags, CloudRule rule)
{
    if (!tags)
        return QJsonValue();
    QStringList kept = *tags;
    if (rule == CloudRule::dropEmpty)
        kept.removeAll(QString());
    return kept.join(QLatin1Char(','));
}

QJsonValue toJson(const QList<YaoType> &lines, CloudRule)
{
    return yaoTypeNames(lines).join(QLatin1Char(','));
}

void fromJson(const QJsonObject &data, const char *key, CloudRule rule, std::optional<QString> &field)
{
    std::optional<QString> text = optText(data, key);
    if (rule == CloudRule::emptyIsAbsent && text && text->isEmpty())
        text.reset();
    field = std::move(text);
}

void fromJson(const QJsonObject &data, const char *key, CloudRule, QString &field)
{
    if (std::optional<QString> text = optText(data, key))
        field = std::move(*text);
}

void fromJson(const QJsonObject &data, const char *key, CloudRule, std::optional<WallClock> &field)
{
    const QString text = expect(data, key, QJsonValue::String).toString();
    std::optional<WallClock> moment = momentFrom(text);
    // Taken as "no moment", an unreadable one would overwrite a good local copy.
    if (!text.isEmpty() && !moment)
        throw CloudFormError(std::string("backend record field \"") + key + "\" is not a moment of 0001-2200");
    field = moment;
}

void fromJson(const QJsonObject &data, const char *key, CloudRule, qint64 &field)
{
    field = expect(data, key, QJsonValue::Double).toInteger(field);
}

void fromJson(const QJsonObject &data, const char *key, CloudRule, bool &field)
{
    field = expect(data, key, QJsonValue::Bool).toBool(field);
}

// A number, or what older writers left: a boolean, a number's text; anything else is 0.
void fromJson(const QJsonObject &data, const char *key, CloudRule, std::optional<double> &field)
{
    const QJsonValue value = data.value(QLatin1String(key));
    bool numeric = false;
    if (value.isDouble())
        field = value.toDouble();
    else if (value.isBool())
        field = value.toBool() ? 1.0 : 0.0;
    else if (const double parsed = value.toString().toDouble(&numeric); value.isString() && numeric)
        field = parsed;
    else
        field = 0.0;
}

// "" or nothing gives an empty list; pieces are kept as they are. Under dropEmpty a
// missing list stays absent and empty pieces are dropped.
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, std::optional<QStringList> &field)
{
    const std::optional<QString> text = optText(data, key);
    if (rule == CloudRule::dropEmpty) {
        if (text) {
            QStringList pieces = text->split(QLatin1Char(','));
            pieces.removeAll(QString());
            field = pieces;
        } else {
            field.reset();
        }
        return;
    }
    field = !text || text->isEmpty() ? QStringList() : text->split(QLatin1Char(','));
}

void fromJson(const QJsonObject &data, const char *key, CloudRule, QList<YaoType> &field)
{
    const std::optional<QString> lines = optText(data, key);
    if (!lines || lines->isEmpty())
        return;
    const QStringList names = lines->split(QLatin1Char(','));
    for (const QString &name : names) {
        // Unlike a damaged local row, a backend line list that names no line kind is
        // refused: taking it would overwrite a good local copy with a made-up one.
        if (yaoTypeName(yaoTypeFromName(name)) != name)
            throw CloudFormError("backend record has an unknown line kind: " + name.toStdString());
    }
    field = yaoTypesFromNames(names);
}

Identity identityOf(const QJsonObject &data)
{
    const QJsonValue id = data.value(QLatin1String("id"));
    if (!id.isString() || id.toString().isEmpty())
        throw CloudFormError("backend record has no \"id\"");
    return {id.toString(), instantFrom(data.value(QLatin1String("created")), "created"),
            instantFrom(data.value(QLatin1String("updated")), "updated")};
}

} // namespace cloudform::detail
