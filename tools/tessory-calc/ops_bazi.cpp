// BaZi operations of tessory-calc: the whole chart, and the region longitude lookup.

#include "bazi_chart.h"
#include "bazi_sheet.h"
#include "calc_ops.h"
#include "regoin_search.h"

#include <QDate>
#include <QJsonValue>

#include <climits>

namespace {

bool present(const QJsonObject &request, const char *key)
{
    const QJsonValue v = request.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

// {"op":"bazi","moment":M,"gender":G,"isSolar":B,"longitude":X,"currentYear":Y}. Only the
// moment is required: gender defaults to 1 (the draft's initial value), isSolar to false,
// the longitude to the region picker's fallback and the current year to this machine's.
// "format":"text" answers {"text": the chart as text} instead, with the optional "name".
// "hourUnknown":true casts three pillars of the moment's date (its time and isSolar unused);
// with "lookHour":0..11 (子..亥) the full chart of that hour of the date instead.
// "equationOfTime": true adds the equation of time to the true-solar-time correction, and
// "lateZi": true reads a 23:00–23:59 chart moment by the 夜子时 school; both default to false.
QJsonObject bazi(const QJsonObject &request)
{
    const bool text = calc::textFormatArg(request);
    const QString name = calc::optionalStringArg(request, "name");
    BaziChartInput input;
    input.moment = calc::momentArg(request, "moment");
    if (present(request, "gender"))
        input.gender = calc::intArg(request, "gender", INT_MIN, INT_MAX);
    if (present(request, "isSolar"))
        input.isSolar = calc::boolArg(request, "isSolar");
    if (present(request, "longitude")) {
        const QJsonValue v = request.value(QLatin1String("longitude"));
        if (!v.isDouble() || v.toDouble() < -180.0 || v.toDouble() > 180.0)
            throw calc::OpError{QStringLiteral("\"longitude\" must be a number from -180 to 180")};
        input.longitude = v.toDouble();
    }
    if (present(request, "hourUnknown"))
        input.hourUnknown = calc::boolArg(request, "hourUnknown");
    if (present(request, "lookHour"))
        input.lookHour = calc::intArg(request, "lookHour", 0, 11);
    if (present(request, "equationOfTime"))
        input.equationOfTime = calc::boolArg(request, "equationOfTime");
    if (present(request, "lateZi"))
        input.lateZi = calc::boolArg(request, "lateZi");
    input.currentYear = present(request, "currentYear") ? calc::intArg(request, "currentYear", 1, 9999)
                                                         : QDate::currentDate().year();
    const BaziChart chart = computeBaziChart(input);
    if (!chart.valid)
        throw calc::OpError{chart.error};
    if (text)
        return {{QStringLiteral("text"), chartsheet::toText(baziSheet(chart, name))}};
    return baziChartToJson(chart);
}

// {"op":"region","name":N,"parent":P} → {"longitude": x or null}; parent may be absent.
QJsonObject region(const QJsonObject &request)
{
    const QString name = calc::stringArg(request, "name");
    std::optional<QString> parent;
    if (present(request, "parent"))
        parent = calc::stringArg(request, "parent");
    const regoin_search::RegionLongitude result = regoin_search::getRegionLongitude(name, parent);
    if (result.failed)
        throw calc::OpError{result.error};
    return {{QStringLiteral("longitude"), result.longitude ? QJsonValue(*result.longitude) : QJsonValue()}};
}

} // namespace

TESSORY_CALC_OP("bazi", bazi);
TESSORY_CALC_OP("region", region);
