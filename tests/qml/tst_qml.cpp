#include "main.h"
#include "providers/app_container.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

// Each test file runs in its own process with a fresh documents directory, so the store
// the screens open is a real file that no other test sees.
class Setup : public QObject {
    Q_OBJECT
public:
    Setup() = default;

public slots:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A test that needs a store file this app cannot open asks for one here, before
        // anything opens the store.
        if (qEnvironmentVariableIsSet("TESSORY_TEST_UNREADABLE_STORE")) {
            QFile file(QDir(m_documents.path()).filePath(QStringLiteral("default.vesk")));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(4096, 'Z'));
        }
        appContainer()->setDocumentsDirectory(m_documents.path());
        // The "dbname" preference of this run only, beside its store.
        appContainer()->setPreferencesFile(QDir(m_documents.path()).filePath(QStringLiteral("preferences.ini")));
        tessory::prepareApplication();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(
            QStringLiteral("expectedVersion"),
            QStringLiteral(TESSORY_VERSION "(" TESSORY_BUILD_NUMBER ")"));
        engine->rootContext()->setContextProperty(QStringLiteral("documentsPath"), m_documents.path());
    }

private:
    QTemporaryDir m_documents;
};

QUICK_TEST_MAIN_WITH_SETUP(tessory, Setup)

#include "tst_qml.moc"
