#pragma once

#include "model/record_kind.h"
#include "model/wall_clock.h"

#include <QJsonObject>

#include <stdexcept>

// A backend record that cannot be read as a record of its kind.
class CloudFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A backend record with its id and times whose value of one field the app cannot take (a
// moment outside 0001–2200, a line list that is not six lines, a text where a number
// belongs): the sync leaves such a record where it is. `reason` says why, in Chinese.
class CloudValueError : public CloudFormError {
public:
    explicit CloudValueError(const QString &reason) : CloudFormError(reason.toStdString()), m_reason(reason) {}
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

namespace cloudform {
// A record moment is a wall-clock reading in China Standard Time; the backend keeps it as
// that reading at UTC+08:00, written in UTC ("2024-05-01T04:30:00.000Z" for 12:30).
QString momentText(const WallClock &reading);
// The reading back from a backend date text; empty for "", an unreadable text or one
// outside 0001–2200.
std::optional<WallClock> momentFrom(const QString &text);
// A backend timestamp ("created", "updated") as an instant in UTC; throws when unreadable.
QDateTime instantFrom(const QJsonValue &value, const char *key);
} // namespace cloudform

// How each type of field looks in the backend's JSON (cloud_form.cpp); the rule is the
// field's CloudRule.
namespace cloudform::detail {
QJsonValue toJson(const std::optional<QString> &value, CloudRule rule);
QJsonValue toJson(const QString &value, CloudRule rule);
QJsonValue toJson(const std::optional<WallClock> &value, CloudRule rule);
QJsonValue toJson(qint64 value, CloudRule rule);
QJsonValue toJson(bool value, CloudRule rule);
QJsonValue toJson(const std::optional<double> &value, CloudRule rule);
QJsonValue toJson(const std::optional<QStringList> &value, CloudRule rule);
QJsonValue toJson(const QList<YaoType> &value, CloudRule rule);

// Each reads `key` into `field`, whose value on entry is a fresh record's; throws
// CloudValueError when the key holds a value of the wrong kind or one the app cannot take.
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, std::optional<QString> &field);
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, QString &field);
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, std::optional<WallClock> &field);
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, qint64 &field);
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, bool &field);
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, std::optional<double> &field);
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, std::optional<QStringList> &field);
void fromJson(const QJsonObject &data, const char *key, CloudRule rule, QList<YaoType> &field);

// What a kind makes of a field an older server does not have (its answer lacks the key):
// nothing, by default.
template<typename Fields>
void fillAbsent(const QJsonObject &, Fields &)
{
}
// A server without "hourUnknown" drops the flag, but the siZhu it keeps still ends in
// "时辰不详": the flag is read from there.
void fillAbsent(const QJsonObject &data, BaziFields &fields);

// The backend's own keys of a record.
struct Identity {
    QString objectId;
    QDateTime created;
    QDateTime updated;
};
Identity identityOf(const QJsonObject &data);
} // namespace cloudform::detail

// The JSON object written to the backend for a record: every field its kind's field list
// sends (model/record_fields.h). The local id, createdAt, objectId and updatedAt are never
// sent.
template<typename Record>
QJsonObject toCloud(const Record &record)
{
    using Fields = std::remove_cvref_t<decltype(record.fields())>;
    const Fields &f = record.fields();
    QJsonObject object;
    forEachField<Fields>([&](const auto &field) {
        using T = typename std::remove_cvref_t<decltype(field)>::Type;
        // The backend's times are its own: never a field it is sent.
        if constexpr (!std::is_same_v<T, QDateTime> && !std::is_same_v<T, std::optional<QDateTime>>) {
            if (field.isSent())
                object.insert(QLatin1StringView(field.cloudKey), cloudform::detail::toJson(f.*field.member, field.cloud));
        }
    });
    return object;
}

// A backend record read back: objectId = "id", createdAt = "created", updatedAt =
// "updated"; the local id is kAutoId. Throws CloudFormError when the record lacks its id
// or times, CloudValueError when it holds a value of the wrong kind or one out of reach.
template<typename Record>
Record fromCloud(const QJsonObject &data)
{
    using Fields = std::remove_cvref_t<decltype(std::declval<const Record &>().fields())>;
    const cloudform::detail::Identity identity = cloudform::detail::identityOf(data);
    Fields f;
    forEachField<Fields>([&](const auto &field) {
        auto &value = f.*field.member;
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, QDateTime> || std::is_same_v<T, std::optional<QDateTime>>) {
            if (field.cloud == CloudRule::backendCreated)
                value = identity.created;
            else if (field.cloud == CloudRule::backendUpdated)
                value = identity.updated;
        } else {
            if constexpr (std::is_same_v<T, std::optional<QString>>) {
                if (field.cloud == CloudRule::backendId) {
                    value = identity.objectId;
                    return;
                }
            }
            if (field.isSent())
                cloudform::detail::fromJson(data, field.cloudKey, field.cloud, value);
        }
    });
    cloudform::detail::fillAbsent(data, f);
    return Record(std::move(f));
}

inline Qimen qimenFromCloud(const QJsonObject &data) { return fromCloud<Qimen>(data); }
inline Bazi baziFromCloud(const QJsonObject &data) { return fromCloud<Bazi>(data); }
inline Liuyao liuyaoFromCloud(const QJsonObject &data) { return fromCloud<Liuyao>(data); }
