/*
 * Collects the bytes of each loopback connection, cuts them into HTTP requests, records each
 * request and writes back whatever bytes the script returns for it. Everything is driven by the
 * socket signals, so the thread that owns the server must run an event loop for answers to go out.
 */
#include "scripted_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

ScriptedHttpServer::ScriptedHttpServer() : m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

bool ScriptedHttpServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QUrl ScriptedHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
}

QByteArray ScriptedHttpServer::status(int code, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray ScriptedHttpServer::ok(const QByteArray &body)
{
    return status(200, body);
}

void ScriptedHttpServer::serve(QTcpSocket *socket)
{
    // The unfinished rest of a request is kept on its own socket, so connections do not mix and a
    // request may arrive in several pieces.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line after the head: a head of 60 bytes with a body of 10 needs 74
        // bytes before it is served.
        if (buffer.size() < end + 4 + length)
            break;
        buffer.remove(0, end + 4 + length);
        // For `GET /a?b=1 HTTP/1.1` this gives `GET` and `/a?b=1`; value() yields empty text when
        // a part is absent.
        const QList<QByteArray> request = head.left(head.indexOf('\r')).split(' ');
        const QString method = QString::fromLatin1(request.value(0));
        const QString target = QString::fromLatin1(request.value(1));
        m_requests.append(method + u' ' + target);
        const QByteArray answer = m_script ? m_script(method, target) : QByteArray();
        if (!answer.isEmpty())
            socket->write(answer);
    }
    socket->setProperty("buffer", buffer);
}
