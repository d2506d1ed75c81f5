#pragma once

// Talks to the real tessory-calc binary (TESSORY_CALC_PATH) as a script does: one JSON line
// per request in, one JSON line per answer out.

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>

namespace calctest {

// Sends every request as one line and returns the answers, one per request.
inline QList<QJsonObject> ask(const QList<QByteArray> &requests)
{
    QProcess calc;
    calc.start(QStringLiteral(TESSORY_CALC_PATH), QStringList());
    if (!calc.waitForStarted())
        return {};
    for (const QByteArray &line : requests)
        calc.write(line + '\n');
    calc.closeWriteChannel();
    calc.waitForFinished(30000);
    QList<QJsonObject> out;
    for (const QByteArray &line : calc.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    }
    return out;
}

} // namespace calctest
