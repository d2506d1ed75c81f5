/*
 * Stores one text under a fixed key through QtKeychain, where each operation is a job whose
 * finished signal a coroutine awaits. save only queues, and a single drain loop passes the texts
 * to writeSecret one by one. The first error other than a missing entry sets m_available to false
 * for good, which ends the loop and turns later saves into no-ops.
 */
#include "service/account/auth_keeper.h"

#include "service/backend/cloud_log.h"

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QPointer>
#include <QSettings>

#include <memory>

namespace {

// Jobs are deleted by us after their result is read, not by QtKeychain on emission.
template<typename Job>
std::unique_ptr<Job, void (*)(Job *)> makeJob(const QString &service)
{
    auto *job = new Job(service);
    job->setAutoDelete(false);
    // Never fall back to a settings file: that would store the token in clear.
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(AuthKeeper::kKey));
    // deleteLater, because the awaiting coroutine resumes while the job is still emitting
    // finished; a plain delete would destroy the sender under its own signal.
    return {job, [](Job *j) { j->deleteLater(); }};
}

} // namespace

AuthKeeper::AuthKeeper(QString service, QString preferencesFile, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_preferencesFile(std::move(preferencesFile))
{
}

void AuthKeeper::markUnavailable(const QString &why)
{
    if (!m_available)
        return;
    m_available = false;
    qCWarning(lcCloud).noquote() << "系统密钥服务不可用，登录状态只保存在本次运行中:" << why;
}

QCoro::Task<QString> AuthKeeper::readSecret()
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    // A missing entry and a failed read both give an empty text, but only the failure marks the
    // service unavailable.
    if (job->error() != QKeychain::EntryNotFound)
        markUnavailable(job->errorString());
    co_return QString();
}

QCoro::Task<bool> AuthKeeper::writeSecret(const QString &text)
{
    // An empty text stands for signed out, so the entry is deleted; finding none to delete counts
    // as success.
    if (text.isEmpty()) {
        auto job = makeJob<QKeychain::DeletePasswordJob>(m_service);
        job->start();
        co_await qCoro(job.get(), &QKeychain::Job::finished);
        if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
            co_return true;
        markUnavailable(job->errorString());
        co_return false;
    }
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service);
    job->setTextData(text);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError)
        co_return true;
    markUnavailable(job->errorString());
    co_return false;
}

QString AuthKeeper::takePreference()
{
    std::unique_ptr<QSettings> settings = m_preferencesFile.isEmpty()
        ? std::make_unique<QSettings>()
        : std::make_unique<QSettings>(m_preferencesFile, QSettings::IniFormat);
    const QString key = QString::fromLatin1(kKey);
    if (!settings->contains(key))
        return {};
    const QString text = settings->value(key).toString();
    // Removed even when the secret service is missing: a token must not stay in clear.
    settings->remove(key);
    settings->sync();
    return text;
}

QCoro::Task<QString> AuthKeeper::load()
{
    QPointer<AuthKeeper> self(this);
    const QString secret = co_await readSecret();
    if (!self)
        co_return QString();
    if (!secret.isEmpty())
        co_return secret;
    // Also reached after a failed read: the old text is then returned for this run but not
    // written.
    const QString moved = takePreference();
    if (!moved.isEmpty() && m_available) {
        save(moved);
        co_await flushed();
    }
    co_return moved;
}

void AuthKeeper::save(const QString &text)
{
    if (!m_available)
        return;
    m_pending.append(text);
    // A running drain picks the new text up in its loop; a second one would let two writes
    // overlap.
    if (!m_writing)
        drain();
}

QCoro::Task<void> AuthKeeper::drain()
{
    QPointer<AuthKeeper> self(this);
    m_writing = true;
    while (self && !m_pending.isEmpty() && m_available) {
        // The local copy keeps the text alive while writeSecret, which takes a reference, is
        // suspended.
        const QString next = m_pending.takeFirst();
        co_await writeSecret(next);
    }
    if (!self)
        co_return;
    // Texts are left here only if the service failed midway. The flag falls before idle is
    // emitted, so a save made by a handler can start a new drain.
    m_pending.clear();
    m_writing = false;
    emit idle();
}

QCoro::Task<void> AuthKeeper::flushed()
{
    // Without a running drain nothing would emit idle, and the wait would not end.
    if (m_writing)
        co_await qCoro(this, &AuthKeeper::idle);
}
