/*
 * Sends HTTP requests to the backend and holds the sign-in they are made with. The named request
 * methods only build a path and a JSON body; send does the work and reports each outcome as a
 * PbResponse instead of throwing or emitting. The sign-in enters through restore at start-up and
 * through saveAuth afterwards, and send reads it afresh for each request. Await restore before
 * signing in, because it replaces whatever m_auth holds.
 */
#include "service/backend/pb_client.h"

#include "service/account/auth_keeper.h"
#include "service/backend/cloud_log.h"
#include "service/account/jwt_expiry.h"
#include "service/backend/pb_realtime.h"

#include <qcoronetworkreply.h>

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

// Keys whose values are secrets or say who the user is. An answer's body is logged on
// failure, and some answers carry the user record (its e-mail) or a fresh token.
bool isPrivateKey(const QString &key)
{
    // Matched exactly and with case, so a new private field has to be added here before answers
    // containing it are logged.
    static const QStringList keys{QStringLiteral("token"), QStringLiteral("email"),
                                  QStringLiteral("newEmail"), QStringLiteral("password"),
                                  QStringLiteral("passwordConfirm"), QStringLiteral("oldPassword"),
                                  QStringLiteral("identity")};
    return keys.contains(key);
}

// Works on copies, so the body being described keeps its values. {"email": "x", "data": {"email":
// {"code": "c"}}} becomes {"email": "(hidden)", "data": {"email": {"code": "c"}}}: the outer text
// is masked, the inner object is walked instead.
QJsonValue withoutPrivateValues(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A rejected field's entry ({"code","message"}) says nothing of the value sent.
            if (isPrivateKey(it.key()) && !it.value().isObject())
                it.value() = QStringLiteral("(hidden)");
            else
                it.value() = withoutPrivateValues(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = withoutPrivateValues(*it);
        return array;
    }
    return value;
}

} // namespace

QString PbResponse::describe() const
{
    QString text = QStringLiteral("status %1").arg(status);
    if (!failure.isEmpty())
        text += QStringLiteral(", ") + failure;
    if (!body.isEmpty())
        text += QStringLiteral(", ")
            + QString::fromUtf8(QJsonDocument(withoutPrivateValues(body).toObject()).toJson(QJsonDocument::Compact));
    return text;
}

bool PbClient::isAllowedBaseUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    // No name lookup takes place: a host name other than localhost does not parse as an address,
    // stays null and is refused, even if it would resolve to this machine.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

