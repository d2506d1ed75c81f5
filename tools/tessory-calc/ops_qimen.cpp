// QiMen operations of tessory-calc: the whole chart, and the stem-pair reading.

#include "calc_ops.h"
#include "qimen_chart.h"
#include "qimen_meaning.h"
#include "qimen_sheet.h"

#include <QJsonValue>

namespace {

constexpr const char *kPalaceKeys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Only the palaces that hold an entry: the outer eight for the layers, all nine for earth.
void writePlate(calc::JsonWriter &out, const char *name, const qimen_calculator::Plate &plate)
{
    out.key(name).beginObject();
    for (int p = 1; p <= 9; ++p) {
        if (!plate[p].isEmpty())
            out.field(kPalaceKeys[p], plate[p]);
    }
    out.endObject();
}

// {"op":"qimen","moment":M,"randomMoment":R or null}. Written directly: scripts call it by
// the hundred thousand. "format":"text" answers {"text": the chart as text} instead, with
// the optional "question".
void qimen(const QJsonObject &request, calc::JsonWriter &out)
{
    const bool text = calc::textFormatArg(request);
    const QString question = calc::optionalStringArg(request, "question");
    const calendar::Moment real = calc::momentArg(request, "moment");
    const QJsonValue random = request.value(QLatin1String("randomMoment"));
    const calendar::Moment chartMoment =
        random.isUndefined() || random.isNull() ? real : calc::momentArg(request, "randomMoment");
    const QimenChart chart = computeQimenChart(chartMoment, real);
    if (!chart.valid)
        throw calc::OpError{QStringLiteral("the moment is outside the supported range")};
    if (text) {
        const bool drawn = !random.isUndefined() && !random.isNull();
        out.beginObject().field("text", chartsheet::toText(qimenSheet(chart, question, drawn))).endObject();
        return;
    }

    out.beginObject().field("term", chart.term.name());
    out.key("dunJu")
        .beginObject()
        .field("isYang", chart.dunJu.isYang)
        .field("ju", chart.dunJu.ju)
        .field("text", chart.dunJu.text())
        .endObject();
    writePlate(out, "earth", chart.earth);
    writePlate(out, "heaven", chart.heaven);
    writePlate(out, "stars", chart.stars);
    writePlate(out, "doors", chart.doors);
    writePlate(out, "spirits", chart.spirits);
    out.field("dutyStar", chart.dutyStar)
        .field("dutyDoor", chart.dutyDoor)
        .field("xunHead", chart.xunHead)
        .field("xunStem", chart.xunStem)
        .field("dayVoid", chart.dayVoid)
        .field("hourVoid", chart.hourVoid)
        .field("horse", chart.horse.text());
    out.key("pillars").beginArray();
    for (int i = 0; i < 4; ++i)
        out.value(chart.pillars.pillar(i).text());
    out.endArray();
    out.key("marks").beginObject();
    for (int p : qimen_calculator::outerRing)
        out.field(kPalaceKeys[p], chart.marks[p]);
    out.endObject().endObject();
}

// {"op":"meaning","key":"丙戊"} → {"text": reading or null}.
QJsonObject meaning(const QJsonObject &request)
{
    const QString text = qimen_meaning::meaningMap().value(calc::stringArg(request, "key"));
    return {{QStringLiteral("text"), text.isEmpty() ? QJsonValue() : QJsonValue(text)}};
}

} // namespace

TESSORY_CALC_OP("qimen", qimen);
TESSORY_CALC_OP("meaning", meaning);
