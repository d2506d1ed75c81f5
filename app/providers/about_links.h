#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The maker's addresses every screen opens (the Mine tab, the account screens' privacy
// line); settings of the build (TESSORY_SITE_URL, TESSORY_HOME_URL), so a rebranded build
// changes them without touching a screen.
class AboutLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString officialSite READ officialSite CONSTANT)
    Q_PROPERTY(QString privacyPolicy READ privacyPolicy CONSTANT)
    Q_PROPERTY(QString productHome READ productHome CONSTANT)

public:
    using QObject::QObject;

    static QString officialSite() { return QStringLiteral(TESSORY_SITE_URL); }
    static QString privacyPolicy() { return officialSite() + QStringLiteral("/privacy-policy.html"); }
    static QString productHome() { return QStringLiteral(TESSORY_HOME_URL); }
};
