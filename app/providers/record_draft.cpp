#include "providers/record_draft.h"

#include "service/chart_export/record_sheet.h"

QDateTime RecordDraft::now() const
{
    return m_fixedNow ? *m_fixedNow : QDateTime::currentDateTimeUtc();
}

void RecordDraft::setClockForTesting(std::optional<QDateTime> now)
{
    m_fixedNow = std::move(now);
    forgetDerived();
}

std::optional<WallClock> RecordDraft::acceptDate(const QVariant &date)
{
    std::optional<WallClock> clock = recordvalue::fromVariant<WallClock>(date);
    if (!clock)
        emit dateRefused(WallClock::refusalMessage());
    return clock;
}

void RecordDraft::changed()
{
    forgetDerived();
    emit draftChanged();
}

QString RecordDraft::chartText(const QVariant &title) const
{
    const WallClock current = WallClock::fromInstant(now());
    chartsheet::Sheet sheet = recordSheet(chartRecord(current), current.year(), chartOptions());
    amendSheet(sheet);
    if (!recordvalue::isAbsent(title))
        sheet.title = title.toString().trimmed();
    return chartsheet::toText(sheet);
}
