/*
 * Keeps the per-kind sync maps and works out the totals and display texts from them on each call,
 * so no derived value can go stale. Setters put the new maps in place first and emit `changed`
 * last, which makes QML bindings read finished state. The pending count has its own signal.
 * Recording an outcome does not touch the syncing flag, so a run needs endSync whether it
 * succeeded or failed.
 */
#include "service/sync/sync_state.h"

#include "model/record_kind.h"
#include "model/wall_clock.h"

namespace {

// China Standard Time: the clock every time shown in the app is read on.
constexpr int kChinaOffsetSeconds = WallClock::kOffsetSeconds;

} // namespace

bool SyncState::anySyncing() const
{
    for (SyncDataType type : kAllSyncDataTypes)
        if (isSyncing(type))
            return true;
    return false;
}

// Emits even when the flag keeps its value; a stored false reads the same as a missing kind.
void SyncState::set(SyncDataType type, bool syncing)
{
    QMap<SyncDataType, bool> next = m_syncing;
    next.insert(type, syncing);
    m_syncing = std::move(next);
    emit changed();
}

void SyncState::succeeded(SyncDataType type)
{
    QMap<SyncDataType, QDateTime> success = m_lastSuccess;
    success.insert(type, now());
    QMap<SyncDataType, Failure> failures = m_failure;
    failures.remove(type);
    // Both maps are replaced before the one signal, so no listener sees the new success beside the
    // old failure.
    m_lastSuccess = std::move(success);
    m_failure = std::move(failures);
    emit changed();
}

// Leaves the last success alone, so a kind can show both.
void SyncState::failed(SyncDataType type, const QString &words)
{
    QMap<SyncDataType, Failure> failures = m_failure;
    failures.insert(type, Failure{words, now()});
    m_failure = std::move(failures);
    emit changed();
}

bool SyncState::isRunning(RecordKind kind) const
{
    const auto type = recordKindFromInt(int(kind));
    return type && isSyncing(*type);
}

QString SyncState::lastSuccessText(RecordKind kind) const
{
    const auto type = recordKindFromInt(int(kind));
    if (!type || !lastSuccess(*type).isValid())
        return {};
    return shownTime(lastSuccess(*type), now());
}

QString SyncState::failureText(RecordKind kind) const
{
    const auto type = recordKindFromInt(int(kind));
    return type ? failure(*type) : QString();
}

QString SyncState::lastSyncText() const
{
    QDateTime latest;
    for (const QDateTime &at : m_lastSuccess)
        if (!latest.isValid() || at > latest)
            latest = at;
    return latest.isValid() ? shownTime(latest, now()) : QString();
}

QString SyncState::lastFailure() const
{
    Failure latest;
    for (const Failure &failure : m_failure)
        if (!latest.at.isValid() || failure.at > latest.at)
            latest = failure;
    return latest.words;
}

QString SyncState::shownTime(const QDateTime &instant, const QDateTime &now)
{
    const QDateTime shown = instant.toOffsetFromUtc(kChinaOffsetSeconds);
    const QString dayAndTime = shown.toString(QStringLiteral("M月d日 HH:mm"));
    // Both years are read on the China clock: 31 December 16:30 UTC is already 1月1日 00:30 there
    // and counts as the new year.
    if (shown.date().year() == now.toOffsetFromUtc(kChinaOffsetSeconds).date().year())
        return dayAndTime;
    return QString::number(shown.date().year()) + u'年' + dayAndTime;
}

void SyncState::setPendingCount(int count)
{
    if (count == m_pendingCount)
        return;
    m_pendingCount = count;
    emit pendingCountChanged();
}

void SyncState::setSkipped(SyncDataType type, const QList<SkippedRecord> &records)
{
    // The comparison includes order, so the same records in another order still emit.
    if (m_skipped.value(type) == records)
        return;
    QMap<SyncDataType, QList<SkippedRecord>> next = m_skipped;
    // Empty lists are never stored, which lets clearSkipped take an empty map to mean nothing was
    // skipped.
    if (records.isEmpty())
        next.remove(type);
    else
        next.insert(type, records);
    m_skipped = std::move(next);
    emit changed();
}

void SyncState::clearSkipped()
{
    if (m_skipped.isEmpty())
        return;
    m_skipped.clear();
    emit changed();
}

int SyncState::skippedCount() const
{
    qsizetype count = 0;
    for (const QList<SkippedRecord> &records : m_skipped)
        count += records.size();
    return int(count);
}

QVariantList SyncState::skippedRecords() const
{
    QVariantList out;
    for (SyncDataType type : kAllSyncDataTypes)
        for (const SkippedRecord &record : m_skipped.value(type))
            out.append(QVariantMap{{QStringLiteral("kind"), recordKindLabel(type)},
                                   {QStringLiteral("title"), record.title},
                                   {QStringLiteral("reason"), record.reason}});
    return out;
}
