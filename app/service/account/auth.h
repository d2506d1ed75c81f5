#pragma once

#include <qcorotask.h>

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

class PbClient;

// The outcome of `login` and `signUp`: `message` is set only on failure.
struct AuthResult {
    bool success = false;
    QString message;
};

// The sign-in state shown to the screens, and the account operations. Its state is the
// client's auth store; every change of it notifies the screens again.
class Auth : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(bool verified READ verified NOTIFY changed)

public:
    explicit Auth(PbClient *client, QObject *parent = nullptr);

    bool signedIn() const;
    QString username() const;
    QString email() const;
    bool verified() const;

    QCoro::Task<AuthResult> login(QString identity, QString password);
    QCoro::Task<AuthResult> signUp(QString email, QString password, QString username);
    void logout();
    // Sends the deletion and signs out once the backend has confirmed it. A refused or
    // unanswered deletion leaves the sign-in as it was: signing out then would tell the user
    // the account is gone while it, and every record in it, is still on the server.
    QCoro::Task<AuthResult> deleteAccount();

    // QML: `done` is called with {success, message}.
    Q_INVOKABLE void loginFor(const QString &identity, const QString &password, const QJSValue &done);
    Q_INVOKABLE void signUpFor(const QString &email, const QString &password, const QString &username,
                               const QJSValue &done);
    Q_INVOKABLE void signOut() { logout(); }
    // `done` is called with (success, message), the message in Chinese.
    Q_INVOKABLE void removeAccount(const QJSValue &done = QJSValue());

    // QML, the account requests: `done` is called with (ok, status, message), where
    // `message` says in Chinese why the request failed ("" on success).
    Q_INVOKABLE void requestPasswordResetFor(const QString &email, const QJSValue &done);
    Q_INVOKABLE void requestVerificationFor(const QString &email, const QJSValue &done);
    Q_INVOKABLE void requestEmailChangeFor(const QString &newEmail, const QJSValue &done);

signals:
    void changed();

private:
    void invalidate() { emit changed(); }
    PbClient *m_client;
};
