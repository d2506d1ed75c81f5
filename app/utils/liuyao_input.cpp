/*
 * Checks and completes typed month and day texts, and converts between line lists and digit
 * strings. Digits start at the bottom line while lists start at the top, so both conversions
 * reverse the order.
 */
#include "liuyao_input.h"

#include "ganzhi.h"

namespace liuyao_input {

namespace {

QStringList containing(const QStringList &all, const QString &typed)
{
    // Every string contains the empty one, so without this exit an empty field would suggest the
    // whole list.
    if (typed.isEmpty())
        return {};
    QStringList out;
    for (const QString &entry : all)
        if (entry.contains(typed))
            out << entry;
    return out;
}

} // namespace

QString validateMonth(const QString &month)
{
    if (month.isEmpty())
        return QStringLiteral("地支月份不能为空");
    // Only the last character counts, so 丙寅 passes as well as 寅.
    if (!ganzhi::dizhiMonths().contains(month.right(1)))
        return QStringLiteral("地支月份不正确");
    return {};
}

QString validateDay(const QString &day)
{
    if (day.isEmpty())
        return QStringLiteral("干支日期不能为空");
    if (!ganzhi::ganzhiDays().contains(day))
        return QStringLiteral("干支日期不正确");
    return {};
}

QStringList monthSuggestions(const QString &typed)
{
    return containing(ganzhi::dizhiMonths(), typed);
}

QStringList daySuggestions(const QString &typed)
{
    return containing(ganzhi::ganzhiDays(), typed);
}

QList<YaoType> applyDigits(QList<YaoType> lines, const QString &digits)
{
    lines.resize(6);
    // Digit 0 sets index 5, the bottom line; digits beyond the sixth are ignored, and one without
    // a matching kind leaves its line unchanged.
    for (qsizetype p = 0; p < digits.size() && p < 6; ++p)
        if (const auto kind = yaoTypeOfYangFaces(digits[p].digitValue()))
            lines[5 - p] = *kind;
    return lines;
}

QString digitsOf(const QList<YaoType> &lines)
{
    QString digits;
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        digits += QString::number(yangFacesOf(lines[i]));
    return digits;
}

YaoType lineOfFaces(const QList<bool> &yangFaces)
{
    const auto yang = int(std::count(yangFaces.begin(), yangFaces.end(), true));
    return yaoTypeOfYangFaces(yang).value_or(YaoType::shaoyin);
}

} // namespace liuyao_input
