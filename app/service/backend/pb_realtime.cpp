#include "service/backend/pb_realtime.h"

#include "service/backend/cloud_log.h"
#include "service/backend/pb_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

#include <array>

namespace {
// The pauses before reconnecting, as PocketBase's own SDK waits; the last one repeats.
constexpr std::array<int, 7> kRetryDelaysMs{200, 300, 500, 1000, 1200, 1500, 2000};
// One event holds one record; a stream that sends a longer line is not PocketBase.
constexpr qsizetype kMaxEventBytes = 16 * 1024 * 1024;
} // namespace

PbRealtime::PbRealtime(PbClient *client) : QObject(client), m_client(client)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &PbRealtime::open);
}

void PbRealtime::subscribe(const QString &topic)
{
    if (!m_topics.contains(topic))
        m_topics.append(topic);
    if (!m_reply && !m_retry.isActive())
        open();
    else if (!m_clientId.isEmpty())
        postTopics();
}

void PbRealtime::dropStream()
{
    if (m_reply)
        m_reply->abort();
}

void PbRealtime::open()
{
    if (!m_client->baseUrl().isValid())
        return; // refused at start (plain http off loopback): nothing to connect to
    m_buffer.clear();
    m_event.clear();
    m_data.clear();
    m_clientId.clear();
    QNetworkReply *reply = m_client->openStream(QStringLiteral("/api/realtime"));
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &PbRealtime::readStream);
    connect(reply, &QNetworkReply::finished, this, &PbRealtime::streamEnded);
}

void PbRealtime::streamEnded()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply.clear();
    // An ordinary end (the server's idle close, or this side's own abort) follows a stream
    // that had its client id; anything else means the server was not there.
    const QNetworkReply::NetworkError error = reply->error();
    if (m_clientId.isEmpty()
        || (error != QNetworkReply::NoError && error != QNetworkReply::OperationCanceledError))
        m_lost = true;
    m_clientId.clear();
    const int delay = kRetryDelaysMs[size_t(qMin<qsizetype>(m_failures, kRetryDelaysMs.size() - 1))];
    ++m_failures;
    qCInfo(lcCloud).noquote() << "realtime stream ended:" << reply->errorString() << "; reconnecting in" << delay
                              << "ms";
    m_retry.start(delay);
}

void PbRealtime::readStream()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply)
        return;
    m_buffer += reply->readAll();
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', start);
        if (end < 0)
            break;
        QByteArray line = m_buffer.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            if (!m_data.isEmpty() || !m_event.isEmpty())
                dispatch(m_event, m_data);
            m_event.clear();
            m_data.clear();
            continue;
        }
        if (line.startsWith(':'))
            continue; // a comment
        const qsizetype colon = line.indexOf(':');
        const QByteArray field = colon < 0 ? line : line.left(colon);
        QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1);
        if (value.startsWith(' '))
            value.remove(0, 1);
        if (field == "event")
            m_event = QString::fromUtf8(value);
        else if (field == "data")
            m_data += (m_data.isEmpty() ? QByteArray() : QByteArray("\n")) + value;
    }
    m_buffer.remove(0, start);
    if (m_buffer.size() + m_data.size() > kMaxEventBytes) {
        qCWarning(lcCloud).noquote() << "realtime stream sent an oversized event; reconnecting";
        reply->abort();
    }
}

void PbRealtime::dispatch(const QString &event, const QByteArray &data)
{
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    if (event == QLatin1String("PB_CONNECT")) {
        m_clientId = object.value(QLatin1String("clientId")).toString();
        if (m_topics.isEmpty()) {
            m_failures = 0;
            announceBack();
        }
        if (!m_clientId.isEmpty() && !m_topics.isEmpty())
            postTopics();
        return;
    }
    // The event name is the topic exactly as it was posted.
    if (m_topics.contains(event))
        emit message(event, object);
}

void PbRealtime::announceBack()
{
    if (!m_lost)
        return;
    m_lost = false;
    qCInfo(lcCloud).noquote() << "realtime stream is back";
    emit reconnected();
}

QCoro::Task<void> PbRealtime::postTopics()
{
    QPointer<PbRealtime> self(this);
    const QString clientId = m_clientId;
    const QJsonObject body{{QStringLiteral("clientId"), clientId},
                           {QStringLiteral("subscriptions"), QJsonArray::fromStringList(m_topics)}};
    const PbResponse answer = co_await m_client->send("POST", QStringLiteral("/api/realtime"), {}, body);
    if (!self || clientId != m_clientId)
        co_return; // a newer stream posts for itself
    if (answer.ok()) {
        m_failures = 0;
        emit subscribed();
        if (self)
            announceBack();
        co_return;
    }
    qCWarning(lcCloud).noquote() << "realtime subscribe error:" << answer.describe();
    dropStream(); // a stale client id after a restart: start over with a new stream
}
