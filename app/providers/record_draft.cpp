#include "providers/record_draft.h"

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
