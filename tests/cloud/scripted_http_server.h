#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A loopback HTTP server whose answers the test writes: for answers PocketBase never
// gives (garbage, cut-off JSON, wrong shapes, oversized pages) and for one that never
// answers at all. Each request is answered by `answer(method, path-with-query)`; an empty
// result keeps the connection open and silent.
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    using Script = std::function<QByteArray(const QString &method, const QString &target)>;

    ScriptedHttpServer();
    ~ScriptedHttpServer() override;

    bool listen();
    QUrl url() const;
    void setScript(Script script) { m_script = std::move(script); }
    // "METHOD target" of every request so far.
    QStringList requests() const { return m_requests; }

    // A 200 answer with a JSON (or any) body.
    static QByteArray ok(const QByteArray &body);
    static QByteArray status(int code, const QByteArray &body);

private:
    void serve(QTcpSocket *socket);

    QTcpServer *m_server;
    Script m_script;
    QStringList m_requests;
};
