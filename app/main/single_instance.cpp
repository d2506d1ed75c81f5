#include "main/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace tessory {

namespace {

// A running copy answers at once; a copy that does not within this time is hung, and
// a new start must not wait for it longer than a user would.
constexpr int kAnswerMs = 5000;

} // namespace

SingleInstance::SingleInstance(QString appId, QString storeDirectory, QObject *parent)
    : QObject(parent), m_appId(std::move(appId)), m_storeDirectory(std::move(storeDirectory))
{
}

SingleInstance::~SingleInstance()
{
    if (m_onBus) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(m_appId);
        bus.unregisterObject(objectPath());
    }
}

QString SingleInstance::objectPath() const
{
    return QLatin1Char('/') + QString(m_appId).replace(QLatin1Char('.'), QLatin1Char('/'));
}

QString SingleInstance::socketPath() const
{
    // Qt makes sure the runtime folder exists and is the user's alone (mode 0700).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(m_appId + QStringLiteral(".socket"));
}

QString SingleInstance::lockPath() const
{
    return QDir(m_storeDirectory).filePath(QStringLiteral(".tessory.lock"));
}

SingleInstance::Claim SingleInstance::claim(const QString &file)
{
    if (handOverByBus(file) || handOverBySocket(file))
        return Claim::HandedOver;
    QDir().mkpath(m_storeDirectory);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock whose process is gone is taken over at once (QLockFile checks the process id
    // and host name); only a live holder refuses.
    m_lock->setStaleLockTime(0);
    // Two copies started at the same moment: the one that loses the lock finds the other
    // listening a moment later.
    const QDeadlineTimer deadline(2000);
    while (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError)
            break; // an unwritable folder: the store cannot be written there either
        if (deadline.hasExpired())
            return Claim::Refused;
        QThread::msleep(50);
        if (handOverByBus(file) || handOverBySocket(file))
            return Claim::HandedOver;
    }
    // Both ways, so that a start without the bus (another terminal, another session of the
    // same login) still reaches this copy through the socket.
    m_onBus = listenOnBus();
    listenOnSocket();
    return Claim::First;
}

QString SingleInstance::reachableBy() const
{
    QStringList ways;
    if (m_onBus)
        ways << QStringLiteral("session bus");
    if (m_server && m_server->isListening())
        ways << QStringLiteral("local socket");
    return ways.join(QLatin1Char('+'));
}

void SingleInstance::Activate(const QString &file)
{
    emit activated(file);
}

bool SingleInstance::handOverByBus(const QString &file) const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(m_appId).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(m_appId, objectPath(), m_appId, QStringLiteral("Activate"));
    call << file;
    return bus.call(call, QDBus::Block, kAnswerMs).type() == QDBusMessage::ReplyMessage;
}

bool SingleInstance::handOverBySocket(const QString &file) const
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(file.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The running copy answers once it has the file: only then may this one end.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

bool SingleInstance::listenOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!bus.registerService(m_appId)) {
        bus.unregisterObject(objectPath());
        return false;
    }
    return true;
}

bool SingleInstance::listenOnSocket()
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // This copy holds the lock and no copy answered on the socket: a socket file left there
    // is from a copy that ended without removing it.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                const QString file = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write("ok\n");
                socket->disconnectFromServer();
                emit activated(file);
            });
        }
    });
    return true;
}

} // namespace tessory
