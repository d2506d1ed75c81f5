// LiuYao speed:
//   liuyao.chart_us      one whole chart (both hexagrams, annotations, hidden lines,
//                        spirits, stars, date texts) after warm-up, median of rounds (goal < 10)
//   liuyao.calc_lines_s  tessory-calc answering 100,000 "liuyao" lines, wall time (goal < 2);
//                        calc_lines_cpu_s its CPU time

#include "../calc_run.h"
#include "gua_repository.h"
#include "liuyao_chart.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char *const kNames[] = {"shaoyin", "shaoyang", "laoyang", "laoyin"};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Charts over all kinds of lines, half Gregorian (spread over a year, so the calendar's
// year cache is warm but days differ) and half on a month and day pair.
std::vector<LiuyaoChartInput> inputs(int count)
{
    std::mt19937 random(11);
    std::vector<LiuyaoChartInput> out;
    for (int i = 0; i < count; ++i) {
        LiuyaoChartInput in;
        for (int k = 0; k < 6; ++k)
            in.lines.append(static_cast<YaoType>(random() % 4));
        if (i % 2 == 0) {
            in.moment = calendar::Moment{2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0};
        } else {
            in.monthText = QStringLiteral("寅");
            in.dayText = QStringLiteral("甲子");
        }
        out.push_back(in);
    }
    return out;
}

void benchChart()
{
    const GuaRepository *repo = GuaRepository::getInstance();
    if (!repo)
        std::exit(1);
    const std::vector<LiuyaoChartInput> in = inputs(256);
    qsizetype checksum = 0;
    for (const auto &i : in)
        checksum += computeLiuyaoChart(*repo, i).stars.size();
    std::vector<double> rounds;
    for (int r = 0; r < 41; ++r) {
        const auto t0 = Clock::now();
        for (const auto &i : in)
            checksum += computeLiuyaoChart(*repo, i).rows[0].main.size();
        rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / double(in.size()));
    }
    std::printf("BENCH liuyao.chart_us %.2f us\n", median(rounds));
    if (checksum == 0)
        std::exit(1);
}

#ifdef TESSORY_CALC_PATH
void benchCalc()
{
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "{\"op\":\"liuyao\",\"lines\":[";
        for (int k = 0; k < 6; ++k)
            text += std::string(k ? "," : "") + '"' + kNames[random() % 4] + '"';
        char moment[32];
        std::snprintf(moment, sizeof moment, "%04d-%02d-%02d %02d:%02d:00", 1900 + int(random() % 200),
                      1 + int(random() % 12), 1 + int(random() % 28), int(random() % 24), int(random() % 60));
        text += std::string("],\"moment\":\"") + moment + "\"}\n";
    }
    const bench::CalcRun run = bench::runCalc(TESSORY_CALC_PATH, text);
    if (!run.ok)
        std::exit(1);
    std::printf("BENCH liuyao.calc_lines_s %.3f s\n", run.wallSeconds);
    std::printf("BENCH liuyao.calc_lines_cpu_s %.3f s\n", run.cpuSeconds);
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
