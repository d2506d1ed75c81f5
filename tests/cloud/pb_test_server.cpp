/*
 * Runs a PocketBase process on a loopback port and reports it ready only once its own start line
 * has been printed and its health route answers. The temporary folder is made by the first start
 * and outlives a stop, so a later start resumes the same data. Whatever the process prints is read
 * piece by piece in several methods and gathers in one buffer that goes on growing across
 * restarts. A restart is a stop and a start, with a flag between them that asks for the old port.
 */
#include "pb_test_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>

namespace {

// Port 0 lets the system pick a free port. The probe closes on return, which frees that port for
// the server; 0 comes back when listening fails.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The status of one request to the server (0 when none came back).
int statusOf(const QUrl &base, const QByteArray &verb, const QString &path, int timeoutMs)
{
    QNetworkAccessManager network;
    QNetworkRequest request(base.resolved(QUrl(path)));
    // Without this limit, a server that accepts the connection but stays silent would keep the
    // loop below running forever.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = network.sendCustomRequest(request, verb);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

bool healthy(const QUrl &base)
{
    return statusOf(base, "GET", QStringLiteral("/api/health"), 1000) == 200;
}

} // namespace

PbTestServer::~PbTestServer()
{
    stop();
}

bool PbTestServer::start()
{
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return false;
        }
    }
    const QString binary = QStringLiteral(TESSORY_POCKETBASE);
    // A freshly taken port can be taken again by someone else before the server binds it;
    // a few tries make that race harmless.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Only the first try of a restart keeps the old port. If that try fails, the next ones
        // take a fresh port, so callers must ask url() again after a restart.
        if (!(attempt == 0 && m_keepPort && m_port))
            m_port = freeLoopbackPort();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        // A crashed test must not leave its server running.
        m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process->start(binary,
                         {QStringLiteral("serve"),
                          QStringLiteral("--http=127.0.0.1:%1").arg(m_port),
                          QStringLiteral("--dir=") + m_dir->filePath(QStringLiteral("pb_data")),
                          QStringLiteral("--migrationsDir=") + migrationsDir(),
                          QStringLiteral("--hooksDir=") + QStringLiteral(TESSORY_BACKEND_DIR "/test_hooks"),
                          QStringLiteral("--automigrate=false"), QStringLiteral("--dev=false")});
        if (!m_process->waitForStarted(10000)) {
            m_error = QStringLiteral("cannot start %1 (run ./tessory.sh build to install it): %2")
                          .arg(binary, m_process->errorString());
            return false;
        }
        // A server that lost the port to another test's server runs its migrations before
        // it fails to bind, and meanwhile /api/health is answered by the other one: only
        // its own "Server started" line says the port is ours. A loaded machine can take
        // long to get there.
        const QByteArray started = "Server started at " + url().toString().toUtf8();
        QByteArray own;
        QElapsedTimer clock;
        clock.start();
        // The output is collected and searched as a whole, because the awaited line may arrive
        // split over two reads.
        while (clock.elapsed() < 60000 && m_process->state() == QProcess::Running && !own.contains(started)) {
            m_process->waitForReadyRead(100);
            own += m_process->readAll();
        }
        // Shares the 60 seconds of the loop above: a start line seen after 50 seconds leaves 10
        // for the health check.
        while (own.contains(started) && clock.elapsed() < 60000 && m_process->state() == QProcess::Running) {
            if (healthy(url())) {
                m_output += own;
                return true;
            }
            QThread::msleep(50);
        }
        m_output += own + m_process->readAll();
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    m_error = QStringLiteral("PocketBase did not become healthy: ") + QString::fromUtf8(m_output);
    return false;
}

QString PbTestServer::migrationsDir()
{
    const QString project = QStringLiteral(TESSORY_BACKEND_DIR "/pb_migrations");
    if (m_lastMigration.isEmpty())
        return project;
    // The copy is emptied and filled again at each start, so files from an earlier, higher limit
    // do not linger.
    QDir copy(m_dir->filePath(QStringLiteral("pb_migrations")));
    copy.removeRecursively();
    copy.mkpath(QStringLiteral("."));
    // Names are compared as text and the limit itself is included, so the file names must sort in
    // the order in which the migrations run.
    for (const QString &name : QDir(project).entryList({QStringLiteral("*.js")}, QDir::Files, QDir::Name))
        if (name <= m_lastMigration)
            QFile::copy(QDir(project).filePath(name), copy.filePath(name));
    return copy.path();
}

bool PbTestServer::restart()
{
    stop();
    m_keepPort = true;
    const bool started = start();
    m_keepPort = false;
    return started;
}

void PbTestServer::stop()
{
    if (!m_process)
        return;
    m_output += m_process->readAll();
    if (m_process->state() != QProcess::NotRunning) {
        // Asks the server to end by itself first; it is killed only if it is still running five
        // seconds later.
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    // Picks up what was printed during the shutdown, before the process object and its buffer go.
    m_output += m_process->readAll();
    m_process.reset();
}

bool PbTestServer::forgetRateLimits()
{
    // The route comes from backend/test_hooks/forget_rate_limits.pb.js.
    return statusOf(url(), "POST", QStringLiteral("/test/forget-rate-limits"), 15000) == 204;
}

QUrl PbTestServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QString PbTestServer::dataDir() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("pb_data")) : QString();
}

QString PbTestServer::output()
{
    if (m_process)
        m_output += m_process->readAll();
    return QString::fromUtf8(m_output);
}

// Searches all output so far, so text printed before the call, even before a restart, is found at
// once. A stopped server ends the wait immediately.
bool PbTestServer::waitForOutput(const QString &needle, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!output().contains(needle)) {
        if (!m_process || clock.elapsed() > ms)
            return false;
        m_process->waitForReadyRead(100);
    }
    return true;
}