PbClient::PbClient(QUrl baseUrl, AuthKeeper *keeper, QObject *parent)
    : QObject(parent), m_baseUrl(std::move(baseUrl)), m_keeper(keeper),
      m_network(new QNetworkAccessManager(this))
{
    // A cleartext token must not cross a network: refuse such a base URL outright.
    if (!isAllowedBaseUrl(m_baseUrl)) {
        // User info is cut out of the logged URL because it may hold a password. The emptied base
        // URL then makes send fail at once, without touching the network.
        qCCritical(lcCloud).noquote() << "后端地址必须使用 https:" << m_baseUrl.toString(QUrl::RemoveUserInfo);
        m_baseUrl = QUrl();
    }
    // Redirects could carry the Authorization header elsewhere; PocketBase sends none.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Assigns m_auth directly instead of calling saveAuth, so authChanged stays silent; restored is
// emitted even without a keeper, so that whoever waits for it goes on.
QCoro::Task<void> PbClient::restore()
{
    if (!m_keeper) {
        emit restored();
        co_return;
    }
    QPointer<PbClient> self(this);
    // Bound to a new variable: GCC 12 mis-destroys a co_await result inside a conditional
    // expression or assigned to an existing object.
    const QString text = co_await m_keeper->load();
    // The client may have been destroyed while the keeper was reading; no member may be touched
    // before this test.
    if (!self)
        co_return;
    // Text that is no JSON object gives an empty session, whose persisted form is "". That differs
    // from the text read, so the save below deletes the unusable entry.
    m_auth = AuthSession::fromPersisted(text);
    // Written back as read, so a text the keeper moved or trimmed is stored in its new form.
    if (!text.isEmpty() && m_auth.persisted() != text)
        m_keeper->save(m_auth.persisted());
    emit restored();
}

bool PbClient::isSignedIn() const
{
    // Worked out on each call, and no signal marks the moment of expiry: the token stays in m_auth
    // but stops counting.
    return isTokenLive(m_auth.token, now());
}

QString PbClient::userId() const
{
    // Does not look at the token, so the id is still given after expiry; test isSignedIn where
    // that matters.
    return m_auth.model.value(QLatin1String("id")).toString();
}

void PbClient::saveAuth(const AuthSession &store)
{
    // Set before the log line and the signal, since userId() and the handlers of authChanged read
    // the new state.
    m_auth = store;
    if (m_keeper)
        m_keeper->save(store.persisted());
    // The user's id only: the record also holds the e-mail address, which stays out of logs.
    if (store.model.isEmpty())
        qCInfo(lcCloud).noquote() << "auth changed: signed out";
    else
        qCInfo(lcCloud).noquote() << "auth changed: user" << userId();
    emit authChanged(store.model);
}

// The parameters are taken by value because the coroutine outlives the caller's full expression;
// references could dangle once it suspends. A status of 0 in the result means no usable answer,
// with the reason in failure.
QCoro::Task<PbResponse> PbClient::send(QByteArray verb, QString path, QUrlQuery query,
                                       std::optional<QJsonObject> body)
{
    PbResponse result;
    if (!m_baseUrl.isValid()) {
        result.failure = QStringLiteral("后端地址无效");
        co_return result;
    }
    QNetworkRequest request(urlFor(path, query));
    request.setRawHeader("Accept-Language", "en-US");
    // This limit counts silence and starts again whenever bytes move. The overall cap set further
    // down is four times as long: 60000 ms for the default 15000.
    request.setTransferTimeout(m_timeoutMs);
    // An expired token is left out, so the request then goes out as a guest's.
    if (isSignedIn())
        request.setRawHeader("Authorization", m_auth.token.toUtf8());
    QByteArray payload;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    }

    QPointer<PbClient> self(this);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, payload);
    bool tooLarge = false;
    // Copied, so a later setMaxAnswerBytes does not affect a request under way.
    const qint64 maxBytes = m_maxAnswerBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge, maxBytes](qint64 received, qint64) {
        if (received > maxBytes && !tooLarge) {
            // Set before abort, which emits signals synchronously: a nested progress signal must
            // not abort again, and the code after the await must find the flag set.
            tooLarge = true;
            reply->abort();
        }
    });
    // The transfer timeout catches a silent server; this cap catches one that trickles.
    QTimer::singleShot(4 * m_timeoutMs, reply, [reply] { reply->abort(); });
    co_await reply;
    // Deletion is deferred because the coroutine resumes from within the reply's own finished
    // signal.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The attribute is missing when no HTTP answer arrived, as with a refused connection; that
    // becomes 0.
    result.status = status.isValid() ? status.toInt() : 0;
    const QByteArray raw = tooLarge ? QByteArray() : reply->readAll();
    // An answer that came whole before its size was looked at is refused all the same.
    if (tooLarge || raw.size() > maxBytes) {
        // The server's real status, perhaps 200, is replaced so that nobody takes the missing body
        // for a success; tooLarge lets callers tell this case from a lost connection.
        result.status = 0;
        result.tooLarge = true;
        result.failure = QStringLiteral("answer larger than %1 bytes").arg(maxBytes);
        co_return result;
    }
    // HTTP errors such as 404 do not stop here: their body is parsed below, as it holds the
    // backend's message.
    if (result.status == 0) {
        result.failure = reply->errorString();
        co_return result;
    }
    // A body of white space counts as empty. An empty 204 is a normal answer and an empty 404
    // already speaks through its status, but an empty 200 is marked as a failure.
    if (!raw.trimmed().isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(raw, &error);
        if (doc.isObject())
            result.body = doc.object();
        else
            result.failure = QStringLiteral("answer is not a JSON object (%1 bytes)").arg(raw.size());
    } else if (result.status != 204 && result.status >= 200 && result.status < 300) {
        result.failure = QStringLiteral("empty answer");
    }
    co_return result;
}

