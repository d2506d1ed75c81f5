/*
 * Casts the QiMen chart of the draft and hands it to QML as a plain map. The setters go through
 * replace(), which drops the cached map before draftChanged goes out, so a reader answering the
 * signal gets a new chart. chart() computes on the first read and serves the cached map after
 * that.
 */
#include "providers/qimen_create.h"

#include "qimen_chart.h"
#include "qimen_meaning.h"
#include "service/chart_export/chart_input.h"

namespace {

QStringList plateList(const qimen_calculator::Plate &plate)
{
    return QStringList(plate.begin(), plate.end());
}

QVariantMap chartMap(const QimenChart &c)
{
    // Ten entries, so the list index is the palace number; the centre gives its raw stem, the
    // others what earthShown() returns.
    QStringList earth;
    for (int p = 0; p <= 9; ++p)
        earth << (p == 5 ? c.earth[5] : c.earthShown(p));
    return {
        {QStringLiteral("valid"), true},
        {QStringLiteral("term"), c.term.name()},
        {QStringLiteral("dunJu"), c.dunJu.text()},
        {QStringLiteral("earth"), earth},
        {QStringLiteral("heaven"), plateList(c.heaven)},
        {QStringLiteral("stars"), plateList(c.stars)},
        {QStringLiteral("doors"), plateList(c.doors)},
        {QStringLiteral("spirits"), plateList(c.spirits)},
        {QStringLiteral("marks"), plateList(c.marks)},
        {QStringLiteral("dutyStar"), c.dutyStar},
        {QStringLiteral("dutyDoor"), c.dutyDoor},
        {QStringLiteral("dayVoid"), c.dayVoid},
        {QStringLiteral("hourVoid"), c.hourVoid},
        {QStringLiteral("horse"), c.horse.text()},
        {QStringLiteral("pillars"), c.pillars.joined()},
        {QStringLiteral("dayGanZhi"), c.pillars.day.text()},
        {QStringLiteral("hourGanZhi"), c.pillars.hour.text()},
        {QStringLiteral("dayStem"), c.dayStem},
        {QStringLiteral("hourStem"), c.realHourStem},
    };
}

} // namespace

QimenCreate::QimenCreate(QObject *parent) : RecordValueDraft(parent) {}

Qimen QimenCreate::fresh() const
{
    QimenFields fields;
    fields.createdAt = now();
    return Qimen(std::move(fields));
}

QVariantMap QimenCreate::chart() const
{
    if (m_chart)
        return *m_chart;
    // An undated draft is charted for the time of this read, and that chart then stands until the
    // draft changes.
    const QimenMoments moments = qimenMoments(draft(), WallClock::fromInstant(now()));
    const QimenChart c = computeQimenChart(moments.chart.moment(), moments.real.moment());
    // A chart that could not be computed has no key but `valid`, so readers check that one first.
    m_chart = c.valid ? chartMap(c) : QVariantMap{{QStringLiteral("valid"), false}};
    return *m_chart;
}

bool QimenCreate::setDate(const QVariant &date)
{
    const std::optional<WallClock> clock = acceptDate(date);
    if (clock)
        replace({.date = *clock});
    return clock.has_value();
}

bool QimenCreate::setRandomDate(const QVariant &randomDate)
{
    const std::optional<WallClock> clock = acceptDate(randomDate);
    if (clock)
        replace({.randomDate = *clock});
    return clock.has_value();
}
void QimenCreate::setQuestion(const QString &question) { replace({.question = question}); }

void QimenCreate::start()
{
    // A draft that already has a date is left alone, and no signal goes out.
    if (!draft().date())
        replace({.date = WallClock::fromInstant(now())});
}

QString QimenCreate::meaningLines(const QString &heaven, const QString &earth) const
{
    return qimen_meaning::meaningLines(heaven, earth);
}

AnyRecord QimenCreate::chartRecord(const WallClock &now) const
{
    // The date goes into a copy; the draft itself stays undated.
    return draft().date() ? draft() : draft().copyWith({.date = now});
}
