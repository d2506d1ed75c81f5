#include "providers/qimen_create.h"

#include "calendar/calendar.h"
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
        {QStringLiteral("term"), c.term},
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
        {QStringLiteral("horse"), c.horse},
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
    return m_fixedNow ? *m_fixedNow : QDateTime::currentDateTime();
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
    const QDateTime real = record().date().value_or(now());
    const QDateTime chartMoment = record().randomDate().value_or(real);
    const QimenChart c = computeQimenChart(calendar::momentFromQt(chartMoment), calendar::momentFromQt(real));
    m_chart = c.valid ? chartMap(c) : QVariantMap{{QStringLiteral("valid"), false}};
    return *m_chart;
}

void QimenCreate::setDate(const QDateTime &date) { replace({.date = date}); }
void QimenCreate::setRandomDate(const QDateTime &randomDate) { replace({.randomDate = randomDate}); }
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
        setDate(now());
}

QString QimenCreate::meaningLines(const QString &heaven, const QString &earth) const
{
    return qimen_meaning::meaningLines(heaven, earth);
}
