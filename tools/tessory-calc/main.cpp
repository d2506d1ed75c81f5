// tessory-calc: one JSON object per line on standard input, one answer per line on standard
// output, same order, flushed line by line. See calc_ops.h for the operations' registry.

#include "calc_ops.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <string>

namespace calc {

namespace {

std::map<QString, OpHandler> &registry()
{
    static std::map<QString, OpHandler> ops;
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
    registry()[QString::fromUtf8(name)] = handler;
}

OpHandler findOp(const QString &name)
{
    const auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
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
    if (!v.isDouble() || d != double(qint64(d)) || d < min || d > max)
        throw OpError{QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                          .arg(QLatin1String(key)).arg(min).arg(max)};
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

} // namespace calc

namespace {

QJsonObject errorObject(const QString &message)
{
    return {{QStringLiteral("error"), message}};
}

QJsonObject answer(const std::string &line)
{
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), qsizetype(line.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return errorObject(QStringLiteral("malformed JSON: %1").arg(parseError.errorString()));
    if (!doc.isObject())
        return errorObject(QStringLiteral("each line must be one JSON object"));
    const QJsonObject request = doc.object();
    const QJsonValue op = request.value(QLatin1String("op"));
    if (!op.isString())
        return errorObject(QStringLiteral("missing \"op\""));
    const calc::OpHandler handler = calc::findOp(op.toString());
    if (!handler)
        return errorObject(QStringLiteral("unknown op \"%1\"").arg(op.toString()));
    try {
        return handler(request);
    } catch (const calc::OpError &e) {
        return errorObject(e.message);
    } catch (const std::exception &e) {
        return errorObject(QStringLiteral("internal error: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return errorObject(QStringLiteral("internal error"));
    }
}

} // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const QByteArray out = QJsonDocument(answer(line)).toJson(QJsonDocument::Compact);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
