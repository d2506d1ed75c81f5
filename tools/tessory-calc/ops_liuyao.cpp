// LiuYao operation of tessory-calc: the whole chart of six lines at a moment or on a
// month and day pair.

#include "calc_ops.h"
#include "gua_repository.h"
#include "liuyao_chart.h"
#include "liuyao_sheet.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

bool present(const QJsonObject &request, const char *key)
{
    const QJsonValue v = request.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// Strict, unlike the store's reader: a request with a misspelt line is a mistake to report.
QList<YaoType> linesArg(const QJsonObject &request)
{
    const QJsonValue v = request.value(QLatin1String("lines"));
    const QJsonArray array = v.toArray();
    const auto bad = [] {
        return calc::OpError{QStringLiteral("\"lines\" must be an array of six line names (shaoyin, shaoyang, "
                                            "laoyang, laoyin), top line first")};
    };
    if (!v.isArray() || array.size() != 6)
        throw bad();
    QList<YaoType> lines;
    for (const QJsonValue &line : array) {
        const QString name = line.toString();
        if (!line.isString() || yaoTypeName(yaoTypeFromName(name)) != name)
            throw bad();
        lines.append(yaoTypeFromName(name));
    }
    return lines;
}

void writeGua(calc::JsonWriter &out, const char *key, const Gua *g)
{
    out.key(key);
    if (!g) {
        out.null();
        return;
    }
    out.beginObject()
        .field("name", g->name)
        .field("code", g->code)
        .field("palace", g->palace)
        .field("fullName", g->fullName)
        .field("title", g->title())
        .endObject();
}

// {"op":"liuyao","lines":[six names],"moment":M} or with "month" and "day" texts in place of
// the moment (taken as given, like a stored record's ganZhiDate). "format":"text" answers
// {"text": the chart as text} instead, with the optional "question".
void liuyao(const QJsonObject &request, calc::JsonWriter &out)
{
    const bool text = calc::textFormatArg(request);
    const QString question = calc::optionalStringArg(request, "question");
    LiuyaoChartInput input;
    input.lines = linesArg(request);
    if (present(request, "moment")) {
        input.moment = calc::momentArg(request, "moment");
    } else if (present(request, "month") || present(request, "day")) {
        input.monthText = calc::stringArg(request, "month");
        input.dayText = calc::stringArg(request, "day");
    } else {
        throw calc::OpError{QStringLiteral("give \"moment\", or \"month\" and \"day\"")};
    }
    QString error;
    const GuaRepository *repository = GuaRepository::getInstance(&error);
    if (!repository)
        throw calc::OpError{error};
    const LiuyaoChart chart = computeLiuyaoChart(*repository, input);
    if (text) {
        out.beginObject().field("text", chartsheet::toText(liuyaoSheet(chart, question))).endObject();
        return;
    }

    out.beginObject();
    writeGua(out, "main", chart.main);
    writeGua(out, "changed", chart.changed);
    out.field("dateLine", chart.dateLine);
    out.key("header").beginArray().value(chart.headerMain).value(chart.headerChanged).endArray();
    out.field("stars", chart.stars);
    out.key("rows").beginArray();
    for (const LiuyaoRow &row : chart.rows) {
        out.beginObject()
            .field("spirit", row.spirit)
            .field("hidden", row.hidden)
            .field("main", row.main)
            .field("changed", row.changed)
            .field("mark", row.mark)
            .field("move", row.move)
            .endObject();
    }
    out.endArray().endObject();
}

} // namespace

TESSORY_CALC_OP("liuyao", liuyao);
