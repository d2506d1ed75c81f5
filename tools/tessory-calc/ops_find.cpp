// 四柱反查 in tessory-calc: the spans of time whose chart has four given pillars.

#include "bazi_moment_search.h"
#include "calc_ops.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

bool present(const QJsonObject &request, const char *key)
{
    const QJsonValue v = request.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// {"op":"findMoments","pillars":[year, month, day, hour or null],"from":1,"to":2200} →
// {"spans":[{"from":"YYYY-MM-DD HH:MM:SS","to":…},…]} in time order, both ends inclusive.
// An impossible combination answers {"error":"该组合不存在：…"} without searching.
QJsonObject findMoments(const QJsonObject &request)
{
    const QJsonValue list = request.value(QLatin1String("pillars"));
    if (list.isUndefined() || list.isNull())
        throw calc::OpError{QStringLiteral("缺少 \"pillars\"")};
    const QString shape = QStringLiteral("\"pillars\" 须为四个干支的列表，如 [\"甲子\",\"丙寅\",\"己巳\",\"甲子\"]："
                                         "年、月、日、时，时柱可为 null");
    if (!list.isArray() || list.toArray().size() != 4)
        throw calc::OpError{shape};
    bazifind::MomentQuery query;
    const QJsonArray pillars = list.toArray();
    for (int i = 0; i < 4; ++i) {
        if (i == 3 && pillars[i].isNull())
            continue;
        const std::optional<bazifind::PillarPick> pick =
            pillars[i].isString() ? bazifind::pickFromText(pillars[i].toString()) : std::nullopt;
        if (!pick)
            throw calc::OpError{shape};
        query.pillars[i] = *pick;
    }
    if (present(request, "from"))
        query.fromYear = calc::yearArg(request, "from", calendar::kMinYear, calendar::kMaxYear);
    if (present(request, "to"))
        query.toYear = calc::yearArg(request, "to", calendar::kMinYear, calendar::kMaxYear);
    if (query.fromYear > query.toYear)
        throw calc::OpError{QStringLiteral("\"from\" 不能晚于 \"to\"")};
    const bazifind::MomentSearch found = bazifind::findMoments(query);
    if (!found.error.isEmpty())
        throw calc::OpError{found.error};
    QJsonArray spans;
    for (const bazifind::MomentSpan &s : found.spans)
        spans.append(QJsonObject{{QStringLiteral("from"), s.from.toString()}, {QStringLiteral("to"), s.to.toString()}});
    return {{QStringLiteral("spans"), spans}};
}

} // namespace

TESSORY_CALC_OP("findMoments", findMoments);
