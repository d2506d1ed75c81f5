/*
 * Keeps each Qt log message in two process-wide lists, which a mutex guards because any thread may
 * log, and hands it on to the handler installed before.
 */
#include "cloud_test_support.h"

#include <QMutex>

namespace cloudtest {

namespace {
QMutex mutex;
QStringList captured;
QStringList everything;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&mutex);
        captured.append(text);
        everything.append(text);
    }
    // Runs outside the lock, so slow printing does not hold up other threads.
    if (previous)
        previous(type, context, text);
}
} // namespace

LogCapture::LogCapture()
{
    previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
}

QStringList LogCapture::lines()
{
    QMutexLocker lock(&mutex);
    return captured;
}

QStringList LogCapture::allLines()
{
    QMutexLocker lock(&mutex);
    return everything;
}

void LogCapture::clear()
{
    QMutexLocker lock(&mutex);
    captured.clear();
}

} // namespace cloudtest
