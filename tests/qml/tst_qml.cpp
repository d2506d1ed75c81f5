#include "main.h"
#include "providers/app_container.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <xlsxwriter.h>

// Workbooks the screens' tests need and QML cannot write.
class TestWorkbooks : public QObject {
    Q_OBJECT
public:
    // A QiMen sheet (hs3) of `rows` dated rows under a header: large enough that reading it
    // takes a while.
    Q_INVOKABLE bool writeQimenRows(const QString &path, int rows)
    {
        lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
        if (!book)
            return false;
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "yyyy/m/d");
        lxw_worksheet *sheet = workbook_add_worksheet(book, "hs3");
        const char *header[] = {"序号", "日期", "时间", "问题", "备注", "标签"};
        for (int c = 0; c < 6; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), header[c], nullptr);
        for (int r = 1; r <= rows; ++r) {
            worksheet_write_number(sheet, lxw_row_t(r), 0, r, nullptr);
            lxw_datetime cast = {2020 + r % 5, 1 + r % 12, 1 + r % 28, 0, 0, 0};
            worksheet_write_datetime(sheet, lxw_row_t(r), 1, &cast, date);
            worksheet_write_string(sheet, lxw_row_t(r), 2, "9:05", nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 3, QStringLiteral("问题%1").arg(r).toUtf8().constData(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 4, "备注", nullptr);
            worksheet_write_string(sheet, lxw_row_t(r), 5, "工作，事业", nullptr);
        }
        return workbook_close(book) == LXW_NO_ERROR;
    }
};

// Files the chooser's tests make and compare; QML cannot write or hash a file.
class TestFiles : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE static bool makeFolder(const QString &path) { return QDir().mkpath(path); }
    Q_INVOKABLE static bool removeFolder(const QString &path) { return QDir(path).removeRecursively(); }
    Q_INVOKABLE static bool write(const QString &path, const QString &text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }
    // The SHA-256 of the file in hex, "" when it cannot be read.
    Q_INVOKABLE static QString hash(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash sha(QCryptographicHash::Sha256);
        sha.addData(&file);
        return QString::fromLatin1(sha.result().toHex());
    }
    Q_INVOKABLE static QString homePath() { return QDir::homePath(); }
};

// The web addresses the screens open (Qt.openUrlExternally), kept instead of starting a
// browser, so a test can read which address a link opened.
class UrlRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY opened)
public:
    int count() const { return int(m_urls.size()); }
    Q_INVOKABLE QString at(int i) const { return m_urls.value(i); }
    Q_INVOKABLE void clear() { m_urls.clear(); emit opened(); }
public slots:
    void open(const QUrl &url) { m_urls << url.toString(); emit opened(); }
signals:
    void opened();
private:
    QStringList m_urls;
};

// The version the About row must show, read from the build's own files rather than from
// the compile definitions the app is built with: the project() line of the top-level
// CMakeLists.txt and the build number in the CMake cache. "" when either cannot be read.
QString versionFromBuildFiles()
{
    QFile lists(QStringLiteral(TESSORY_SOURCE_DIR "/CMakeLists.txt"));
    QFile cache(QStringLiteral(TESSORY_BINARY_DIR "/CMakeCache.txt"));
    if (!lists.open(QIODevice::ReadOnly) || !cache.open(QIODevice::ReadOnly))
        return {};
    const auto version = QRegularExpression(QStringLiteral(R"(project\(\s*Tessory\s+VERSION\s+([0-9.]+))"))
                             .match(QString::fromUtf8(lists.readAll()));
    const auto build = QRegularExpression(QStringLiteral(R"(^TESSORY_BUILD_NUMBER:\w+=(.*)$)"),
                                          QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(cache.readAll()));
    if (!version.hasMatch() || !build.hasMatch())
        return {};
    return version.captured(1) + u'(' + build.captured(1).trimmed() + u')';
}

// Each test file runs in its own process with a fresh documents directory, so the store
// the screens open is a real file that no other test sees.
class Setup : public QObject {
    Q_OBJECT
public:
    Setup() = default;
    ~Setup()
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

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
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(
            QStringLiteral("expectedVersion"),
            versionFromBuildFiles());
        engine->rootContext()->setContextProperty(QStringLiteral("documentsPath"), m_documents.path());
        engine->rootContext()->setContextProperty(QStringLiteral("workbooks"), &m_workbooks);
        engine->rootContext()->setContextProperty(QStringLiteral("files"), &m_files);
        engine->rootContext()->setContextProperty(QStringLiteral("openedUrls"), &m_urls);
    }

private:
    QTemporaryDir m_documents;
    TestWorkbooks m_workbooks;
    TestFiles m_files;
    UrlRecorder m_urls;
};

QUICK_TEST_MAIN_WITH_SETUP(tessory, Setup)

#include "tst_qml.moc"
