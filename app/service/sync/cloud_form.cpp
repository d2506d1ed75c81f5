#include "service/sync/cloud_form.h"

#include "bazi_hour_unknown.h"

#include <QHash>
#include <QJsonValue>

#include <algorithm>

namespace cloudform {

namespace {

constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr qint64 kMillisPerDay = 86400000;
// 0001-01-01 00:00:00.000Z: the server's "no date" (Go's zero time), which it stores and
// answers as "".
constexpr qint64 kServerZeroMillis = -62135596800000;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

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
    // The server's texts are the proleptic Gregorian calendar with a year 0 (1 BC), where
    // the first moments of year 1 in China lie; QDate has the same calendar with no year 0.
    const int qtYear = year == 0 ? -1 : year;
    if (year < 0 || !QDate::isValid(qtYear, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return std::nullopt;
    const qint64 days = QDate(qtYear, month, day).toJulianDay() - kUnixEpochJulianDay;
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
//
// Written by arithmetic, as the server writes it: Qt writes no year before 1, while the
// first two days of year 1 in China are still year 0 in UTC. The one reading whose instant
// is the server's "no date" (0001-01-03 08:00:00, Julian) goes out a millisecond later,
// which reading it back drops.
QString momentText(const WallClock &reading)
{
    if (!reading.isValid())
        return {};
    qint64 millis = reading.toInstant().toMSecsSinceEpoch();
    if (millis == kServerZeroMillis)
        millis += 1;
    const qint64 days = floorDiv(millis, kMillisPerDay);
    const qint64 inDay = millis - days * kMillisPerDay;
    const QDate date = QDate::fromJulianDay(days + kUnixEpochJulianDay);
    const int year = date.year() < 0 ? date.year() + 1 : date.year(); // 1 BC is year 0
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, date.month(), date.day(),
                             int(inDay / 3600000), int(inDay / 60000 % 60), int(inDay / 1000 % 60), int(inDay % 1000));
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

// What the user calls a field, for the reason a record is left on the backend.
QString labelOf(const char *key)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("date"), QStringLiteral("日期")},        {QStringLiteral("randomDate"), QStringLiteral("随机日期")},
        {QStringLiteral("yaoList"), QStringLiteral("六爻")},     {QStringLiteral("question"), QStringLiteral("问题")},
        {QStringLiteral("name"), QStringLiteral("姓名")},        {QStringLiteral("summary"), QStringLiteral("备注")},
        {QStringLiteral("tags"), QStringLiteral("标签")},        {QStringLiteral("gender"), QStringLiteral("性别")},
        {QStringLiteral("isLunar"), QStringLiteral("农历标记")}, {QStringLiteral("isSolar"), QStringLiteral("真太阳时标记")},
        {QStringLiteral("region"), QStringLiteral("出生地")},    {QStringLiteral("longitude"), QStringLiteral("经度")},
        {QStringLiteral("siZhu"), QStringLiteral("四柱")},       {QStringLiteral("ganZhiDate"), QStringLiteral("干支日期")},
        {QStringLiteral("zhuaGua"), QStringLiteral("主卦")},     {QStringLiteral("bianGua"), QStringLiteral("变卦")},
        {QStringLiteral("hourUnknown"), QStringLiteral("时辰不详标记")},
    };
    const QString name = QString::fromLatin1(key);
    return labels.value(name, name);
}

// A value as the reason quotes it: short, on one line.
QString quoted(const QString &text)
{
    constexpr qsizetype kShown = 24;
    QString shown = text.left(kShown).simplified();
    if (text.size() > kShown)
        shown += QStringLiteral("…");
    return QStringLiteral("“%1”").arg(shown);
}

// Every key read must hold the kind of value it names (or be missing/null, where the
// format allows); anything else means the answer is not a record of this kind.
QJsonValue expect(const QJsonObject &data, const char *key, QJsonValue::Type type)
{
    QJsonValue value = data.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull() || value.type() == type)
        return value;
    throw CloudValueError(QStringLiteral("%1的值类型不对").arg(labelOf(key)));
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
    if (!text.isEmpty() && !moment) {
        if (!parseUtc(text).isValid())
            throw CloudValueError(QStringLiteral("%1%2无法识别").arg(labelOf(key), quoted(text)));
        throw CloudValueError(QStringLiteral("%1不在 0001 至 2200 年之间（%2）").arg(labelOf(key), text));
    }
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
    // Unlike a damaged local row, a backend line list that is not six line kinds is
    // refused: taking it would overwrite a good local copy with a made-up one.
    for (const QString &name : names) {
        if (yaoTypeName(yaoTypeFromName(name)) != name)
            throw CloudValueError(QStringLiteral("%1含无法识别的爻%2").arg(labelOf(key), quoted(name)));
    }
    if (names.size() != 6)
        throw CloudValueError(QStringLiteral("%1应为六条，这里有 %2 条").arg(labelOf(key)).arg(names.size()));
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

void fillAbsent(const QJsonObject &data, BaziFields &fields)
{
    if (!data.contains(QLatin1String("hourUnknown")) && fields.siZhu && fields.siZhu->endsWith(hourUnknownWord()))
        fields.hourUnknown = true;
}

} // namespace cloudform::detail
