#include "providers/qimen_create.h"

#include "qimen_chart.h"
#include "qimen_meaning.h"

namespace {

QStringList plateList(const qimen_calculator::Plate &plate)
{
    return QStringList(plate.begin(), plate.end());
}

QVariantMap chartMap(const QimenChart &c)
{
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

QimenCreate::QimenCreate(QObject *parent) : QObject(parent) {}

QDateTime QimenCreate::now() const
{
    return m_fixedNow ? *m_fixedNow : QDateTime::currentDateTimeUtc();
}

void QimenCreate::setClockForTesting(std::optional<QDateTime> now)
{
    m_fixedNow = std::move(now);
    m_chart.reset();
}

const Qimen &QimenCreate::record() const
{
    if (!m_record) {
        QimenFields fields;
        fields.createdAt = now();
        m_record = Qimen(std::move(fields));
    }
    return *m_record;
}

void QimenCreate::replace(const QimenPatch &patch)
{
    m_record = record().copyWith(patch);
    m_chart.reset();
    emit recordChanged();
}

QVariantMap QimenCreate::chart() const
{
    if (m_chart)
        return *m_chart;
    const WallClock real = record().date().value_or(WallClock::fromInstant(now()));
    const WallClock chartMoment = record().randomDate().value_or(real);
    const QimenChart c = computeQimenChart(chartMoment.moment(), real.moment());
    m_chart = c.valid ? chartMap(c) : QVariantMap{{QStringLiteral("valid"), false}};
    return *m_chart;
}

std::optional<WallClock> QimenCreate::acceptDate(const QVariant &date)
{
    std::optional<WallClock> clock = recordvalue::fromVariant<WallClock>(date);
    if (!clock)
        emit dateRefused(WallClock::refusalMessage());
    return clock;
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
void QimenCreate::setSummary(const QString &summary) { replace({.summary = summary}); }
void QimenCreate::setTags(const QStringList &tags) { replace({.tags = tags}); }

void QimenCreate::setRecord(const Qimen &record)
{
    m_record = record;
    m_chart.reset();
    emit recordChanged();
}

void QimenCreate::reset()
{
    m_record.reset();
    m_chart.reset();
    emit recordChanged();
}

void QimenCreate::start()
{
    if (!record().date())
        replace({.date = WallClock::fromInstant(now())});
}

QString QimenCreate::meaningLines(const QString &heaven, const QString &earth) const
{
    return qimen_meaning::meaningLines(heaven, earth);
}
