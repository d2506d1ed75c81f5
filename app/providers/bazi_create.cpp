#include "providers/bazi_create.h"

#include "annual_months.h"
#include "bazi_chart.h"
#include "calendar/calendar.h"
#include "calendar/summer_time.h"
#include "ganzhi.h"
#include "service/chart_export/chart_input.h"

BaziCreate::BaziCreate(QObject *parent) : RecordValueDraft(parent) {}

Bazi BaziCreate::fresh() const
{
    BaziFields fields;
    fields.gender = qint64(Gender::Male);
    fields.createdAt = now();
    return Bazi(std::move(fields));
}

QVariantMap BaziCreate::chart() const
{
    if (m_chart)
        return *m_chart;
    const Bazi &d = draft();
    const WallClock current = WallClock::fromInstant(now());
    const BaziChart computed = computeBaziChart(baziChartInput(d, current, current.year(), chartOptions()));
    if (!computed.valid) {
        m_chart = QVariantMap{{QStringLiteral("valid"), false}, {QStringLiteral("error"), computed.error}};
        return *m_chart;
    }
    QVariantMap map = baziChartToJson(computed).toVariantMap();
    map.insert(QStringLiteral("valid"), true);
    m_chart = map;
    return *m_chart;
}

QVariantList BaziCreate::annualMonths(int year) const
{
    const QVariantList pillars = chart().value(QStringLiteral("pillars")).toList();
    const int dayStem = pillars.size() == 4 ? ganzhi::stemIndex(pillars[2].toMap().value(QStringLiteral("stem")).toString()) : -1;
    return annual_months::toJson(annual_months::annualMonths(year), dayStem,
                                 WallClock::fromInstant(now()).moment())
        .toVariantList();
}

void BaziCreate::setName(const QString &name) { replace({.name = name}); }
void BaziCreate::setGender(Gender gender) { replace({.gender = qint64(gender)}); }
bool BaziCreate::setDate(const QVariant &date)
{
    const std::optional<WallClock> clock = acceptDate(date);
    if (!clock)
        return false;
    m_standardTimeApplied = false;
    replace({.date = *clock});
    return true;
}

bool BaziCreate::setDateAndLunar(const QVariant &date, bool isLunar)
{
    const std::optional<WallClock> clock = acceptDate(date);
    if (!clock)
        return false;
    m_standardTimeApplied = false;
    replace({.date = *clock, .isLunar = isLunar});
    return true;
}

bool BaziCreate::inSummerTime() const
{
    const std::optional<WallClock> &date = draft().date();
    return date && !m_standardTimeApplied && calendar::isChinaSummerTime(date->moment());
}

void BaziCreate::useStandardTime()
{
    if (!inSummerTime())
        return;
    m_standardTimeApplied = true;
    replace({.date = draft().date()->addSecs(-3600)});
}
void BaziCreate::setIsSolar(bool isSolar) { replace({.isSolar = isSolar}); }
void BaziCreate::setLongitude(double longitude) { replace({.longitude = longitude}); }
void BaziCreate::setRegion(const QString &region, double longitude)
{
    replace({.region = region, .longitude = longitude});
}
void BaziCreate::setSiZhu(const QString &siZhu) { replace({.siZhu = siZhu}); }

bool BaziCreate::openBoundaryTwin(int index)
{
    const QVariantList boundaries = chart().value(QStringLiteral("boundaries")).toList();
    if (index < 0 || index >= boundaries.size())
        return false;
    const QVariantMap b = boundaries[index].toMap();
    if (b.value(QStringLiteral("kind")).toString() == QLatin1String("lateZi")) {
        setLateZiView(!lateZiView());
        return true;
    }
    const std::optional<calendar::Moment> twin = calendar::parseMoment(b.value(QStringLiteral("twin")).toString());
    if (!twin)
        return false;
    const bool keepSolar = b.value(QStringLiteral("twinSolar")).toBool();
    replace({.date = WallClock(*twin), .isSolar = keepSolar && draft().isSolar()});
    return true;
}

bool BaziCreate::lateZiView() const
{
    return m_lateZiFor && *m_lateZiFor == draft();
}

void BaziCreate::closeLateZiView()
{
    setLateZiView(false);
}

void BaziCreate::setLateZiView(bool on)
{
    if (on == lateZiView())
        return;
    m_lateZiFor = on ? std::optional<Bazi>(draft()) : std::nullopt;
    m_chart.reset();
    emit draftChanged();
}

void BaziCreate::setEquationOfTime(bool on)
{
    if (on == m_equationOfTime)
        return;
    m_equationOfTime = on;
    m_chart.reset();
    emit draftChanged();
}

ChartOptions BaziCreate::chartOptions() const
{
    return {.equationOfTime = m_equationOfTime, .lateZi = lateZiView()};
}

void BaziCreate::setRecord(const Bazi &record)
{
    m_standardTimeApplied = false;
    replaceAll(record);
}

void BaziCreate::reset()
{
    m_standardTimeApplied = false;
    RecordValueDraft::reset();
}

void BaziCreate::start()
{
    if (!draft().date())
        replace({.date = WallClock::fromInstant(now())});
    // Every way into the draft refuses an invalid date, so the date is valid here.
    setSiZhu(calendar::fourPillars(draft().date()->moment()).joined());
}

AnyRecord BaziCreate::chartRecord(const WallClock &now) const
{
    return draft().date() ? draft() : draft().copyWith({.date = now});
}
