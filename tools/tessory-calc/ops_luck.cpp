// The month pillars of an annual year (流月).

#include "annual_months.h"
#include "calc_ops.h"

namespace {

// {"op":"annualMonths","year":Y} → {"months":[{"pair","term","moment","date"}…]}: twelve
// months, 寅 (from the 立春 of Y) to 丑 (from the next 小寒). Years 1..2199: the 丑 month of
// 2200 would need the terms of 2201.
QJsonObject annualMonthsOp(const QJsonObject &request)
{
    const int year = calc::yearArg(request, "year", calendar::kMinYear, calendar::kMaxYear - 1);
    return {{QStringLiteral("months"), annual_months::toJson(annual_months::annualMonths(year))}};
}

} // namespace

TESSORY_CALC_OP("annualMonths", annualMonthsOp);
