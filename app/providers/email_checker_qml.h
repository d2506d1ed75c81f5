#pragma once

#include "email_checker.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// The e-mail check of the account screens, for QML.
class EmailChecker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EmailChecker(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool isValidEmail(const QString &text) const { return email_checker::isValidEmail(text); }
};
