/*
 * Turns QML values into the calculators' types, runs the calculation and turns the answer back
 * into maps, lists and strings. Line names are converted to types on the way in and back to names
 * on the way out. The object keeps no state, so its methods can be called in any order.
 */
#include "providers/liuyao_charts.h"

#include "calendar/calendar.h"
#include "gua_repository.h"
#include "liuyao_chart.h"
#include "liuyao_input.h"
#include "model/record_common.h"

namespace {

QVariant guaValue(const Gua *g)
{
    // A null pointer variant reaches QML as null, while a default QVariant would arrive as
    // undefined.
    if (!g)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("name"), g->name}, {QStringLiteral("title"), g->title()},
                       {QStringLiteral("shi"), g->shi}, {QStringLiteral("ying"), g->ying}};
}

std::optional<calendar::Moment> momentOf(const QVariant &date)
{
    // A value that cannot be read as a WallClock gives an empty optional, not an error; dayText()
    // relies on this to fall back to its second argument.
    const std::optional<WallClock> clock = recordvalue::fromVariant<WallClock>(date);
    return clock ? std::optional(clock->moment()) : std::nullopt;
}

} // namespace

QVariantMap LiuyaoCharts::chart(const QStringList &lines, const QVariant &date, const QString &month,
                                const QString &day) const
{
    const GuaRepository *repository = GuaRepository::getInstance();
    // This early answer holds `found` alone, so a caller must check it before reading another key.
    if (!repository || lines.size() != 6)
        return {{QStringLiteral("found"), false}};
    LiuyaoChartInput input;
    input.lines = yaoTypesFromNames(lines);
    input.moment = momentOf(date);
    input.monthText = month;
    input.dayText = day;
    const LiuyaoChart c = computeLiuyaoChart(*repository, input);

    QVariantList rows;
    for (const LiuyaoRow &r : c.rows)
        rows << QVariantMap{{QStringLiteral("spirit"), r.spirit}, {QStringLiteral("hidden"), r.hidden},
                            {QStringLiteral("main"), r.main},     {QStringLiteral("changed"), r.changed},
                            {QStringLiteral("mark"), r.mark},     {QStringLiteral("move"), r.move}};
    // Here the other keys are present even when `found` is false. An empty star line splits into a
    // list of one empty string, not an empty list.
    return {
        {QStringLiteral("found"), c.main != nullptr},
        {QStringLiteral("main"), guaValue(c.main)},
        {QStringLiteral("changed"), guaValue(c.changed)},
        {QStringLiteral("changedLines"), c.changedLines ? QVariant(yaoTypeNames(*c.changedLines))
                                                        : QVariant::fromValue(nullptr)},
        {QStringLiteral("dateLine"), c.dateLine},
        {QStringLiteral("headerMain"), c.headerMain},
        {QStringLiteral("headerChanged"), c.headerChanged},
        {QStringLiteral("stars"), c.stars.split(u' ')},
        {QStringLiteral("rows"), rows},
    };
}

QString LiuyaoCharts::dayText(const QVariant &date, const QVariant &ganZhiDate) const
{
    if (const auto m = momentOf(date))
        return calendar::monthPillar(*m).text() + u'月' + calendar::dayPillar(*m).text() + u'日';
    const QString text = ganZhiDate.toString();
    const qsizetype dash = text.indexOf(u'-');
    if (text.isEmpty())
        return QStringLiteral("日期未知");
    // Without a dash the whole text is taken as the month: "丙寅" gives "丙寅月日".
    return (dash < 0 ? text : text.left(dash)) + u'月' + (dash < 0 ? QString() : text.mid(dash + 1)) + u'日';
}

QString LiuyaoCharts::validateMonth(const QString &month) const { return liuyao_input::validateMonth(month); }
QString LiuyaoCharts::validateDay(const QString &day) const { return liuyao_input::validateDay(day); }
QStringList LiuyaoCharts::monthSuggestions(const QString &t) const { return liuyao_input::monthSuggestions(t); }
QStringList LiuyaoCharts::daySuggestions(const QString &t) const { return liuyao_input::daySuggestions(t); }

QStringList LiuyaoCharts::applyDigits(const QStringList &lines, const QString &digits) const
{
    // The result is a new list; the caller's `lines` stay as they were.
    return yaoTypeNames(liuyao_input::applyDigits(yaoTypesFromNames(lines), digits));
}

QString LiuyaoCharts::digitsOf(const QStringList &lines) const
{
    return liuyao_input::digitsOf(yaoTypesFromNames(lines));
}

QString LiuyaoCharts::nextLine(const QString &line) const
{
    return yaoTypeName(nextYaoType(yaoTypeFromName(line)));
}

QString LiuyaoCharts::lineOfFaces(const QVariantList &faces) const
{
    QList<bool> yang;
    // Any value other than 1 counts as the other face, including one that toInt() cannot convert
    // and returns as 0.
    for (const QVariant &f : faces)
        yang << (f.toInt() == 1);
    return yaoTypeName(liuyao_input::lineOfFaces(yang));
}

QStringList LiuyaoCharts::labels() const
{
    return yaoLabels();
}
