#pragma once

#include "yao_type.h"

#include <QList>
#include <QString>
#include <QStringList>

// The casting input's rules, apart from the views: the hand-typed month and day, and the
// digits field of yang-face counts.
namespace liuyao_input {

// "" when the text passes, else the message shown under the field.
QString validateMonth(const QString &month); // its last character must be a month branch
QString validateDay(const QString &day);     // one of the sixty pairs

// Completion suggestions: none for an empty text, else the entries that contain it.
QStringList monthSuggestions(const QString &typed);
QStringList daySuggestions(const QString &typed);

// Lines after typing `digits` (yang-face counts, bottom line first) over `lines`: position
// p sets index 5 − p; lines beyond the text keep their kinds; characters other than 0–3
// are skipped (the field never lets them in).
QList<YaoType> applyDigits(QList<YaoType> lines, const QString &digits);
// The six digits of a line list, bottom line first.
QString digitsOf(const QList<YaoType> &lines);

// The line cast by three coin faces (true = the 阳 face, the coin's down side).
YaoType lineOfFaces(const QList<bool> &yangFaces);

} // namespace liuyao_input
