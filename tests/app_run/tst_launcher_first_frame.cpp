// The real Tessory binary, started the way a user starts it (offscreen here) with a
// throw-away HOME, until its first frame. Debug and info messages are switched off, so
// standard error must stay empty: a warning, a critical message, or a library printing on
// its own fails the start.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class LauncherFirstFrameTest : public QObject {
    Q_OBJECT

private slots:
    void firstFrameWithoutWarnings()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TESSORY_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} [%{category}]: %{message}"));

        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TESSORY_BINARY), {});
        QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
        const bool finished = process.waitForFinished(60000);
        if (!finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(finished, qPrintable(QStringLiteral("no first frame within 60 s; stderr:\n") + err));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 qPrintable(QStringLiteral("the start crashed or failed (exit code %1); stderr:\n%2")
                                .arg(process.exitCode()).arg(err)));
        QVERIFY2(out.contains(QStringLiteral("first-frame")), qPrintable(out));

        QVERIFY2(err.trimmed().isEmpty(), qPrintable(QStringLiteral("standard error of the start:\n") + err));
    }
};

QTEST_GUILESS_MAIN(LauncherFirstFrameTest)
#include "tst_launcher_first_frame.moc"
