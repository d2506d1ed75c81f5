#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// A backup file handed to the app from outside: the command line (the file manager starts
// "Tessory file.vesk") or a second start that passed its file to this one. The app root
// asks whether to restore it (OpenFileQuestion.qml); nothing is restored without that.
class OpenFileRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The file waiting for the question, empty when none is.
    Q_PROPERTY(QUrl pending READ pending NOTIFY pendingChanged)

public:
    static OpenFileRequest *instance();
    static OpenFileRequest *create(QQmlEngine *, QJSEngine *);

    QUrl pending() const { return m_pending; }

    // A command-line argument: a path (relative ones against `workingDirectory`) or a URL.
    void requestArgument(const QString &argument, const QString &workingDirectory);
    Q_INVOKABLE void request(const QUrl &file);
    // The pending file, which is then no longer pending.
    Q_INVOKABLE QUrl take();

signals:
    void pendingChanged();

private:
    using QObject::QObject;
    QUrl m_pending;
};
