/*
 * Turns the sign-in into a compact JSON text and back, dropping a model it does not recognise.
 */
#include "service/backend/auth_session.h"

#include <QJsonDocument>

QString AuthSession::persisted() const
{
    if (token.isEmpty() && model.isEmpty())
        return {};
    QJsonObject object{{QStringLiteral("token"), token}};
    object.insert(QStringLiteral("model"), model.isEmpty() ? QJsonValue() : QJsonValue(model));
    // QJsonObject keeps its keys sorted, so equal sessions give equal texts; PbClient::restore
    // depends on this when it compares them.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

AuthSession AuthSession::fromPersisted(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return {};
    const QJsonObject object = doc.object();
    AuthSession store;
    store.token = object.value(QLatin1String("token")).toString();
    const QJsonObject model = object.value(QLatin1String("model")).toObject();
    // One of these keys is enough. A model holding just "id" is dropped, while the token stays.
    for (const char *key : {"collectionId", "collectionName", "verified", "emailVisibility"}) {
        if (model.contains(QLatin1String(key))) {
            store.model = model;
            break;
        }
    }
    return store;
}
