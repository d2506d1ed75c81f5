// Runs the account screens' Qt Quick tests against a real PocketBase started here. QML sees
// the server as `pbServer` (what it printed: the mail sink's lines) and every log line of
// the run as `appLog`, so a test can check that no secret reached the log.
#include "cloud_test_support.h"
#include "main.h"
#include "providers/app_container.h"
#include "service/sync/data_sync.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <optional>

class ServerView : public QObject {
    Q_OBJECT
public:
    explicit ServerView(PbTestServer *server) : m_server(server) {}

    Q_INVOKABLE QString error() const { return m_server->error(); }
    Q_INVOKABLE QString output() const { return m_server->output(); }
    // Takes the server away, so the screens meet a backend that does not answer.
    Q_INVOKABLE void stop() const { m_server->stop(); }
    // Brings it back on the same port with the same data.
    Q_INVOKABLE bool restart() const { return m_server->restart(); }
    Q_INVOKABLE bool running() const { return m_server->isRunning(); }
    // Forgets the request counts of this address (the limits stay on).
    Q_INVOKABLE bool forgetRateLimits() const { return m_server->forgetRateLimits(); }
    // Makes an account the way another client would: no verification mail goes out.
    Q_INVOKABLE bool createUser(const QString &name, const QString &email, const QString &password) const
    {
        QNetworkAccessManager network;
        QNetworkRequest request(m_server->url().resolved(QUrl(QStringLiteral("/api/collections/users/records"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setTransferTimeout(15000);
        const QJsonObject body{{QStringLiteral("username"), name}, {QStringLiteral("email"), email},
                               {QStringLiteral("password"), password}, {QStringLiteral("passwordConfirm"), password}};
        QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        delete reply;
        return ok;
    }

private:
    PbTestServer *m_server;
};

class LogView : public QObject {
    Q_OBJECT
public:
    // From here on every line any category writes is kept (and still printed).
    Q_INVOKABLE void start()
    {
        if (!m_capture)
            m_capture.emplace();
    }
    Q_INVOKABLE QStringList linesContaining(const QString &needle) const
    {
        return cloudtest::LogCapture::lines().filter(needle);
    }
    Q_INVOKABLE int lineCount() const { return cloudtest::LogCapture::lines().size(); }

private:
    std::optional<cloudtest::LogCapture> m_capture;
};

class Setup : public QObject {
    Q_OBJECT
public:
    Setup() = default;

public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
        // A server that did not start is reported by the tests through `pbServer.error()`.
        m_server.start();
        appContainer()->setDocumentsDirectory(m_documents.path());
        appContainer()->setBackendUrl(m_server.url());
        // Writes left pending are tried again soon, not after the app's five seconds.
        appContainer()->dataSync()->setFirstRetryMs(200);
        tessory::prepareApplication();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("pbServer"), &m_serverView);
        engine->rootContext()->setContextProperty(QStringLiteral("appLog"), &m_logView);
    }

private:
    QTemporaryDir m_documents;
    PbTestServer m_server;
    ServerView m_serverView{&m_server};
    LogView m_logView;
};

QUICK_TEST_MAIN_WITH_SETUP(account, Setup)

#include "tst_account.moc"
