/*
 * Turns account requests to the backend client into results with a message for the user. The
 * session itself stays in PbClient: the getters read its auth store, and its signals are passed on
 * as `changed`. The coroutines do the work for C++ callers, while the methods taking `done` start
 * a coroutine, return at once and answer the script callback later. Since this object may be
 * destroyed during a request, a QPointer is checked after the await before members are used or a
 * callback is run.
 */
#include "service/account/auth.h"

#include "service/backend/backend_messages.h"
#include "service/backend/cloud_log.h"
#include "service/backend/pb_client.h"

#include <QPointer>

Auth::Auth(PbClient *client, QObject *parent) : QObject(parent), m_client(client)
{
    connect(m_client, &PbClient::authChanged, this, &Auth::changed);
    connect(m_client, &PbClient::restored, this, &Auth::changed);
}

bool Auth::signedIn() const
{
    return m_client->isSignedIn();
}

QString Auth::username() const
{
    // The fields come from the stored user record; one that is missing reads as an empty string,
    // or as false for `verified`.
    return m_client->authStore().model.value(QLatin1String("username")).toString();
}

QString Auth::email() const
{
    return m_client->authStore().model.value(QLatin1String("email")).toString();
}

bool Auth::verified() const
{
    return m_client->authStore().model.value(QLatin1String("verified")).toBool();
}

QCoro::Task<AuthResult> Auth::login(QString identity, QString password)
{
    QPointer<Auth> self(this);
    const PbResponse response = co_await m_client->authWithPassword(identity, password);
    if (!self)
        co_return AuthResult{};
    const QString token = response.body.value(QLatin1String("token")).toString();
    const QJsonObject record = response.body.value(QLatin1String("record")).toObject();
    // A reply with a good status still counts as a failed login when the token or the user record
    // is missing, so an incomplete session is never saved.
    if (!response.ok() || token.isEmpty() || record.isEmpty()) {
        qCWarning(lcCloud).noquote() << "login error:" << response.describe();
        if (response.status == 429)
            co_return AuthResult{false, backend_messages::tooManyAttempts()};
        co_return AuthResult{false, response.message()};
    }
    m_client->saveAuth({token, record});
    invalidate();
    co_return AuthResult{true, {}};
}

QCoro::Task<AuthResult> Auth::signUp(QString email, QString password, QString username)
{
    QPointer<Auth> self(this);
    const PbResponse response = co_await m_client->createUser(email, password, username);
    if (!self)
        co_return AuthResult{};
    if (!response.ok()) {
        qCWarning(lcCloud).noquote() << "signUp error:" << response.describe();
        // The order decides which message is shown: rate limiting (429) comes first, and when both
        // fields are rejected the user hears about the username.
        if (response.status == 429)
            co_return AuthResult{false, backend_messages::tooManyAttempts()};
        if (response.rejectedField(QStringLiteral("username")))
            co_return AuthResult{false, QStringLiteral("用户名已被占用，如已注册请直接登录")};
        if (response.rejectedField(QStringLiteral("email")))
            co_return AuthResult{false, QStringLiteral("邮箱已被占用，如已注册请直接登录")};
        co_return AuthResult{false, response.message()};
    }
    // The account exists by now, so a verification request that fails is only logged and sign-up
    // still succeeds. Nothing here signs the user in; that takes a separate login().
    const PbResponse verification = co_await m_client->requestVerification(email);
    if (self && !verification.ok())
        qCWarning(lcCloud).noquote() << "signUp verification error:" << verification.describe();
    co_return AuthResult{true, {}};
}

void Auth::logout()
{
    m_client->clearAuth();
    invalidate();
}

QCoro::Task<AuthResult> Auth::deleteAccount()
{
    QPointer<Auth> guard(this);
    const PbResponse response = co_await m_client->deleteUser(m_client->userId());
    // A refused deletion returns before logout(), which leaves the user signed in and able to try
    // again.
    if (!response.ok()) {
        qCWarning(lcCloud).noquote() << "deleteAccount error:" << response.describe();
        co_return AuthResult{false, backend_messages::describeFailure(response)};
    }
    // The account is gone on the backend whether or not this object still exists, so success is
    // returned either way and only the local logout depends on the guard.
    if (guard)
        logout();
    co_return AuthResult{true, QString()};
}

namespace {
void answer(QJSValue done, const AuthResult &result)
{
    if (!done.isCallable())
        return;
    done.call({QJSValue(result.success), QJSValue(backend_messages::inChinese(result.message))});
}

// Runs one account request and answers `done`; the log line names the request, never a token.
void requestFor(Auth *auth, const char *what, QCoro::Task<PbResponse> request, QJSValue done)
{
    // The lambda captures nothing and takes everything as parameters, because a coroutine keeps
    // its parameters in its own frame while captures would die with the temporary lambda. `what`
    // is copied only as a pointer, so callers must pass text that outlives the request, such as a
    // string literal.
    [](QPointer<Auth> guard, const char *what, QCoro::Task<PbResponse> request, QJSValue done) -> QCoro::Task<void> {
        const PbResponse response = co_await std::move(request);
        if (!response.ok())
            qCWarning(lcCloud).noquote() << what << "error:" << response.describe();
        if (!guard || !done.isCallable())
            co_return;
        // The callback receives three values: success, the HTTP status and a message that is empty
        // on success. The login, sign-up and removal callbacks receive only success and message.
        done.call({QJSValue(response.ok()), QJSValue(response.status),
                   QJSValue(response.ok() ? QString() : backend_messages::describeFailure(response))});
    }(QPointer<Auth>(auth), what, std::move(request), std::move(done));
}
} // namespace

void Auth::loginFor(const QString &identity, const QString &password, const QJSValue &done)
{
    // The references last only until this method returns, so the strings and the callback are
    // copied into the coroutine's parameters before the first await.
    [](Auth *self, QString identity, QString password, QJSValue done) -> QCoro::Task<void> {
        QPointer<Auth> guard(self);
        const AuthResult result = co_await self->login(identity, password);
        if (guard)
            answer(done, result);
    }(this, identity, password, done);
}

void Auth::signUpFor(const QString &email, const QString &password, const QString &username,
                     const QJSValue &done)
{
    [](Auth *self, QString email, QString password, QString username, QJSValue done) -> QCoro::Task<void> {
        QPointer<Auth> guard(self);
        const AuthResult result = co_await self->signUp(email, password, username);
        if (guard)
            answer(done, result);
    }(this, email, password, username, done);
}

void Auth::removeAccount(const QJSValue &done)
{
    [](Auth *self, QJSValue done) -> QCoro::Task<void> {
        QPointer<Auth> guard(self);
        const AuthResult result = co_await self->deleteAccount();
        // The message is handed over as deleteAccount() built it with describeFailure, without the
        // inChinese step that answer() applies.
        if (guard && done.isCallable())
            done.call({QJSValue(result.success), QJSValue(result.message)});
    }(this, done);
}

void Auth::requestPasswordResetFor(const QString &email, const QJSValue &done)
{
    requestFor(this, "password reset", m_client->requestPasswordReset(email), done);
}

void Auth::requestVerificationFor(const QString &email, const QJSValue &done)
{
    requestFor(this, "verification", m_client->requestVerification(email), done);
}

void Auth::requestEmailChangeFor(const QString &newEmail, const QJSValue &done)
{
    requestFor(this, "email change", m_client->requestEmailChange(newEmail), done);
}
