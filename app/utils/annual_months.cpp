#include "annual_months.h"

#include "calendar/year_cache.h"
#include "shishen.h"

#include <QJsonObject>

namespace annual_months {

namespace {

constexpr int kLichun = 3;

} // namespace

std::vector<AnnualMonth> annualMonths(int year)
{
    if (year < calendar::kMinYear || year >= calendar::kMaxYear)
        return {};
    // Taken in time order across the two civil years: in Julian years 小寒 may fall in late
    // December of the same civil year, so "the 小寒 of next January" is not a safe lookup.
    std::vector<calendar::SolarTerm> terms = calendar::solarTermsOfYear(year);
    const std::vector<calendar::SolarTerm> next = calendar::solarTermsOfYear(year + 1);
    terms.insert(terms.end(), next.begin(), next.end());

    std::vector<calendar::SolarTerm> jie; // 立春 of the year, then the next twelve jie terms
    for (const calendar::SolarTerm &t : terms) {
        if (jie.empty() ? t.termIndex == kLichun && t.moment().year == year : t.termIndex % 2 == 1)
            jie.push_back(t);
        if (jie.size() == 13)
            break;
    }
    if (jie.size() != 13)
        return {};

    const int yearStem = ((year - 4) % 10 + 10) % 10;
    const calendar::Pair yin = calendar::Pair::ofStemBranch((2 * (yearStem % 5) + 2) % 10, 2);
    std::vector<AnnualMonth> out(12);
    for (int i = 0; i < 12; ++i)
        out[i] = {yin.shifted(i), jie[i], jie[i + 1].cstSeconds};
    return out;
}

int monthIndexAt(const std::vector<AnnualMonth> &months, const calendar::Moment &moment)
{
    if (!calendar::isValidMoment(moment))
        return -1;
    const std::int64_t s = calendar::detail::cstSecondsOfMoment(moment);
    for (int i = 0; i < int(months.size()); ++i) {
        if (months[i].jie.cstSeconds <= s && s < months[i].endSeconds)
            return i;
    }
    return -1;
}

QJsonArray toJson(const std::vector<AnnualMonth> &months, int dayStem, const std::optional<calendar::Moment> &now)
{
    const int current = now ? monthIndexAt(months, *now) : -1;
    QJsonArray out;
    for (int i = 0; i < int(months.size()); ++i) {
        const AnnualMonth &m = months[i];
        const calendar::Moment at = m.jie.moment();
        QJsonObject o{
            {QStringLiteral("pair"), m.pair.text()},
            {QStringLiteral("term"), m.jie.name()},
            {QStringLiteral("moment"), at.toString()},
            {QStringLiteral("date"), QString::number(at.month) + u'/' + QString::number(at.day)},
        };
        if (dayStem >= 0 && dayStem <= 9)
            o.insert(QStringLiteral("god"), shishen::shiShenGanAt(dayStem, m.pair.stemIndex()));
        if (now)
            o.insert(QStringLiteral("current"), i == current);
        out.append(o);
    }
    return out;
}

} // namespace annual_months
