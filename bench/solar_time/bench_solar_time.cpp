// Cost of the equation of time (one ERFA Earth, precession-nutation matrix and sidereal
// time), and of a true-solar-time BaZi chart with it against one without: the setting must
// not make the chart screen noticeably slower.
#include "bazi_chart.h"
#include "solar_time_calculator.h"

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

int main()
{
    // Births over two centuries (inside and outside the Earth table's years), all with true
    // solar time.
    std::vector<BaziChartInput> inputs;
    for (int i = 0; i < 64; ++i) {
        BaziChartInput in;
        in.moment = {1850 + i * 4, 1 + i % 12, 1 + (i * 7) % 28, (i * 5) % 24, (i * 13) % 60, 0};
        in.gender = i % 2;
        in.isSolar = true;
        in.longitude = 80.0 + i * 0.7;
        in.currentYear = 2024;
        inputs.push_back(in);
    }
    double checksum = 0;
    for (const auto &in : inputs) // warm-up: the calendar's year caches
        checksum += computeBaziChart(in).luckPages.size();

    std::vector<double> perEquation, perChartOff, perChartOn;
    for (int round = 0; round < 31; ++round) {
        auto start = Clock::now();
        for (const auto &in : inputs)
            checksum += solar_time_calculator::equationOfTimeSeconds(in.moment);
        perEquation.push_back(microsecondsSince(start) / double(inputs.size()));

        start = Clock::now();
        for (const auto &in : inputs)
            checksum += computeBaziChart(in).stars.size();
        perChartOff.push_back(microsecondsSince(start) / double(inputs.size()));

        start = Clock::now();
        for (auto in : inputs) {
            in.equationOfTime = true;
            checksum += computeBaziChart(in).stars.size();
        }
        perChartOn.push_back(microsecondsSince(start) / double(inputs.size()));
    }

    std::printf("BENCH solar_time.equation_of_time_us %.2f us\n", median(perEquation));
    std::printf("BENCH solar_time.chart_longitude_only_us %.2f us\n", median(perChartOff));
    std::printf("BENCH solar_time.chart_with_equation_us %.2f us\n", median(perChartOn));
    std::fprintf(stderr, "checksum %.3f\n", checksum);
    return 0;
}
