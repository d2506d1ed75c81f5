// The text of one chart per kind (what "复制文字" and tessory-calc's "format":"text" do):
// the sheet and its text from an already computed chart, and the same with the chart's
// computation. Goal: under 1 ms each. Medians of 101 short rounds of this thread's CPU time
// (other builds share the machine; a wall clock would count their time slices), calendar
// caches warm.
#include "bazi_sheet.h"
#include "gua_repository.h"
#include "liuyao_sheet.h"
#include "qimen_sheet.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double cpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Median CPU microseconds of one call of `f`, over 101 rounds of `perRound` calls.
double medianMicros(int perRound, const std::function<qsizetype()> &f)
{
    qsizetype checksum = 0;
    for (int i = 0; i < perRound; ++i) // warm-up
        checksum += f();
    std::vector<double> rounds;
    for (int round = 0; round < 101; ++round) {
        const double start = cpuMicros();
        for (int i = 0; i < perRound; ++i)
            checksum += f();
        rounds.push_back((cpuMicros() - start) / perRound);
    }
    std::sort(rounds.begin(), rounds.end());
    std::fprintf(stderr, "checksum %lld\n", static_cast<long long>(checksum));
    return rounds[rounds.size() / 2];
}

void report(const char *kind, double textOnly, double withChart)
{
    std::printf("BENCH chart_text.%s_text_us %.1f us\n", kind, textOnly);
    std::printf("BENCH chart_text.%s_chart_and_text_us %.1f us\n", kind, withChart);
}

} // namespace

int main()
{
    BaziChartInput bazi;
    bazi.moment = {1990, 7, 15, 14, 30, 0};
    bazi.isSolar = true;
    bazi.longitude = 104.06;
    bazi.currentYear = 2026;
    const BaziChart baziChart = computeBaziChart(bazi);
    report("bazi", medianMicros(10, [&] { return chartsheet::toText(baziSheet(baziChart, QStringLiteral("张三"))).size(); }),
           medianMicros(10, [&] {
               return chartsheet::toText(baziSheet(computeBaziChart(bazi), QStringLiteral("张三"))).size();
           }));

    const GuaRepository *repository = GuaRepository::getInstance();
    if (!repository)
        return 1;
    LiuyaoChartInput liuyao;
    liuyao.lines = {YaoType::laoyang, YaoType::shaoyang, YaoType::shaoyang,
                    YaoType::shaoyang, YaoType::shaoyang, YaoType::laoyin};
    liuyao.moment = calendar::Moment{2023, 12, 31, 23, 30, 0};
    const LiuyaoChart liuyaoChart = computeLiuyaoChart(*repository, liuyao);
    report("liuyao",
           medianMicros(10, [&] { return chartsheet::toText(liuyaoSheet(liuyaoChart, QStringLiteral("问工作"))).size(); }),
           medianMicros(10, [&] {
               return chartsheet::toText(liuyaoSheet(computeLiuyaoChart(*repository, liuyao), QStringLiteral("问工作")))
                   .size();
           }));

    const calendar::Moment real{2024, 1, 1, 12, 5, 0};
    const calendar::Moment drawn{2024, 6, 21, 10, 0, 0};
    const QimenChart qimenChart = computeQimenChart(drawn, real);
    report("qimen",
           medianMicros(10, [&] { return chartsheet::toText(qimenSheet(qimenChart, QStringLiteral("测试"), true)).size(); }),
           medianMicros(10, [&] {
               return chartsheet::toText(qimenSheet(computeQimenChart(drawn, real), QStringLiteral("测试"), true)).size();
           }));
    return 0;
}
