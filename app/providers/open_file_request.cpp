#include "open_file_request.h"

OpenFileRequest *OpenFileRequest::instance()
{
    static OpenFileRequest *const request = new OpenFileRequest;
    return request;
}

OpenFileRequest *OpenFileRequest::create(QQmlEngine *, QJSEngine *)
{
    // One object for every engine and for the launcher, which fills it before QML exists.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void OpenFileRequest::requestArgument(const QString &argument, const QString &workingDirectory)
{
    if (argument.isEmpty())
        return;
    request(QUrl::fromUserInput(argument, workingDirectory, QUrl::AssumeLocalFile));
}

void OpenFileRequest::request(const QUrl &file)
{
    if (file.isEmpty())
        return;
    // A file handed over while the question is open replaces the one it asks about.
    m_pending = file;
    emit pendingChanged();
}

QUrl OpenFileRequest::take()
{
    QUrl file;
    std::swap(file, m_pending);
    if (!file.isEmpty())
        emit pendingChanged();
    return file;
}
