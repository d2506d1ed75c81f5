#pragma once

#include <qcorotask.h>

#include <QObject>
#include <QString>
#include <QStringList>

// Keeps the persisted sign-in "pb_auth" in the platform's secret service. Without a
// usable secret service it keeps nothing at all: the sign-in then lasts for this run
// only, because writing it anywhere else would leave the token in clear on disk.
class AuthKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr auto kKey = "pb_auth";

    // `service` names the entry's owner in the secret service; `preferencesFile` is the
    // INI file of the preference store ("" = the user's own settings).
    explicit AuthKeeper(QString service, QString preferencesFile = {}, QObject *parent = nullptr);

    // The persisted text, "" when there is none. A text left in the preference store by
    // an older version moves into the secret service once and leaves the preferences.
    QCoro::Task<QString> load();
    // Queues a write; writes run one at a time in the order given, so the last one wins.
    void save(const QString &text);
    // Completes when every queued write has finished.
    QCoro::Task<void> flushed();

    // False once the secret service failed; from then on nothing is written.
    bool available() const { return m_available; }

signals:
    void idle();

private:
    QCoro::Task<QString> readSecret();
    QCoro::Task<bool> writeSecret(const QString &text);
    QCoro::Task<void> drain();
    void markUnavailable(const QString &why);
    QString takePreference();

    QString m_service;
    QString m_preferencesFile;
    QStringList m_pending;
    bool m_writing = false;
    bool m_available = true;
};
