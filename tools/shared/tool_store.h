#pragma once

// What the command-line tools over the record store share: the app's preferences (whose
// "dbname" names the current store of a documents folder) and their JSON-lines report.

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace toolstore {

// The same preferences as the app, so a tool picks the store the app would open.
inline void useAppPreferences()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessory"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tessory"));
}

// One report line: a compact JSON object.
inline void printLine(const QJsonObject &object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace toolstore
