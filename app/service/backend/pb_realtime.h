#pragma once

#include <qcorotask.h>

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class PbClient;
class QNetworkReply;

// PocketBase's realtime connection: one server-sent-event stream (GET /api/realtime)
// and the set of topics posted for its client id. The server never pings and ends a
// stream that had no message for five minutes; a restarted server forgets the client.
// So whenever the stream ends, this opens a new one after a short, growing pause and
// posts every topic again for the new client id. Events missed meanwhile are gone.
class PbRealtime : public QObject {
    Q_OBJECT
public:
    explicit PbRealtime(PbClient *client);

    // Adds a topic ("qimen/*"); the stream is opened, or the topics posted again.
    void subscribe(const QString &topic);
    QStringList topics() const { return m_topics; }
    // The id of the current stream, "" while there is none.
    QString clientId() const { return m_clientId; }
    // Ends the current stream the way the server's idle close does (tests).
    void dropStream();

signals:
    // An event on a subscribed topic: {"action", "record"} as the server sent them.
    void message(const QString &topic, const QJsonObject &data);
    // The topics were accepted for a new or renewed stream.
    void subscribed();
    // A stream is up again after the server could not be reached (an opening that got no
    // client id, or a stream cut by a network error): what failed meanwhile may go now.
    void reconnected();

private:
    void open();
    void readStream();
    void streamEnded();
    void dispatch(const QString &event, const QByteArray &data);
    void announceBack();
    QCoro::Task<void> postTopics();

    PbClient *m_client;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_buffer;
    QString m_event;
    QByteArray m_data;
    QString m_clientId;
    QStringList m_topics;
    int m_failures = 0;
    // The server was out of reach since the last good stream.
    bool m_lost = false;
    QTimer m_retry;
};
