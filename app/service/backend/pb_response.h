#pragma once

#include <QJsonObject>
#include <QString>

// The outcome of one backend request. `status` is the HTTP status, 0 when no answer
// came (no connection, timeout, aborted). `body` is the answer's JSON object (empty for
// 204 and for answers that were not a JSON object). `failure` says, for the developer
// log, why a request did not succeed; it never holds the token.
struct PbResponse {
    int status = 0;
    QJsonObject body;
    QString failure;
    // No answer because it grew past the client's limit (PbClient::maxAnswerBytes).
    bool tooLarge = false;

    bool ok() const { return failure.isEmpty() && status >= 200 && status < 300; }
    // The backend's "message", "" when the answer had none.
    QString message() const { return body.value(QLatin1String("message")).toString(); }
    // Whether the backend rejected this field ("data" has an entry for it).
    bool rejectedField(const QString &field) const
    {
        return body.value(QLatin1String("data")).toObject().contains(field);
    }
    // One line for the developer log: status, then the answer or the failure.
    QString describe() const;
};
