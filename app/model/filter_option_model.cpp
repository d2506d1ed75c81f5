/*
 * Makes changed copies of a list filter and translates its two optional day ranges to and from QML
 * values. The with... methods and copyWith copy the whole model, alter the copy and return it,
 * leaving the source as it was. Ranges from QML pass through readRange, which takes each end from
 * dayOf, and go back as a list of the same shape.
 */
#include "model/filter_option_model.h"

#include "model/record_common.h"

namespace {

QVariant rangeToVariant(const std::optional<DateRange> &range)
{
    // An absent range becomes an invalid QVariant, which QML sees as undefined.
    if (!range)
        return {};
    return QVariantList{QVariant::fromValue(range->start), QVariant::fromValue(range->end)};
}

std::optional<WallClock> dayOf(const QVariant &value)
{
    // Text is tried as a plain date first; text that does not parse that way still gets the
    // general conversion below.
    if (value.typeId() == QMetaType::QString) {
        if (const auto day = calendar::parseDate(value.toString()))
            return WallClock(day->year, day->month, day->day);
    }
    const std::optional<WallClock> clock = recordvalue::fromVariant<WallClock>(value);
    // The time of day is dropped: 5 March 14:30 becomes 5 March 00:00.
    return clock ? std::optional(clock->startOfDay()) : std::nullopt;
}

// Accepts [start, end] of two days; anything else leaves the range unchanged.
void readRange(const QVariantMap &map, const QString &key, std::optional<DateRange> &range)
{
    // A missing key keeps the current range, whereas a key present with an absent value clears it.
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return;
    if (recordvalue::isAbsent(*it)) {
        range.reset();
        return;
    }
    const QVariantList pair = it->toList();
    if (pair.size() != 2)
        return;
    const std::optional<WallClock> start = dayOf(pair[0]);
    const std::optional<WallClock> end = dayOf(pair[1]);
    // Both ends must be readable before anything is assigned, so one bad day cannot leave a
    // half-changed range.
    if (start && end)
        range = DateRange{*start, *end};
}

size_t hashRange(const std::optional<DateRange> &range, size_t seed)
{
    // An absent range passes the seed through unchanged, adding nothing to the hash.
    return range ? qHashMulti(seed, range->start, range->end) : seed;
}

} // namespace

FilterOptionModel FilterOptionModel::withDateRange(std::optional<DateRange> range) const
{
    FilterOptionModel copy = *this;
    copy.m_dateRange = std::move(range);
    return copy;
}

FilterOptionModel FilterOptionModel::withCreatedAtRange(std::optional<DateRange> range) const
{
    FilterOptionModel copy = *this;
    copy.m_createdAtRange = std::move(range);
    return copy;
}

FilterOptionModel FilterOptionModel::withSortByDateDesc(bool descending) const
{
    FilterOptionModel copy = *this;
    copy.m_sortByDateDesc = descending;
    return copy;
}

FilterOptionModel FilterOptionModel::withSortByCreatedAtDesc(bool descending) const
{
    FilterOptionModel copy = *this;
    copy.m_sortByCreatedAtDesc = descending;
    return copy;
}

FilterOptionModel FilterOptionModel::withDateSortLeads(bool leads) const
{
    FilterOptionModel copy = *this;
    copy.m_dateSortLeads = leads;
    return copy;
}

FilterOptionModel FilterOptionModel::copyWith(const QVariantMap &changes) const
{
    FilterOptionModel copy = *this;
    readRange(changes, QStringLiteral("dateRange"), copy.m_dateRange);
    readRange(changes, QStringLiteral("createdAtRange"), copy.m_createdAtRange);
    recordvalue::readRequired(changes, QStringLiteral("sortByDateDesc"), copy.m_sortByDateDesc);
    recordvalue::readRequired(changes, QStringLiteral("sortByCreatedAtDesc"), copy.m_sortByCreatedAtDesc);
    recordvalue::readRequired(changes, QStringLiteral("dateSortLeads"), copy.m_dateSortLeads);
    return copy;
}

QVariant FilterOptionModel::dateRangeVariant() const { return rangeToVariant(m_dateRange); }
QVariant FilterOptionModel::createdAtRangeVariant() const { return rangeToVariant(m_createdAtRange); }

size_t qHash(const FilterOptionModel &model, size_t seed)
{
    seed = qHashMulti(seed, int(model.type()), model.sortByDateDesc(), model.sortByCreatedAtDesc(),
                      model.dateSortLeads());
    // The first range's hash seeds the second, so both contribute to the result.
    seed = hashRange(model.dateRange(), seed);
    return hashRange(model.createdAtRange(), seed);
}
