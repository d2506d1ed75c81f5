#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The "exp" claim of a JSON Web Token in Unix seconds: a number or a text holding one.
// Empty when the token has not exactly three parts or its middle part is no JSON object
// with a usable "exp". The signature is not checked: only the server can do that.
std::optional<qint64> tokenExpiry(const QString &token);

// Signed in: the token's expiry lies after `now`.
bool isTokenLive(const QString &token, const QDateTime &now);
