#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A real PocketBase for one test: the pinned binary with the project's migrations and the
// test mail sink, on a free loopback port and a fresh temporary data folder. Stopped and
// removed by the destructor.
class PbTestServer {
public:
    PbTestServer() = default;
    ~PbTestServer();

    // Starts it and waits until /api/health answers; false (with `error()`) otherwise.
    bool start();
    // Stops and starts it again on the same port (when still free) with the same data.
    bool restart();
    // Stops the process (the data folder stays, so `start` again resumes the same data).
    void stop();
    // From the next start on, only the project's migrations up to this file name run (a
    // server as it was before the later ones); "" for all of them.
    void setMigrationsUpTo(const QString &lastFile) { m_lastMigration = lastFile; }
    QUrl url() const;
    // The server's process id (0 when stopped), for reading its memory and CPU in /proc.
    qint64 pid() const { return m_process ? m_process->processId() : 0; }
    // Its data folder, for the CLI commands that work on the same database (superuser).
    QString dataDir() const;
    bool isRunning() const { return m_process && m_process->state() == QProcess::Running; }
    QString error() const { return m_error; }
    // Everything the server printed so far (the mail sink writes MAILSINK lines there).
    QString output();
    // Waits up to `ms` for `needle` to appear in the output.
    bool waitForOutput(const QString &needle, int ms = 15000);
    // Forgets how often each client has signed in, signed up or asked for mail (the limits
    // of the migrations stay on). Tests that sign in several times call it first, so the
    // run as a whole never meets the limit a person at one address would.
    bool forgetRateLimits();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    bool m_keepPort = false;
    QString m_error;
    QByteArray m_output;
    QString m_lastMigration;

    // The folder of migrations to run: the project's own, or a copy of its first ones.
    QString migrationsDir();
};
