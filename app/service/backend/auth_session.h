#pragma once

#include <QJsonObject>
#include <QString>

// The client's sign-in: the token ("" when signed out) and the user record as the backend
// sent it (empty when none).
struct AuthSession {
    QString token;
    QJsonObject model;

    bool operator==(const AuthSession &) const = default;

    // The persisted form: {"token", "model" or null}; "" after sign-out.
    QString persisted() const;
    // A text that is not a JSON object gives the empty store. The model is kept only when
    // it looks like a user record the backend sent.
    static AuthSession fromPersisted(const QString &text);
};
