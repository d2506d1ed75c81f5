#pragma once

// tessory-calc's operation registry.
//
// The program reads one JSON object per line and answers one JSON object per line. The
// member "op" names the operation; its handler gets the whole request object and returns
// the answer object. To add operations, put a file `ops_<area>.cpp` in this folder (CMake
// picks up every *.cpp here) and register each handler at namespace scope:
//
//     static QJsonObject myOp(const QJsonObject &request) { ... }
//     TESSORY_CALC_OP("myOp", myOp);
//
// A handler reports bad arguments by throwing calc::OpError with a clear message; the
// program answers {"error": message} for that line and goes on. Any other exception is
// answered the same way with a generic message. If the new file needs extra libraries, add
// `ops_<area>.cmake` beside it: it is include()d with the target `tessory-calc` defined.

#include "calendar/calendar.h"

#include <QJsonObject>
#include <QString>

namespace calc {

struct OpError {
    QString message;
};

using OpHandler = QJsonObject (*)(const QJsonObject &request);

void registerOp(const char *name, OpHandler handler);
OpHandler findOp(const QString &name); // nullptr when unknown

struct Registrar {
    Registrar(const char *name, OpHandler handler) { registerOp(name, handler); }
};

// Argument readers: throw OpError naming the member when it is missing or malformed.
// Moments are "YYYY-MM-DD HH:MM:SS" and dates "YYYY-MM-DD" inside 0001-01-01..2200-12-31.
calendar::Moment momentArg(const QJsonObject &request, const char *key);
calendar::Date dateArg(const QJsonObject &request, const char *key);
int intArg(const QJsonObject &request, const char *key, int min, int max);
bool boolArg(const QJsonObject &request, const char *key); // true/false or 1/0
QString stringArg(const QJsonObject &request, const char *key);

} // namespace calc

#define TESSORY_CALC_CONCAT2(a, b) a##b
#define TESSORY_CALC_CONCAT(a, b) TESSORY_CALC_CONCAT2(a, b)
#define TESSORY_CALC_OP(name, handler) \
    static const calc::Registrar TESSORY_CALC_CONCAT(tessoryCalcRegistrar_, __LINE__)(name, handler)
