#pragma once

#include "service/backend/auth_session.h"
#include "service/backend/pb_response.h"

#include <qcorotask.h>

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

class AuthKeeper;
class PbRealtime;
class QNetworkAccessManager;
class QNetworkReply;

// The one backend client of the process: the base URL, the sign-in (auth store), and
// every request the app sends to PocketBase. Every request has a time limit, carries
// "Accept-Language: en-US" and, while signed in, the token.
class PbClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 15000;
    // An answer larger than this is refused rather than held in memory (a list page is
    // then asked for again in smaller pages). The backend's field maxima keep one record's
    // answer below a quarter of it (backend/pb_migrations/1765800000_record_value_limits.js).
    static constexpr qint64 kMaxAnswerBytes = 64LL * 1024 * 1024;

    // Plain http is accepted only for loopback addresses.
    static bool isAllowedBaseUrl(const QUrl &url);

    PbClient(QUrl baseUrl, AuthKeeper *keeper, QObject *parent = nullptr);

    // Reads the persisted sign-in; this is not an auth change and starts nothing.
    QCoro::Task<void> restore();

    QUrl baseUrl() const { return m_baseUrl; }
    const AuthSession &authStore() const { return m_auth; }
    // The system's one signed-in test: a token whose expiry lies in the future.
    bool isSignedIn() const;
    // The signed-in user's id ("" when none).
    QString userId() const;

    // Changes of the auth store; each is persisted in order and announced.
    void saveAuth(const AuthSession &store);
    void clearAuth() { saveAuth({}); }

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // Tests lower the limit so that pages of ordinary records go over it.
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }
    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }
    // Tests move time forward to expire a real token.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Raw request: path relative to the base URL, optional JSON body.
    QCoro::Task<PbResponse> send(QByteArray verb, QString path, QUrlQuery query = {},
                                 std::optional<QJsonObject> body = std::nullopt);

    // A long-lived GET whose body the caller reads as it arrives (the realtime stream).
    // No time limit: the stream is quiet for minutes. The caller owns the reply.
    QNetworkReply *openStream(const QString &path);
    // The realtime connection, made on first use.
    PbRealtime *realtime();

    // Account requests.
    QCoro::Task<PbResponse> authWithPassword(const QString &identity, const QString &password);
    QCoro::Task<PbResponse> createUser(const QString &email, const QString &password,
                                       const QString &username);
    QCoro::Task<PbResponse> requestVerification(const QString &email);
    QCoro::Task<PbResponse> requestPasswordReset(const QString &email);
    QCoro::Task<PbResponse> requestEmailChange(const QString &newEmail);
    QCoro::Task<PbResponse> deleteUser(const QString &id);
    // The user's own record; 404 once the token is no longer accepted (a revoked or
    // refused token is served as a guest, never with 401).
    QCoro::Task<PbResponse> viewUser(const QString &id);

    // Record requests of a collection ("bazi", "liuyao", "qimen").
    QCoro::Task<PbResponse> listPage(const QString &collection, int page, int perPage);
    QCoro::Task<PbResponse> createRecord(const QString &collection, const QJsonObject &body);
    QCoro::Task<PbResponse> updateRecord(const QString &collection, const QString &id,
                                         const QJsonObject &body);
    QCoro::Task<PbResponse> deleteRecord(const QString &collection, const QString &id);

signals:
    // After every change of the auth store, with the user record (empty on sign-out).
    void authChanged(const QJsonObject &model);
    // The persisted sign-in has been read (not an auth change).
    void restored();

private:
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }
    QUrl urlFor(const QString &path, const QUrlQuery &query = {}) const;

    QUrl m_baseUrl;
    AuthKeeper *m_keeper;
    QNetworkAccessManager *m_network;
    PbRealtime *m_realtime = nullptr;
    AuthSession m_auth;
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_maxAnswerBytes = kMaxAnswerBytes;
    std::function<QDateTime()> m_clock;
};
