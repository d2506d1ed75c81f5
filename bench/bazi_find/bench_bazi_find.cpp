// The search from four pillars to their moments over the whole range 0001–2200, in-process:
// cold (a fresh process, nothing of the calendar cached: each search solves its own jie
// moments) and warm (the same search again). The goal is < 20 ms cold. The screen also
// shows each span's lunar date, which needs the lunar months of every year found: measured
// apart (cold_with_lunar_ms), since that is what the screen's worker thread waits for.
#include "bazi_moment_search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bazifind::MomentQuery query(const char *year, const char *month, const char *day, const char *hour)
{
    bazifind::MomentQuery q;
    const char *texts[4] = {year, month, day, hour};
    for (int i = 0; i < 4; ++i)
        if (texts[i])
            q.pillars[i] = *bazifind::pickFromText(QString::fromUtf8(texts[i]));
    return q;
}

// Pillar sets of different year pillars (so of different years) and kinds of month.
std::vector<bazifind::MomentQuery> queries()
{
    return {query("甲子", "丙寅", "甲子", "甲子"), query("癸卯", "乙丑", "己卯", "己巳"),
            query("庚午", "戊子", "丙戌", nullptr), query("丁酉", "壬寅", "辛亥", "戊子"),
            query("壬辰", "癸卯", "庚申", "丙子"), query("己亥", "丙子", "癸巳", nullptr),
            query("乙巳", "戊寅", "壬午", "庚子"), query("戊戌", "甲寅", "乙卯", "丙子"),
            query("辛丑", "辛丑", "丁丑", "庚子")};
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One search in a child forked before anything touched the calendar; with `lunar`, the
// spans' texts as the screen shows them, too.
double coldSearchMs(const bazifind::MomentQuery &q, size_t &spans, bool lunar = false)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const auto start = Clock::now();
        const bazifind::MomentSearch r = bazifind::findMoments(q);
        if (lunar)
            for (const bazifind::MomentSpan &span : r.spans)
                spans += size_t(bazifind::spanText(span).size() + bazifind::spanLunarText(span).size());
        const double result[2] = {msSince(start), double(r.spans.size())};
        const ssize_t written = write(fds[1], result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(fds[1]);
    double result[2] = {-1, 0};
    const ssize_t got = read(fds[0], result, sizeof result);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    if (got != sizeof result)
        return -1;
    spans = size_t(result[1]);
    return result[0];
}

} // namespace

int main()
{
    const std::vector<bazifind::MomentQuery> qs = queries();
    std::vector<double> cold, coldLunar;
    size_t checksum = 0;
    for (const auto &q : qs) {
        size_t spans = 0;
        cold.push_back(coldSearchMs(q, spans));
        coldLunar.push_back(coldSearchMs(q, spans, true));
        checksum += spans;
    }

    // Warm: each search once to fill the jie moments it needs, then again and again.
    for (const auto &q : qs)
        checksum += bazifind::findMoments(q).spans.size();
    std::vector<double> warm;
    for (int round = 0; round < 200; ++round) {
        const auto start = Clock::now();
        for (const auto &q : qs)
            checksum += bazifind::findMoments(q).spans.size();
        warm.push_back(msSince(start) * 1000.0 / double(qs.size()));
    }

    std::printf("BENCH bazi_find.cold_ms %.3f ms\n", median(cold));
    std::printf("BENCH bazi_find.cold_max_ms %.3f ms\n", *std::max_element(cold.begin(), cold.end()));
    std::printf("BENCH bazi_find.warm_us %.2f us\n", median(warm));
    std::printf("BENCH bazi_find.cold_with_lunar_ms %.3f ms\n", median(coldLunar));
    std::fprintf(stderr, "checksum %zu\n", checksum);
    return 0;
}