QUrl PbClient::urlFor(const QString &path, const QUrlQuery &query) const
{
    QUrl url = m_baseUrl;
    // The path must begin with a slash. Base paths "/pb" and "/pb/" both turn "/api/x" into
    // "/pb/api/x", because one trailing slash is cut off first.
    url.setPath(url.path().chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) + path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

// Bypasses send, so neither the size limit nor the Authorization header applies to this request.
QNetworkReply *PbClient::openStream(const QString &path)
{
    QNetworkRequest request(urlFor(path));
    request.setRawHeader("Accept-Language", "en-US");
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-store");
    // Nothing arrives on a quiet stream for up to five minutes; the server ends it then.
    request.setTransferTimeout(0);
    return m_network->get(request);
}

PbRealtime *PbClient::realtime()
{
    // Created as a child of the client, which therefore destroys it; later calls return the same
    // object.
    if (!m_realtime)
        m_realtime = new PbRealtime(this);
    return m_realtime;
}

// Not a coroutine itself: the arguments are copied into the JSON body before it returns, so its
// references need not outlive the call. The answer is only handed back; signing in takes a
// saveAuth by the caller.
QCoro::Task<PbResponse> PbClient::authWithPassword(const QString &identity, const QString &password)
{
    return send("POST", QStringLiteral("/api/collections/users/auth-with-password"), {},
                QJsonObject{{QStringLiteral("identity"), identity}, {QStringLiteral("password"), password}});
}

// The password is sent as its own confirmation, so the backend cannot notice a typing mistake; a
// comparison of two inputs has to happen before this call.
QCoro::Task<PbResponse> PbClient::createUser(const QString &email, const QString &password,
                                             const QString &username)
{
    return send("POST", QStringLiteral("/api/collections/users/records"), {},
                QJsonObject{{QStringLiteral("email"), email},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("passwordConfirm"), password},
                            {QStringLiteral("username"), username}});
}

QCoro::Task<PbResponse> PbClient::requestVerification(const QString &email)
{
    return send("POST", QStringLiteral("/api/collections/users/request-verification"), {},
                QJsonObject{{QStringLiteral("email"), email}});
}

QCoro::Task<PbResponse> PbClient::requestPasswordReset(const QString &email)
{
    return send("POST", QStringLiteral("/api/collections/users/request-password-reset"), {},
                QJsonObject{{QStringLiteral("email"), email}});
}

// The body names only the new address, so the account is known from the token alone and the user
// must be signed in.
QCoro::Task<PbResponse> PbClient::requestEmailChange(const QString &newEmail)
{
    return send("POST", QStringLiteral("/api/collections/users/request-email-change"), {},
                QJsonObject{{QStringLiteral("newEmail"), newEmail}});
}

namespace {
// Ids and collection names go into the path: anything outside PocketBase's id alphabet
// would change the request, so it is percent-encoded.
QString segment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

// Leaves m_auth untouched; the caller signs out after a confirmed deletion. An empty id, which
// userId() can give, would leave the path ending in "records/".
QCoro::Task<PbResponse> PbClient::deleteUser(const QString &id)
{
    return send("DELETE", QStringLiteral("/api/collections/users/records/") + segment(id));
}

QCoro::Task<PbResponse> PbClient::viewUser(const QString &id)
{
    return send("GET", QStringLiteral("/api/collections/users/records/") + segment(id));
}

QCoro::Task<PbResponse> PbClient::listPage(const QString &collection, int page, int perPage)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("perPage"), QString::number(perPage));
    // PocketBase then skips counting, so the end of the list shows only in a short page: 250
    // records at 100 per page give 100, 100 and 50.
    query.addQueryItem(QStringLiteral("skipTotal"), QStringLiteral("true"));
    return send("GET", QStringLiteral("/api/collections/%1/records").arg(segment(collection)), query);
}

QCoro::Task<PbResponse> PbClient::createRecord(const QString &collection, const QJsonObject &body)
{
    return send("POST", QStringLiteral("/api/collections/%1/records").arg(segment(collection)), {}, body);
}

QCoro::Task<PbResponse> PbClient::updateRecord(const QString &collection, const QString &id,
                                               const QJsonObject &body)
{
    // Both values go into one arg call on purpose. Chained calls would search the inserted text
    // again, and an encoded space, "%20", would be taken for a placeholder.
    return send("PATCH",
                QStringLiteral("/api/collections/%1/records/%2").arg(segment(collection), segment(id)),
                {}, body);
}

QCoro::Task<PbResponse> PbClient::deleteRecord(const QString &collection, const QString &id)
{
    return send("DELETE",
                QStringLiteral("/api/collections/%1/records/%2").arg(segment(collection), segment(id)));
}
