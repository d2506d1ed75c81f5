// One window per user: the real launcher started twice with one throw-away HOME. The second
// start hands its file (a path or a file:// URL) to the first and ends at once with status
// 0; the first reports what it got. Run with a session bus (isolated.sh keyring) and without
// one (isolated.sh none: the local socket); a start after a crash runs; a copy that can reach the running one in
// neither way (another runtime folder, no bus) refuses to start instead of opening the
// same store.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

QProcessEnvironment launcherEnvironment(const QString &runtimeDir = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESSORY_REPORT_HANDOVERS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
    if (!runtimeDir.isEmpty())
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    return env;
}

struct Launcher {
    QProcess process;
    QString out;

    explicit Launcher(const QProcessEnvironment &env, const QString &workingDir = {})
    {
        process.setProcessEnvironment(env);
        if (!workingDir.isEmpty())
            process.setWorkingDirectory(workingDir);
    }
    ~Launcher()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(10000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }
    // Waits until a line of standard output starts with `prefix`; returns that line.
    QString waitForLine(const QString &prefix, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            out += QString::fromUtf8(process.readAllStandardOutput());
            const QStringList lines = out.split(QLatin1Char('\n'));
            for (const QString &line : lines.mid(0, lines.size() - 1)) {
                if (line.startsWith(prefix))
                    return line;
            }
            if (process.state() == QProcess::NotRunning)
                return {};
            process.waitForReadyRead(200);
        }
        return {};
    }
};

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartHandsItsFileOver_data()
    {
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("relative path") << false;
        QTest::newRow("file URL") << true;
    }

    void secondStartHandsItsFileOver()
    {
        QFETCH(bool, asUrl);
        // isolated.sh keyring gives a session bus, isolated.sh none a runtime folder only.
        const bool withBus = qEnvironmentVariableIsSet("TESSORY_TEST_KEYRING");
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString backup = files.filePath(QStringLiteral("备份 1.vesk"));

        Launcher first(launcherEnvironment());
        first.process.start(QStringLiteral(TESSORY_BINARY), {});
        const QString ready = first.waitForLine(QStringLiteral("ready"));
        QVERIFY2(!ready.isEmpty(), qPrintable(first.out + first.process.readAllStandardError()));
        QVERIFY2(ready.contains(withBus ? QStringLiteral("session bus") : QStringLiteral("local socket")),
                 qPrintable(ready));

        // The second starts in the folder of the file and names it relatively (as a file
        // manager may), or by URL; the first, elsewhere, gets the absolute file.
        Launcher second(launcherEnvironment(), files.path());
        const QString argument = asUrl ? QUrl::fromLocalFile(backup).toString() : QStringLiteral("备份 1.vesk");
        second.process.start(QStringLiteral(TESSORY_BINARY), {argument});
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QVERIFY2(QString::fromUtf8(second.process.readAllStandardOutput()).contains(QStringLiteral("handed-over")),
                 qPrintable(second.process.readAllStandardError()));

        const QString activated = first.waitForLine(QStringLiteral("activated"), 20000);
        QCOMPARE(activated, QStringLiteral("activated ") + QUrl::fromLocalFile(backup).toString());
        QCOMPARE(first.process.state(), QProcess::Running);

        // A plain start only brings the window to the front.
        Launcher third(launcherEnvironment());
        third.process.start(QStringLiteral(TESSORY_BINARY), {});
        QVERIFY(third.process.waitForFinished(20000));
        QCOMPARE(third.process.exitCode(), 0);
        first.out.clear();
        QCOMPARE(first.waitForLine(QStringLiteral("activated"), 20000), QStringLiteral("activated "));
    }

    // A copy that crashed leaves its lock and socket behind: the next start finds nobody
    // answering, takes both over and runs.
    void startAfterCrashRuns()
    {
        Launcher crashed(launcherEnvironment());
        crashed.process.start(QStringLiteral(TESSORY_BINARY), {});
        QVERIFY(!crashed.waitForLine(QStringLiteral("ready")).isEmpty());
        crashed.process.kill();
        QVERIFY(crashed.process.waitForFinished(10000));
        QVERIFY(QFile::exists(QDir::home().filePath(QStringLiteral("Documents/.tessory.lock"))));

        Launcher next(launcherEnvironment());
        next.process.start(QStringLiteral(TESSORY_BINARY), {});
        const QString ready = next.waitForLine(QStringLiteral("ready"), 20000);
        QVERIFY2(!ready.isEmpty(), qPrintable(next.out + next.process.readAllStandardError()));
        QCOMPARE(next.process.state(), QProcess::Running);
    }

    // Neither the bus nor the socket reaches the running copy: the lock next to the store
    // refuses the second writer, and says why.
    void unreachableCopyRefusesSecondWriter()
    {
        if (qEnvironmentVariableIsSet("TESSORY_TEST_KEYRING"))
            QSKIP("needs a start without a session bus (isolated.sh none)");
        Launcher first(launcherEnvironment());
        first.process.start(QStringLiteral(TESSORY_BINARY), {});
        QVERIFY(!first.waitForLine(QStringLiteral("ready")).isEmpty());

        QTemporaryDir otherRuntime;
        QVERIFY(otherRuntime.isValid());
        QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Launcher second(launcherEnvironment(otherRuntime.path()));
        second.process.start(QStringLiteral(TESSORY_BINARY), {});
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 1);
        const QString err = QString::fromUtf8(second.process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("Tessory 已在运行")), qPrintable(err));
        QCOMPARE(first.process.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
