// Cost of one full BaZi chart after warm-up, and of one region lookup (the table is decoded
// on every lookup by design).
#include "bazi_chart.h"
#include "regoin_search.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    // A spread of births over one year so that the calendar's per-year cache is warm but the
    // charts differ; the checksum keeps the optimiser honest.
    std::vector<BaziChartInput> inputs;
    for (int i = 0; i < 64; ++i) {
        BaziChartInput in;
        in.moment = {1990, 1 + i % 12, 1 + (i * 7) % 28, (i * 5) % 24, (i * 13) % 60, 0};
        in.gender = i % 2;
        in.isSolar = i % 3 == 0;
        in.longitude = 100.0 + i * 0.5;
        in.currentYear = 2024;
        inputs.push_back(in);
    }
    qint64 checksum = 0;
    for (const auto &in : inputs) // warm-up: tables and the calendar's year caches
        checksum += computeBaziChart(in).luckPages.size();

    std::vector<double> perChart;
    for (int round = 0; round < 50; ++round) {
        const auto start = Clock::now();
        for (const auto &in : inputs)
            checksum += computeBaziChart(in).stars.size();
        perChart.push_back(microsecondsSince(start) / double(inputs.size()));
    }

    // The same births with the hour unknown: twelve hours' stars, the hour strip and the
    // date's jie check on top of the three pillars.
    std::vector<double> perChartWithoutHour;
    for (int round = 0; round < 50; ++round) {
        const auto start = Clock::now();
        for (BaziChartInput in : inputs) {
            in.hourUnknown = true;
            checksum += computeBaziChart(in).stars.size();
        }
        perChartWithoutHour.push_back(microsecondsSince(start) / double(inputs.size()));
    }

    std::vector<double> perLookup;
    for (int round = 0; round < 21; ++round) {
        const auto start = Clock::now();
        const auto r = regoin_search::getRegionLongitude(QStringLiteral("南山区"), QStringLiteral("深圳市"));
        perLookup.push_back(microsecondsSince(start) / 1000.0);
        checksum += r.longitude ? 1 : 0;
    }

    std::printf("BENCH bazi.chart_us %.2f us\n", median(perChart));
    std::printf("BENCH bazi.chart_hour_unknown_us %.2f us\n", median(perChartWithoutHour));
    std::printf("BENCH bazi.region_lookup_ms %.2f ms\n", median(perLookup));
    std::fprintf(stderr, "checksum %lld\n", static_cast<long long>(checksum));
    return 0;
}
