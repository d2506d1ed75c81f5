#pragma once

#include "model/record_kind.h"
#include "model/wall_clock.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QObject>
#include <QVariantMap>

#include <optional>

// The list code's names for the record kinds (model/record_kind.h).
namespace FilterOptionType {
using Value = RecordKind;
inline constexpr RecordKind Liuyao = RecordKind::Liuyao;
inline constexpr RecordKind Bazi = RecordKind::Bazi;
inline constexpr RecordKind Qimen = RecordKind::Qimen;
} // namespace FilterOptionType

// A range of days, both included, as the range picker returns them: days of the China
// Standard Time clock at 00:00 (a time of day given is dropped). Such a day always starts,
// unlike a local midnight that a daylight-saving change skips.
struct DateRange {
    WallClock start;
    WallClock end;
    bool operator==(const DateRange &) const = default;
};

// The list filters and sort choices of one record kind: an immutable value.
// QML: `dateRange`/`createdAtRange` read as [start, end] (two `wallClock` days) or
// `undefined`; `copyWith({dateRange: [a, b], createdAtRange: null, sortByDateDesc: false})`
// changes a copy (null/undefined clears a range; a bound is a `wallClock` or its text, or
// a "YYYY-MM-DD" day).
class FilterOptionModel {
    Q_GADGET
    Q_PROPERTY(RecordKind type READ type)
    Q_PROPERTY(QVariant dateRange READ dateRangeVariant)
    Q_PROPERTY(QVariant createdAtRange READ createdAtRangeVariant)
    Q_PROPERTY(bool sortByDateDesc READ sortByDateDesc)
    Q_PROPERTY(bool sortByCreatedAtDesc READ sortByCreatedAtDesc)
    // Which order leads: the date's when the user last changed "按日期", else the creation
    // time's (the default); the other breaks ties.
    Q_PROPERTY(bool dateSortLeads READ dateSortLeads)

public:
    FilterOptionModel() = default;
    explicit FilterOptionModel(RecordKind type) : m_type(type) {}
    FilterOptionModel(RecordKind type, std::optional<DateRange> dateRange,
                      std::optional<DateRange> createdAtRange, bool sortByDateDesc = true,
                      bool sortByCreatedAtDesc = true)
        : m_type(type), m_dateRange(std::move(dateRange)), m_createdAtRange(std::move(createdAtRange)),
          m_sortByDateDesc(sortByDateDesc), m_sortByCreatedAtDesc(sortByCreatedAtDesc)
    {
    }

    RecordKind type() const { return m_type; }
    const std::optional<DateRange> &dateRange() const { return m_dateRange; }
    const std::optional<DateRange> &createdAtRange() const { return m_createdAtRange; }
    bool sortByDateDesc() const { return m_sortByDateDesc; }
    bool sortByCreatedAtDesc() const { return m_sortByCreatedAtDesc; }
    bool dateSortLeads() const { return m_dateSortLeads; }

    FilterOptionModel withDateRange(std::optional<DateRange> range) const;
    FilterOptionModel withCreatedAtRange(std::optional<DateRange> range) const;
    FilterOptionModel withSortByDateDesc(bool descending) const;
    FilterOptionModel withSortByCreatedAtDesc(bool descending) const;
    FilterOptionModel withDateSortLeads(bool leads) const;
    Q_INVOKABLE FilterOptionModel copyWith(const QVariantMap &changes) const;

    bool operator==(const FilterOptionModel &) const = default;

private:
    QVariant dateRangeVariant() const;
    QVariant createdAtRangeVariant() const;

    RecordKind m_type = RecordKind::Bazi;
    std::optional<DateRange> m_dateRange;
    std::optional<DateRange> m_createdAtRange;
    bool m_sortByDateDesc = true;
    bool m_sortByCreatedAtDesc = true;
    bool m_dateSortLeads = false;
};

size_t qHash(const FilterOptionModel &model, size_t seed = 0);
