// Cost of one whole QiMen chart (both moments, every layer, voids, horse, marks) with the
// calendar's year caches warm, and of 100,000 "qimen" lines through tessory-calc.
#include "../calc_run.h"
#include "qimen_chart.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using calendar::Moment;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Deterministic spread of moments over the years first..last (days 1..28: always valid).
std::vector<Moment> moments(int count, int first, int last, unsigned seed)
{
    std::vector<Moment> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 4;
        out.push_back({first + int(r % unsigned(last - first + 1)), 1 + int((r / 201) % 12), 1 + int((r / 2411) % 28),
                       int((r / 67537) % 24), int((r / 1620899) % 60), 0});
    }
    return out;
}

void benchChart()
{
    // Two years, so that the calendar's per-year cache is warm but the charts differ.
    const std::vector<Moment> real = moments(512, 2024, 2025, 3);
    const std::vector<Moment> random = moments(512, 2024, 2025, 11);
    long checksum = 0;
    for (size_t i = 0; i < real.size(); ++i) // warm-up: tables and year caches
        checksum += computeQimenChart(random[i], real[i]).dunJu.ju;
    std::vector<double> perChart;
    for (int round = 0; round < 31; ++round) {
        const auto start = Clock::now();
        for (size_t i = 0; i < real.size(); ++i)
            checksum += computeQimenChart(random[i], real[i]).marks[2].size();
        perChart.push_back(secondsSince(start) * 1e6 / double(real.size()));
    }
    std::sort(perChart.begin(), perChart.end());
    std::printf("BENCH qimen.chart_us %.2f us\n", perChart[perChart.size() / 2]);
    std::fprintf(stderr, "checksum %ld\n", checksum);
}

#ifdef TESSORY_CALC_PATH
void benchCalc()
{
    const std::vector<Moment> real = moments(100000, 1900, 2100, 7);
    const std::vector<Moment> random = moments(100000, 1900, 2100, 13);
    std::string text;
    text.reserve(real.size() * 96);
    for (size_t i = 0; i < real.size(); ++i) {
        text += "{\"op\":\"qimen\",\"moment\":\"" + real[i].toString().toStdString() + "\",\"randomMoment\":";
        text += i % 2 ? "\"" + random[i].toString().toStdString() + "\"}\n" : std::string("null}\n");
    }
    const bench::CalcRun run = bench::runCalc(TESSORY_CALC_PATH, text);
    if (!run.ok)
        return;
    std::printf("BENCH qimen.calc_100k_lines_s %.3f s\n", run.wallSeconds);
    std::printf("BENCH qimen.calc_peak_rss_mb %.1f MB\n", run.peakRssMb);
}
#endif

} // namespace

int main()
{
    benchChart();
#ifdef TESSORY_CALC_PATH
    benchCalc();
#endif
    return 0;
}
