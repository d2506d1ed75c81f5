// tessory-calc: one JSON object per line on standard input, one answer per line on standard
// output, same order, flushed line by line. See calc_ops.h for the operations' registry.

#include "calc_ops.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>

namespace calc {

namespace {

std::map<QString, Op> &registry()
{
    static std::map<QString, Op> ops;
    return ops;
}

QString rangeHint()
{
    return QStringLiteral("between 0001-01-01 and 2200-12-31");
}

QJsonValue member(const QJsonObject &request, const char *key)
{
    const QJsonValue v = request.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        throw OpError{QStringLiteral("missing \"%1\"").arg(QLatin1String(key))};
    return v;
}

} // namespace

void registerOp(const char *name, OpHandler handler)
{
    registry()[QString::fromUtf8(name)] = Op{handler, nullptr};
}

void registerOp(const char *name, OpWriter writer)
{
    registry()[QString::fromUtf8(name)] = Op{nullptr, writer};
}

Op findOp(const QString &name)
{
    const auto it = registry().find(name);
    return it == registry().end() ? Op{} : it->second;
}

void JsonWriter::clear()
{
    m_out.clear(); // keeps the capacity: no allocation per line once warm
    m_needComma = false;
}

void JsonWriter::separate()
{
    if (m_needComma)
        m_out += ',';
}

JsonWriter &JsonWriter::beginObject()
{
    separate();
    m_out += '{';
    m_needComma = false;
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    m_out += '}';
    m_needComma = true;
    return *this;
}

JsonWriter &JsonWriter::beginArray()
{
    separate();
    m_out += '[';
    m_needComma = false;
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    m_out += ']';
    m_needComma = true;
    return *this;
}

JsonWriter &JsonWriter::key(const char *name)
{
    separate();
    m_out += '"';
    m_out += name;
    m_out += "\":";
    m_needComma = false;
    return *this;
}

// UTF-16 to UTF-8 straight into the line, JSON escapes included; an unpaired surrogate
// becomes U+FFFD, as QString::toUtf8 does. Room for the worst case (six bytes per unit, a
// control character's \u escape) is made once and the unused tail cut after.
void JsonWriter::appendEscaped(const QString &text)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = p + text.size();
    const size_t start = m_out.size();
    m_out.resize(start + size_t(text.size()) * 6);
    char *out = m_out.data() + start;
    while (p < end) {
        char32_t c = *p++;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            else
                c = 0xFFFD;
        }
        if (c == u'"' || c == u'\\') {
            *out++ = '\\';
            *out++ = char(c);
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            *out++ = '\\';
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 0xF];
        } else if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    m_out.resize(size_t(out - m_out.data()));
}

JsonWriter &JsonWriter::value(const QString &text)
{
    separate();
    m_out += '"';
    appendEscaped(text);
    m_out += '"';
    m_needComma = true;
    return *this;
}

JsonWriter &JsonWriter::value(int number)
{
    separate();
    m_out += std::to_string(number);
    m_needComma = true;
    return *this;
}

JsonWriter &JsonWriter::value(bool flag)
{
    separate();
    m_out += flag ? "true" : "false";
    m_needComma = true;
    return *this;
}

JsonWriter &JsonWriter::null()
{
    separate();
    m_out += "null";
    m_needComma = true;
    return *this;
}

calendar::Moment momentArg(const QJsonObject &request, const char *key)
{
    const QJsonValue v = member(request, key);
    const auto m = v.isString() ? calendar::parseMoment(v.toString()) : std::nullopt;
    if (!m)
        throw OpError{QStringLiteral("\"%1\" must be a moment \"YYYY-MM-DD HH:MM:SS\" that exists, %2")
                          .arg(QLatin1String(key), rangeHint())};
    return *m;
}

calendar::Date dateArg(const QJsonObject &request, const char *key)
{
    const QJsonValue v = member(request, key);
    const auto d = v.isString() ? calendar::parseDate(v.toString()) : std::nullopt;
    if (!d)
        throw OpError{QStringLiteral("\"%1\" must be a date \"YYYY-MM-DD\" that exists, %2")
                          .arg(QLatin1String(key), rangeHint())};
    return *d;
}

int intArg(const QJsonObject &request, const char *key, int min, int max)
{
    const QJsonValue v = member(request, key);
    const double d = v.toDouble(qQNaN());
    // Range first: converting a double outside the integer range (1e300) is undefined.
    if (!v.isDouble() || !(d >= min && d <= max) || d != std::floor(d))
        throw OpError{QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                          .arg(QLatin1String(key)).arg(min).arg(max)};
    return int(d);
}

int yearArg(const QJsonObject &request, const char *key, int min, int max)
{
    const QJsonValue v = request.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        throw OpError{QStringLiteral("缺少 \"%1\"").arg(QLatin1String(key))};
    const double d = v.toDouble(qQNaN());
    if (!v.isDouble() || !(d >= min && d <= max) || d != std::floor(d))
        throw OpError{QStringLiteral("\"%1\" 须为 %2 至 %3 之间的整数年份").arg(QLatin1String(key)).arg(min).arg(max)};
    return int(d);
}

