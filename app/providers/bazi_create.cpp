#include "providers/bazi_create.h"

#include "bazi_chart.h"
#include "calendar/calendar.h"

BaziCreate::BaziCreate(QObject *parent) : QObject(parent) {}

QDateTime BaziCreate::now() const
{
    return m_fixedNow ? *m_fixedNow : QDateTime::currentDateTime();
}

void BaziCreate::setClockForTesting(std::optional<QDateTime> now)
{
    m_fixedNow = std::move(now);
    m_chart.reset();
}

const Bazi &BaziCreate::draft() const
{
    if (!m_draft) {
        BaziFields fields;
        fields.gender = 1;
        fields.createdAt = now();
        m_draft = Bazi(std::move(fields));
    }
    return *m_draft;
}

void BaziCreate::replace(const BaziPatch &patch)
{
    m_draft = draft().copyWith(patch);
    m_chart.reset();
    emit draftChanged();
}

QVariantMap BaziCreate::chart() const
{
    if (m_chart)
        return *m_chart;
    const Bazi &d = draft();
    const QDateTime current = now();
    BaziChartInput input;
    input.moment = calendar::momentFromQt(d.date().value_or(current));
    input.gender = int(d.gender());
    input.isSolar = d.isSolar();
    input.longitude = d.longitude();
    input.currentYear = current.date().year();
    if (!calendar::isValidMoment(input.moment)) {
        m_chart = QVariantMap{{QStringLiteral("valid"), false}};
        return *m_chart;
    }
    QVariantMap map = baziChartToJson(computeBaziChart(input)).toVariantMap();
    map.insert(QStringLiteral("valid"), true);
    m_chart = map;
    return *m_chart;
}

void BaziCreate::setName(const QString &name) { replace({.name = name}); }
void BaziCreate::setGender(int gender) { replace({.gender = gender}); }
void BaziCreate::setDate(const QDateTime &date) { replace({.date = date}); }
void BaziCreate::setDateAndLunar(const QDateTime &date, bool isLunar)
{
    replace({.date = date, .isLunar = isLunar});
}
void BaziCreate::setIsSolar(bool isSolar) { replace({.isSolar = isSolar}); }
void BaziCreate::setLongitude(double longitude) { replace({.longitude = longitude}); }
void BaziCreate::setRegion(const QString &region, double longitude)
{
    replace({.region = region, .longitude = longitude});
}
void BaziCreate::setSiZhu(const QString &siZhu) { replace({.siZhu = siZhu}); }
void BaziCreate::setSummary(const QString &summary) { replace({.summary = summary}); }
void BaziCreate::setTags(const QStringList &tags) { replace({.tags = tags}); }

bool BaziCreate::openBoundaryTwin(int index)
{
    const QVariantList boundaries = chart().value(QStringLiteral("boundaries")).toList();
    if (index < 0 || index >= boundaries.size())
        return false;
    const QVariantMap b = boundaries[index].toMap();
    const std::optional<calendar::Moment> twin = calendar::parseMoment(b.value(QStringLiteral("twin")).toString());
    if (!twin)
        return false;
    const bool keepSolar = b.value(QStringLiteral("twinSolar")).toBool();
    replace({.date = calendar::toQDateTime(*twin), .isSolar = keepSolar && draft().isSolar()});
    return true;
}

void BaziCreate::setRecord(const Bazi &record)
{
    m_draft = record;
    m_chart.reset();
    emit draftChanged();
}

void BaziCreate::reset()
{
    m_draft.reset();
    m_chart.reset();
    emit draftChanged();
}

void BaziCreate::start()
{
    if (!draft().date())
        setDate(now());
    const calendar::Moment moment = calendar::momentFromQt(*draft().date());
    if (!calendar::isValidMoment(moment))
        return; // the pickers never offer such a date; keep the draft as it is
    setSiZhu(calendar::fourPillars(moment).joined());
}
