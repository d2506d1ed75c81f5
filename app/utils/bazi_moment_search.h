#pragma once

#include "calendar/calendar.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// 四柱反查: from four pillars back to the moments that have them. A span is every second
// whose calendar::fourPillars gives the four pairs asked for: the intersection of the run of
// the year pillar (立春 to 立春), of the month pillar (jie to jie), of the pillar day (23:00 to
// 23:00) and, when asked, of the two-hour period. Inside one pillar year a month pillar and
// a day pair meet at most once (the day cycle is 60 days, a month about 30), so there is at
// most one span per matching year, and the spans come out maximal and disjoint.
//
// Only the two jie moments that bound the month in each matching year are needed, not the
// year's 24 terms: they are taken through the calendar's own per-term solver
// (calendar::detail::termSeconds), so they are the very seconds fourPillars compares with.
namespace bazifind {

// One pillar as chosen: stem [0, 9] and branch [0, 11]; both -1 for an open pillar (only the
// hour may be open). A stem and a branch of different parity are no pair of the cycle.
struct PillarPick {
    int stem = -1;
    int branch = -1;
    bool isOpen() const { return stem < 0 && branch < 0; }
    friend bool operator==(const PillarPick &, const PillarPick &) = default;
};

// Year, month, day, hour (0..3), and the civil years searched, both inclusive.
struct MomentQuery {
    std::array<PillarPick, 4> pillars;
    int fromYear = calendar::kMinYear;
    int toYear = calendar::kMaxYear;
};

// A span of wall-clock moments (China Standard Time, whole seconds), both ends inclusive.
struct MomentSpan {
    std::int64_t fromSeconds = 0; // seconds since JDN 0 00:00 CST, as the calendar counts
    std::int64_t toSeconds = 0;
    calendar::Moment from;
    calendar::Moment to;
    friend bool operator==(const MomentSpan &, const MomentSpan &) = default;
};

struct MomentSearch {
    // "" when the search ran; otherwise why it did not: an impossible combination
    // ("该组合不存在：…") or an argument outside its range.
    QString error;
    bool impossible = false; // the error is an impossible combination
    std::vector<MomentSpan> spans; // in time order
};

// What is wrong with the arguments themselves: a stem or branch out of range, an open
// year, month or day pillar, a half-open hour, years outside 1..2200 or reversed; "" when
// none.
QString argumentProblem(const MomentQuery &query);

// Why no moment can have these pillars, without searching: a stem and branch of different
// parity, a month stem the year stem does not give that branch (甲/己 years open with 丙寅),
// an hour stem the day stem does not give. "该组合不存在：" and every impossible part, or ""
// when the combination can occur.
QString impossibility(const MomentQuery &query);

// Every span in [fromYear-01-01 00:00:00, toYear-12-31 23:59:59] whose four pillars (three
// when the hour is open) are the ones asked for. The whole range 0001–2200 takes a few
// milliseconds even with nothing cached.
MomentSearch findMoments(const MomentQuery &query);

// The spans ordered nearest to `today` first: a span holding it first, then by the distance
// to its nearer end; equal distances keep the earlier span first.
void orderNearest(std::vector<MomentSpan> &spans, const calendar::Moment &today);

// "1984-02-05 03:00 至 04:59": the end without the date when it is the same day, with
// "MM-DD" when only the day differs, whole when the year does. A bound on a whole minute
// (start :00, end :59) shows minutes, any other (a jie inside the hour) seconds too.
QString spanText(const MomentSpan &span);
// The lunar date of the span's first day, "一九八四年正月初四", and of its last day when
// that differs ("… 至 正月初五", the month named again only when it changes).
QString spanLunarText(const MomentSpan &span);

// The pair of "甲子"-like text as a pick; nullopt when the text is not a stem followed by a
// branch (a stem and branch of different parity still make a pick, refused as impossible).
std::optional<PillarPick> pickFromText(const QString &text);

} // namespace bazifind
