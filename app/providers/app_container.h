#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

class QJSEngine;
class BaziCreate;

// The one state container of the process. Every state holder lives here and is
// published to QML through this object, so that screens and background work (the
// sync) read and change exactly the same state.
class AppContainer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Colour mode: 0 follow the platform, 1 light, 2 dark.
    Q_PROPERTY(int themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    // The BaZi draft.
    Q_PROPERTY(BaziCreate *baziCreate READ baziCreate CONSTANT)

public:
    static AppContainer *create(QQmlEngine *, QJSEngine *);

    int themeMode() const { return m_themeMode; }
    QString appVersion() const;
    BaziCreate *baziCreate() const { return m_baziCreate; }

    // Whether screens should draw dark: mode 2, or mode 0 with a dark platform.
    Q_INVOKABLE bool isDarkMode() const;
    Q_INVOKABLE void updateTheme(int mode);

    // The directory that holds the store file: the platform's documents directory unless
    // a test or the screenshot tool points it elsewhere.
    QString documentsDirectory() const;
    void setDocumentsDirectory(const QString &path);

signals:
    void themeModeChanged();

private:
    friend AppContainer *appContainer();
    AppContainer();

    int m_themeMode = 0;
    QString m_documentsDirectory;
    BaziCreate *m_baziCreate = nullptr;
};

// Created on first access and never disposed: it outlives every window and engine.
AppContainer *appContainer();
