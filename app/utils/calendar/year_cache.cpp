#include "year_cache.h"

#include "astronomy.h"
#include "published_months.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace calendar::detail {

namespace {

// Qt 6's hashing (QHash with QString keys) runs 256-bit VAES code and leaves the upper halves
// of the vector registers dirty. Until a vzeroupper, every legacy-SSE instruction of ERFA
// then pays a state-transition penalty: the astronomy ran seven times slower right after a
// QHash insert (measured: 41 lunar years in 1.1 s instead of 0.15 s). So clear that state
// before each batch of ephemeris work.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"))) void zeroUpperVectorState()
{
    _mm256_zeroupper();
}

void cleanVectorState()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpperVectorState();
}
#else
void cleanVectorState() {}
#endif

template <typename T>
class LazyYearTable {
public:
    template <typename Compute>
    const T &get(int index, Compute compute)
    {
        std::atomic<const T *> &slot = m_slots[index - kMinBlock];
        if (const T *p = slot.load(std::memory_order_acquire))
            return *p;
        return computeLocked(slot, index, compute);
    }

    const T *peek(int index) const { return m_slots[index - kMinBlock].load(std::memory_order_acquire); }

private:
    template <typename Compute>
    const T &computeLocked(std::atomic<const T *> &slot, int index, Compute compute)
    {
        std::lock_guard lock(m_mutex);
        const T *p = slot.load(std::memory_order_relaxed);
        if (!p) {
            cleanVectorState();
            // Entries live for the whole process: at most a few hundred kilobytes in all.
            p = new T(compute(index));
            slot.store(p, std::memory_order_release);
        }
        return *p;
    }

    std::atomic<const T *> m_slots[kMaxBlock - kMinBlock + 1] = {};
    std::mutex m_mutex;
};

CstSeconds computeTerm(int block, int k, astro::EarthSample &sample)
{
    const double longitude = 270.0 + 15.0 * k;
    const double tt = astro::solveSunLongitude(longitude >= 360.0 ? longitude - 360.0 : longitude,
                                               astro::termGuessDays(block, k), sample);
    return astro::cstSecondsOfTT(tt);
}

TermBlock computeTermBlock(int block)
{
    TermBlock out{};
    for (int k = 0; k < 24; ++k)
        out.seconds[k] = computeTerm(block, k, out.samples[k]);
    return out;
}

LazyYearTable<TermBlock> &termTable()
{
    static LazyYearTable<TermBlock> table;
    return table;
}

// The Republic's official calendars of 1912–1928 reckoned dates at Beijing's meridian
// (116°25′ E, UT + 7 h 45 m 40 s); the 120° E zone time took over on 1929-01-01. New moons
// and major terms within a quarter hour after midnight CST therefore fell on the previous
// date in those years (the months starting 1916-02-03 and 1920-11-10, for example). The
// Qing calendar before 1912 rested on older astronomy that no modern theory reproduces, so
// earlier years are reckoned in zone time like the modern calendar. Term and pillar
// moments stay in CST throughout; only the dates that make the lunar months are affected.
constexpr CstSeconds kBeijingMeridianLagSeconds = 14 * 60 + 20;
constexpr CstSeconds kRepublicCalendarFrom = CstSeconds(2419403) * kSecondsPerDay; // 1912-01-01
constexpr CstSeconds kZoneTimeAdoptedSeconds = CstSeconds(2425613) * kSecondsPerDay; // 1929-01-01

CstSeconds calendarClock(CstSeconds s)
{
    return s >= kRepublicCalendarFrom && s < kZoneTimeAdoptedSeconds ? s - kBeijingMeridianLagSeconds : s;
}

int calendarDayOf(CstSeconds s)
{
    return dayOfSeconds(calendarClock(s));
}

// New moons by lunation number, shared by neighbouring sui. Values are deterministic, so a
// race between two first computations only stores the same number twice.
constexpr int kMinLunation = -26000; // before year −2
constexpr int kMaxLunation = 2700;   // after year 2206
constexpr CstSeconds kNotComputed = INT64_MIN;
constexpr CstSeconds kPreciseWindowSeconds = 180;

// Called only while computing a sui, under that table's lock: libnova keeps no promise of
// reentrancy, and this keeps its calls one at a time.
std::atomic<CstSeconds> *newMoonCache()
{
    static std::atomic<CstSeconds> cache[kMaxLunation - kMinLunation + 1] = {};
    static const bool initialised = [] {
        for (auto &slot : cache)
            slot.store(kNotComputed, std::memory_order_relaxed);
        return true;
    }();
    (void)initialised;
    return cache;
}

int newMoonDay(int lunation, const astro::EarthSample *samples, int count)
{
    std::atomic<CstSeconds> *cache = newMoonCache();
    const int index = std::clamp(lunation, kMinLunation, kMaxLunation) - kMinLunation;
    CstSeconds s = cache[index].load(std::memory_order_acquire);
    if (s == kNotComputed) {
        s = astro::cstSecondsOfTT(astro::solveNewMoon(lunation, samples, count));
        // The fast Moon series errs by up to ~40 s; near a midnight that decides the date.
        const CstSeconds local = calendarClock(s);
        const CstSeconds intoDay = local - CstSeconds(dayOfSeconds(local)) * kSecondsPerDay;
        if (intoDay < kPreciseWindowSeconds || intoDay > kSecondsPerDay - kPreciseWindowSeconds)
            s = astro::cstSecondsOfTT(astro::solveNewMoonPrecisely(lunation));
        cache[index].store(s, std::memory_order_release);
    }
    return calendarDayOf(s);
}

