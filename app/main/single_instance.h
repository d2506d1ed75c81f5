#pragma once

#include "main.h"

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace tessory {

// One running copy per user, and one writer of the record store. A start while a copy runs
// hands its file argument to that copy (which comes to the front) and ends: through the
// session bus when there is one (the name is the app's id, the method Activate(file)),
// else through a local socket in the user's runtime folder. Whatever the way, the copy
// that stays also holds a lock file next to the store, so a copy that can reach neither
// (another session without a bus, another runtime folder) refuses to start rather than
// write the same store unknowingly.
class TESSORY_APP_EXPORT SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tessory.Tessory")

public:
    enum class Claim {
        First,      // this process is the one: it listens, holds the lock, and runs the app
        HandedOver, // a running copy took the file and came to the front; end with 0
        Refused,    // a running copy holds the store but cannot be reached; end without a window
    };

    // `appId`: the session-bus name and socket name; `storeDirectory`: where the lock goes.
    SingleInstance(QString appId, QString storeDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // `file`: a URL (file:///…) or "" for a plain start.
    Claim claim(const QString &file);
    // How this copy can be reached after claim() answered First: "session bus",
    // "local socket" or both, joined by "+".
    QString reachableBy() const;
    QString lockPath() const;

public slots:
    // Called over the session bus by a later start.
    Q_SCRIPTABLE void Activate(const QString &file);

signals:
    // A later start handed over `file` ("" for none): show the window.
    void activated(const QString &file);

private:
    bool handOverByBus(const QString &file) const;
    bool handOverBySocket(const QString &file) const;
    bool listenOnBus();
    bool listenOnSocket();
    QString socketPath() const;
    QString objectPath() const;

    QString m_appId;
    QString m_storeDirectory;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_onBus = false;
};

} // namespace tessory
