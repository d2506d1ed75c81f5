/*
 * Reads the expiry from a token's middle part and compares it with a given time; whatever cannot
 * be read counts as expired, so an empty token is not live.
 */
#include "service/account/jwt_expiry.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<qint64> tokenExpiry(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    // Strict decoding: by default Qt skips illegal characters and would hand on a garbled payload.
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals
                                 | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue exp = doc.object().value(QLatin1String("exp"));
    if (exp.isDouble())
        return static_cast<qint64>(exp.toDouble());
    if (exp.isString()) {
        bool ok = false;
        const double value = exp.toString().trimmed().toDouble(&ok);
        if (ok)
            return static_cast<qint64>(value);
    }
    return std::nullopt;
}

bool isTokenLive(const QString &token, const QDateTime &now)
{
    const auto exp = tokenExpiry(token);
    // Strictly later: with an exp of 1700000000 the token is already dead at that very second.
    return exp && *exp > now.toSecsSinceEpoch();
}