// Where the calendars published from 1645 to 1911 started a month on another date than the
// rule gives, or numbered it otherwise (the leap month placed one month away), take theirs.
// A published start lies within a day of the computed new-moon date, so each entry is matched
// to the month of the same lunation; start[count] is the next sui's first month.
void applyPublishedMonths(Sui &out)
{
    for (int i = 0; i <= out.count; ++i) {
        const PublishedMonth *p = publishedMonthNear(out.start[i]);
        if (!p)
            continue;
        out.start[i] = p->firstDay;
        if (i < out.count) {
            out.number[i] = p->number;
            out.leap[i] = p->leap;
        }
    }
    out.firstMonthIndex = out.count;
    for (int i = 0; i < out.count && out.firstMonthIndex == out.count; ++i)
        if (out.number[i] == 1 && !out.leap[i])
            out.firstMonthIndex = i;
}

Sui computeSuiByRule(int s)
{
    // The Sun for the new moons comes from the barycentre samples of the terms from the 大雪
    // before the sui to the 冬至 that ends it, which bracket all of its new moons.
    astro::EarthSample samples[26];
    const TermBlock &block = termBlock(s);
    termSeconds(s - 1, 23, samples[0]);
    std::copy(block.samples, block.samples + 24, samples + 1);
    const int solsticeDay = calendarDayOf(block.seconds[0]);
    const int nextSolsticeDay = calendarDayOf(termSeconds(s + 1, 0, samples[25]));
    const auto newMoonDay = [&samples](int lunation) {
        return detail::newMoonDay(lunation, samples, 26);
    };

    // Lunation of the month holding the solstice: the last new moon on or before its date.
    // JD ≈ JDN of the date; J2000 is JDN 2451545.
    int k = astro::lunationNear(double(solsticeDay) - 2451545.0);
    int first = newMoonDay(k);
    while (first > solsticeDay)
        first = newMoonDay(--k);
    for (int next = newMoonDay(k + 1); next <= solsticeDay; next = newMoonDay(k + 1)) {
        ++k;
        first = next;
    }

    Sui out{};
    out.start[0] = first;
    int count = 0;
    for (int j = 1; j <= 13; ++j) {
        const int day = newMoonDay(k + j);
        if (day > nextSolsticeDay)
            break;
        out.start[j] = day;
        count = j;
    }
    out.count = count;

    // In a sui of 13 months the first month without a major term (even k) is the leap month.
    int leapIndex = -1;
    if (count == 13) {
        for (int i = 1; i < count && leapIndex < 0; ++i) {
            bool hasMajorTerm = false;
            for (int term = 2; term < 24 && !hasMajorTerm; term += 2) {
                const int day = calendarDayOf(termBlock(s).seconds[term]);
                hasMajorTerm = day >= out.start[i] && day < out.start[i + 1];
            }
            if (!hasMajorTerm)
                leapIndex = i;
        }
    }

    int number = 11;
    out.firstMonthIndex = count; // fallback, replaced below
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i != leapIndex)
            number = number % 12 + 1;
        out.number[i] = static_cast<signed char>(number);
        out.leap[i] = i == leapIndex;
        if (number == 1 && !out.leap[i] && out.firstMonthIndex == count)
            out.firstMonthIndex = i;
    }
    return out;
}

Sui computeSui(int s)
{
    Sui out = computeSuiByRule(s);
    applyPublishedMonths(out);
    return out;
}

} // namespace

const TermBlock &termBlock(int block)
{
    return termTable().get(std::clamp(block, kMinBlock, kMaxBlock), computeTermBlock);
}

CstSeconds termSeconds(int block, int k, astro::EarthSample &sample)
{
    block = std::clamp(block, kMinBlock, kMaxBlock);
    if (const TermBlock *cached = termTable().peek(block)) {
        sample = cached->samples[k];
        return cached->seconds[k];
    }
    cleanVectorState();
    return computeTerm(block, k, sample);
}

CstSeconds termSeconds(int block, int k)
{
    astro::EarthSample unused;
    return termSeconds(block, k, unused);
}

std::optional<CstSeconds> cachedNewMoonSeconds(int lunation)
{
    if (lunation < kMinLunation || lunation > kMaxLunation)
        return std::nullopt;
    const CstSeconds s = newMoonCache()[lunation - kMinLunation].load(std::memory_order_acquire);
    if (s == kNotComputed)
        return std::nullopt;
    return s;
}

const Sui &sui(int s)
{
    static LazyYearTable<Sui> table;
    return table.get(std::clamp(s, kMinBlock + 1, kMaxBlock - 1), computeSui);
}

Sui suiByRule(int s)
{
    // sui(s) computes, under the table's lock, every new moon this needs, so the pass below
    // reads them from the cache and never calls libnova outside that lock.
    (void)sui(s);
    cleanVectorState();
    return computeSuiByRule(std::clamp(s, kMinBlock + 1, kMaxBlock - 1));
}

} // namespace calendar::detail
