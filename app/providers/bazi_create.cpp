#include "providers/bazi_create.h"

#include "annual_months.h"
#include "bazi_chart.h"
#include "bazi_hour_unknown.h"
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
    m_lookHour = -1;
    replace({.date = dayOnly(*clock)});
    return true;
}

bool BaziCreate::setDateAndLunar(const QVariant &date, bool isLunar)
{
    const std::optional<WallClock> clock = acceptDate(date);
    if (!clock)
        return false;
    m_standardTimeApplied = false;
    m_lookHour = -1;
    replace({.date = dayOnly(*clock), .isLunar = isLunar});
    return true;
}

bool BaziCreate::inSummerTime() const
{
    const std::optional<WallClock> &date = draft().date();
    // Without a clock time there is nothing to move back (it would move 00:00 into the day before).
    return date && !m_standardTimeApplied && !draft().hourUnknown() && calendar::isChinaSummerTime(date->moment());
}

void BaziCreate::useStandardTime()
{
    if (!inSummerTime())
        return;
    // The corrected time usually still lies in the summer-time period: 1988-07-01 12:00 becomes
    // 11:00. Without the flag a second call would take off another hour.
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

std::optional<WallClock> BaziCreate::dayOnly(const std::optional<WallClock> &date) const
{
    return date && draft().hourUnknown() ? std::optional(date->startOfDay()) : date;
}

void BaziCreate::setHourUnknown(bool hourUnknown)
{
    if (hourUnknown == draft().hourUnknown())
        return;
    m_lookHour = -1;
    const std::optional<WallClock> &date = draft().date();
    std::optional<WallClock> next = date;
    if (hourUnknown) {
        m_clockBeforeUnknown = date;
        if (date)
            next = date->startOfDay();
    } else {
        if (date && m_clockBeforeUnknown && m_clockBeforeUnknown->startOfDay() == *date)
            next = m_clockBeforeUnknown;
        m_clockBeforeUnknown.reset();
    }
    replace({.date = next, .hourUnknown = hourUnknown});
}

void BaziCreate::setLookHour(int hour)
{
    const int next = draft().hourUnknown() && hour >= 0 && hour < 12 ? hour : -1;
    if (next == m_lookHour)
        return;
    m_lookHour = next;
    changed();
}

QString BaziCreate::siZhuOfDate() const
{
    const std::optional<WallClock> &date = draft().date();
    if (!date)
        return {};
    return draft().hourUnknown() ? siZhuWithoutHour(date->moment().date()) : calendar::fourPillars(date->moment()).joined();
}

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

void BaziCreate::forgetDerived()
{
    m_chart.reset();
    // A change of the draft ends the late-zi view for good: undoing the change (the hour
    // switched off again, the date typed back) must not bring the view back unasked.
    if (m_lateZiFor && !(*m_lateZiFor == draft()))
        m_lateZiFor.reset();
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
    return {.equationOfTime = m_equationOfTime, .lateZi = lateZiView(), .lookHour = m_lookHour};
}

void BaziCreate::setRecord(const Bazi &record)
{
    m_standardTimeApplied = false;
    m_lookHour = -1;
    m_clockBeforeUnknown.reset();
    replaceAll(record);
}

void BaziCreate::reset()
{
    m_standardTimeApplied = false;
    m_lookHour = -1;
    m_clockBeforeUnknown.reset();
    RecordValueDraft::reset();
}

void BaziCreate::start()
{
    if (!draft().date())
        replace({.date = dayOnly(WallClock::fromInstant(now()))});
    // Every way into the draft refuses an invalid date, so the date is valid here.
    setSiZhu(siZhuOfDate());
}

AnyRecord BaziCreate::chartRecord(const WallClock &now) const
{
    // The fallback date goes into a copy; the draft itself stays undated.
    return draft().date() ? draft() : draft().copyWith({.date = now});
}
