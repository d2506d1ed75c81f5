// Calendar facility figures:
//   calendar.pillars_per_s     fourPillars + lunarDateOf + luckCycle, 100,000 random moments
//                              1900–2100, one core, after warm-up (goal ≥ 200,000)
//   calendar.first_year_ms     first use of a year nobody touched yet: fourPillars +
//                              lunarDateOf on a mid-year moment, mean over fresh years of
//                              1900–2100, the years the Earth table serves (goal < 0.4),
//                              thread CPU time
//   calendar.first_year_300_1499_ms
//                              the same over fresh years of 300–1499, where ERFA's series serve
//                              (goal < 2)
//   calendar.year_sweep_ms     per year when walking fresh years in a row (terms + lunar
//                              months), thread CPU time
//   calendar.calc_pillars_s    tessory-calc answering 100,000 pillars lines (goal < 2 s),
//                              wall time; calc_pillars_cpu_s its CPU time
//   calendar.calc_peak_rss_mb  its peak resident memory (goal < 40 MB)
//   calendar.vs_lunar_javascript_ratio
//                              side by side with the public library lunar-javascript 1.7.7
//                              under Node: the same 10,000 random moments of 1900–2100, pillars,
//                              lunar date and previous term, one JSON line each, whole-process
//                              CPU time of each (goal 50); the library is installed with npm
//                              into the build folder on first run, skipped without node/npm

#include "../calc_run.h"
#include "calendar/calendar.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace calendar;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// CPU time of this thread: stable when other work shares the machine's cores.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::vector<Moment> randomMoments(int count, int firstYear, int lastYear, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Moment> out;
    out.reserve(size_t(count));
    while (int(out.size()) < count) {
        Moment m{std::uniform_int_distribution<int>(firstYear, lastYear)(rng),
                 std::uniform_int_distribution<int>(1, 12)(rng),
                 std::uniform_int_distribution<int>(1, 31)(rng),
                 std::uniform_int_distribution<int>(0, 23)(rng),
                 std::uniform_int_distribution<int>(0, 59)(rng),
                 std::uniform_int_distribution<int>(0, 59)(rng)};
        if (isValidMoment(m))
            out.push_back(m);
    }
    return out;
}

long long runPillars(const std::vector<Moment> &moments)
{
    long long sink = 0;
    for (const Moment &m : moments) {
        const FourPillars fp = fourPillars(m);
        const LunarDate lunar = lunarDateOf(m);
        const LuckCycle luck = luckCycle(fp, m.second & 1);
        sink += fp.hour.index + lunar.day + luck.startYear + luck.periods[10].years[9].minorPair.index;
    }
    return sink;
}

void benchPillars()
{
    const std::vector<Moment> moments = randomMoments(100000, 1900, 2100, 20240116);
    long long sink = runPillars(moments); // warm-up: fills the per-year caches
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = Clock::now();
        sink += runPillars(moments);
        best = std::min(best, secondsSince(t0));
    }
    std::printf("BENCH calendar.pillars_per_s %.0f 1/s\n", double(moments.size()) / best);
    if (sink == 42)
        std::puts("");
}

// Mean thread CPU time of the first fourPillars + lunarDateOf in years first, first + 10, …
// below end; every tenth year, so that no neighbour is warm.
double meanFirstUseMs(int first, int end)
{
    std::vector<double> samples;
    for (int year = first; year < end; year += 10) {
        const Moment m{year, 6, 15, 12, 0, 0};
        const double t0 = threadCpuSeconds();
        const FourPillars fp = fourPillars(m);
        const LunarDate lunar = lunarDateOf(m);
        samples.push_back((threadCpuSeconds() - t0) * 1000.0);
        if (!fp.year.isValid() || lunar.day < 1)
            std::exit(1);
    }
    double sum = 0;
    for (double s : samples)
        sum += s;
    return sum / double(samples.size());
}

void benchFirstYear()
{
    // Years 300..1499 stay untouched by the other benchmarks and lie outside the Earth's
    // Chebyshev table (ERFA's series throughout); 1900–2100 is where the table serves, measured
    // before the other benchmarks warm those years.
    std::printf("BENCH calendar.first_year_ms %.3f ms\n", meanFirstUseMs(1905, 2100));
    std::printf("BENCH calendar.first_year_300_1499_ms %.3f ms\n", meanFirstUseMs(305, 1500));

    const double t0 = threadCpuSeconds();
    for (int year = 1700; year < 1800; ++year)
        if (solarTermsOfYear(year).empty() || lunarMonthsOf(year).empty())
            std::exit(1);
    std::printf("BENCH calendar.year_sweep_ms %.3f ms\n", (threadCpuSeconds() - t0) * 1000.0 / 100.0);
}

