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
// An operation answered at high rates may instead write its answer straight into a
// calc::JsonWriter (register it the same way with a handler of type OpWriter); this skips
// building a QJsonObject, which costs more than the calendar work itself.
//
// A handler reports bad arguments by throwing calc::OpError with a clear message; the
// program answers {"error": message} for that line and goes on. Any other exception is
// answered the same way with a generic message. If the new file needs extra libraries, add
// `ops_<area>.cmake` beside it: it is include()d with the target `tessory-calc` defined.

#include "calendar/calendar.h"

#include <QJsonObject>

#include <string>
#include <QString>

namespace calc {

struct OpError {
    QString message;
};

// Compact JSON written in call order into a reused buffer. Commas are placed automatically;
// keys are plain ASCII names, string values are escaped as JSON requires.
class JsonWriter {
public:
    JsonWriter &beginObject();
    JsonWriter &endObject();
    JsonWriter &beginArray();
    JsonWriter &endArray();
    JsonWriter &key(const char *name);
    JsonWriter &value(const QString &text);
    JsonWriter &value(int number);
    JsonWriter &value(bool flag);
    JsonWriter &null();
    template <typename T>
    JsonWriter &field(const char *name, const T &v) { return key(name).value(v); }

    void clear();
    // Replaces the content with an already serialised JSON text.
    void assign(const QByteArray &json)
    {
        m_out.assign(json.constData(), size_t(json.size()));
        m_needComma = true;
    }
    const std::string &bytes() const { return m_out; }

private:
    void separate();
    void appendEscaped(const QString &text);
    // A std::string rather than QByteArray: every append of the latter goes through its
    // general insert(), a fifth of the tool's time on the pillars lines.
    std::string m_out;
    bool m_needComma = false;
};

using OpHandler = QJsonObject (*)(const QJsonObject &request);
using OpWriter = void (*)(const QJsonObject &request, JsonWriter &out);

struct Op {
    OpHandler handler = nullptr;
    OpWriter writer = nullptr;
    explicit operator bool() const { return handler || writer; }
};

void registerOp(const char *name, OpHandler handler);
void registerOp(const char *name, OpWriter writer);
Op findOp(const QString &name); // empty when unknown

struct Registrar {
    Registrar(const char *name, OpHandler handler) { registerOp(name, handler); }
    Registrar(const char *name, OpWriter writer) { registerOp(name, writer); }
};

// Argument readers: throw OpError naming the member when it is missing or malformed.
// Moments are "YYYY-MM-DD HH:MM:SS" and dates "YYYY-MM-DD" inside 0001-01-01..2200-12-31.
calendar::Moment momentArg(const QJsonObject &request, const char *key);
calendar::Date dateArg(const QJsonObject &request, const char *key);
int intArg(const QJsonObject &request, const char *key, int min, int max);
// A civil year min..max, for the operations that answer in Chinese ("缺少 \"year\"",
// "\"year\" 须为 1 至 2199 之间的整数年份").
int yearArg(const QJsonObject &request, const char *key, int min, int max);
bool boolArg(const QJsonObject &request, const char *key); // true/false or 1/0
QString stringArg(const QJsonObject &request, const char *key);
// The chart operations' "format": absent or "json" for the chart's members, "text" for
// {"text": the chart as text (chart_sheet.h)}; anything else is an error.
bool textFormatArg(const QJsonObject &request);
// An optional string member ("name", "question"): "" when absent or null.
QString optionalStringArg(const QJsonObject &request, const char *key);

} // namespace calc

#define TESSORY_CALC_CONCAT2(a, b) a##b
#define TESSORY_CALC_CONCAT(a, b) TESSORY_CALC_CONCAT2(a, b)
#define TESSORY_CALC_OP(name, handler) \
    static const calc::Registrar TESSORY_CALC_CONCAT(tessoryCalcRegistrar_, __LINE__)(name, handler)