bool boolArg(const QJsonObject &request, const char *key)
{
    const QJsonValue v = member(request, key);
    if (v.isBool())
        return v.toBool();
    if (v.isDouble() && (v.toDouble() == 0.0 || v.toDouble() == 1.0))
        return v.toDouble() == 1.0;
    throw OpError{QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key))};
}

QString stringArg(const QJsonObject &request, const char *key)
{
    const QJsonValue v = member(request, key);
    if (!v.isString())
        throw OpError{QStringLiteral("\"%1\" must be a string").arg(QLatin1String(key))};
    return v.toString();
}

bool textFormatArg(const QJsonObject &request)
{
    const QJsonValue v = request.value(QLatin1String("format"));
    if (v.isUndefined() || v.isNull())
        return false;
    if (v.isString() && v.toString() == QLatin1String("json"))
        return false;
    if (v.isString() && v.toString() == QLatin1String("text"))
        return true;
    const QString given = v.isString() ? u'"' + v.toString() + u'"' : QStringLiteral("非字符串的值");
    throw OpError{QStringLiteral("未知的输出格式 %1：\"format\" 只能是 \"json\" 或 \"text\"").arg(given)};
}

QString optionalStringArg(const QJsonObject &request, const char *key)
{
    const QJsonValue v = request.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        throw OpError{QStringLiteral("\"%1\" 必须是字符串").arg(QLatin1String(key))};
    return v.toString();
}

} // namespace calc

namespace {

// Writes the answer to one request line into `out`.
void answer(const std::string &line, calc::JsonWriter &out)
{
    const auto fail = [&out](const QString &message) {
        out.clear();
        out.beginObject().field("error", message).endObject();
    };
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), qsizetype(line.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("malformed JSON: %1").arg(parseError.errorString()));
    if (!doc.isObject())
        return fail(QStringLiteral("each line must be one JSON object"));
    const QJsonObject request = doc.object();
    const QJsonValue op = request.value(QLatin1String("op"));
    if (!op.isString())
        return fail(QStringLiteral("missing \"op\""));
    const calc::Op found = calc::findOp(op.toString());
    if (!found)
        return fail(QStringLiteral("unknown op \"%1\"").arg(op.toString()));
    try {
        out.clear();
        if (found.writer) {
            found.writer(request, out);
        } else {
            out.assign(QJsonDocument(found.handler(request)).toJson(QJsonDocument::Compact));
        }
    } catch (const calc::OpError &e) {
        fail(e.message);
    } catch (const std::exception &e) {
        fail(QStringLiteral("internal error: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        fail(QStringLiteral("internal error"));
    }
}

// Request lines are read in bounded pieces: a line longer than this is answered with an
// error without ever being held whole (one 200 MB line once cost 833 MB resident), and the
// tool goes on with the next line. No request comes near it.
constexpr size_t kMaxLineBytes = 1 << 20;

// The lines of standard input, at most kMaxLineBytes each (not counting the line end).
class LineReader {
public:
    enum class Result { Line, TooLong, End };

    // The next line into `line`, without its "\n" or "\r\n". TooLong when it is longer
    // than kMaxLineBytes: what was read of it is dropped and the rest skipped unread.
    Result next(std::string &line)
    {
        line.clear();
        bool tooLong = false;
        bool any = false;
        for (;;) {
            if (m_pos == m_end && !fill())
                break; // end of input: a last line without "\n" still counts
            any = true;
            const char *start = m_buffer + m_pos;
            const char *newline = static_cast<const char *>(std::memchr(start, '\n', m_end - m_pos));
            const size_t taken = newline ? size_t(newline - start) : m_end - m_pos;
            // One byte of slack for the "\r" of a "\r\n" line end.
            if (!tooLong && line.size() + taken > kMaxLineBytes + 1) {
                tooLong = true;
                std::string().swap(line); // gives the memory back, too
            }
            if (!tooLong)
                line.append(start, taken);
            m_pos += taken;
            if (newline) {
                ++m_pos;
                break;
            }
        }
        if (!any)
            return Result::End;
        if (!tooLong && !line.empty() && line.back() == '\r')
            line.pop_back();
        if (tooLong || line.size() > kMaxLineBytes) {
            line.clear();
            return Result::TooLong;
        }
        return Result::Line;
    }

private:
    bool fill()
    {
        m_pos = 0;
        m_end = std::fread(m_buffer, 1, sizeof m_buffer, stdin);
        return m_end > 0;
    }

    char m_buffer[64 * 1024];
    size_t m_pos = 0;
    size_t m_end = 0;
};

} // namespace

int main()
{
    std::string line;
    calc::JsonWriter writer;
    LineReader reader;
    for (;;) {
        const LineReader::Result read = reader.next(line);
        if (read == LineReader::Result::End)
            break;
        if (read == LineReader::Result::TooLong) {
            writer.clear();
            writer.beginObject()
                .field("error", QStringLiteral("请求行过长：每行最多 %1 字节（1 MiB），此行已跳过").arg(kMaxLineBytes))
                .endObject();
        } else {
            answer(line, writer);
        }
        const std::string &out = writer.bytes();
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