#ifdef TESSORY_CALC_PATH
void benchCalc()
{
    const std::vector<Moment> moments = randomMoments(100000, 1900, 2100, 7);
    std::string text;
    text.reserve(moments.size() * 48);
    for (const Moment &m : moments)
        text += "{\"op\":\"pillars\",\"moment\":\"" + m.toString().toStdString() + "\"}\n";
    const bench::CalcRun run = bench::runCalc(TESSORY_CALC_PATH, text);
    if (!run.ok)
        return;
    std::printf("BENCH calendar.calc_pillars_s %.3f s\n", run.wallSeconds);
    std::printf("BENCH calendar.calc_pillars_cpu_s %.3f s\n", run.cpuSeconds);
    std::printf("BENCH calendar.calc_peak_rss_mb %.1f MB\n", run.peakRssMb);
}
#endif

#if defined(TESSORY_CALC_PATH) && defined(LUNAR_JS_DIR)
// CPU seconds (user + system) of the children that `command` ran through the shell.
double childCpuSeconds(const std::string &command, double &wall)
{
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto t0 = Clock::now();
    const int status = std::system(command.c_str());
    wall = secondsSince(t0);
    getrusage(RUSAGE_CHILDREN, &after);
    if (status != 0)
        return -1;
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime)
        - seconds(before.ru_stime);
}

void benchVersusLunarJavascript()
{
    const std::string dir = LUNAR_JS_DIR;
    if (std::system("command -v node >/dev/null && command -v npm >/dev/null") != 0) {
        std::fprintf(stderr, "node/npm missing: no side-by-side run\n");
        return;
    }
    if (access((dir + "/node_modules/lunar-javascript/package.json").c_str(), R_OK) != 0
        && std::system(("npm install --silent --no-audit --no-fund --prefix '" + dir
                        + "' lunar-javascript@1.7.7 >/dev/null")
                           .c_str())
            != 0) {
        std::fprintf(stderr, "npm install lunar-javascript@1.7.7 failed: no side-by-side run\n");
        return;
    }
    const std::vector<Moment> moments = randomMoments(10000, 1900, 2100, 1016);
    const std::string momentsPath = dir + "/moments.txt", requestsPath = dir + "/requests.jsonl";
    std::string momentText, requestText;
    for (const Moment &m : moments) {
        const std::string text = m.toString().toStdString();
        momentText += text + "\n";
        requestText += "{\"op\":\"pillars\",\"moment\":\"" + text + "\"}\n";
    }
    FILE *f1 = std::fopen(momentsPath.c_str(), "w"), *f2 = std::fopen(requestsPath.c_str(), "w");
    if (!f1 || !f2)
        std::exit(1);
    std::fputs(momentText.c_str(), f1);
    std::fputs(requestText.c_str(), f2);
    std::fclose(f1);
    std::fclose(f2);

    double calcWall = 0, jsWall = 0;
    const double calc = childCpuSeconds(std::string("'") + TESSORY_CALC_PATH + "' < '" + requestsPath
                                            + "' > /dev/null",
                                        calcWall);
    const double js = childCpuSeconds("NODE_PATH='" + dir + "/node_modules' node '" LUNAR_JS_SCRIPT "' '"
                                          + momentsPath + "' > /dev/null",
                                      jsWall);
    if (calc <= 0 || js <= 0) {
        std::fprintf(stderr, "side-by-side run failed\n");
        return;
    }
    std::printf("BENCH calendar.calc_10000_cpu_s %.3f s\n", calc);
    std::printf("BENCH calendar.lunar_javascript_10000_cpu_s %.3f s\n", js);
    std::printf("BENCH calendar.vs_lunar_javascript_ratio %.1f x\n", js / calc);
    std::printf("BENCH calendar.vs_lunar_javascript_wall_ratio %.1f x\n", jsWall / calcWall);
}
#endif

} // namespace

int main()
{
    benchFirstYear(); // first: it needs cold caches
    benchPillars();
#ifdef TESSORY_CALC_PATH
    benchCalc();
#endif
#if defined(TESSORY_CALC_PATH) && defined(LUNAR_JS_DIR)
    benchVersusLunarJavascript();
#endif
    return 0;
}
