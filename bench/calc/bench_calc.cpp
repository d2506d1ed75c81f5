// The peak resident memory of tessory-calc answering one 200 MB request line and then a
// short one: the long line must be skipped in bounded pieces, never held whole (it once
// cost 833 MB). The run of a single short request is the yardstick.
#include "../calc_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char *kShort = R"({"op":"gregorianOfLunar","year":2024,"month":1,"day":29})";

// A temporary file holding `megabytes` MB of one well-formed request line, then kShort.
int longLineInput(int megabytes)
{
    char path[] = "/tmp/bench_calc_long_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return -1;
    unlink(path);
    const std::string head = R"({"op":"terms","year":2024,"pad":")";
    const std::string block(1 << 20, 'x');
    bool ok = write(fd, head.data(), head.size()) == ssize_t(head.size());
    for (int i = 0; ok && i < megabytes; ++i)
        ok = write(fd, block.data(), block.size()) == ssize_t(block.size());
    const std::string tail = std::string("\"}\n") + kShort + "\n";
    ok = ok && write(fd, tail.data(), tail.size()) == ssize_t(tail.size());
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main()
{
    const bench::CalcRun yardstick = bench::runCalc(TESSORY_CALC_PATH, std::string(kShort) + "\n");

    const int input = longLineInput(200);
    if (input < 0) {
        std::fprintf(stderr, "cannot write the input\n");
        return 1;
    }
    char answers[] = "/tmp/bench_calc_answers_XXXXXX";
    const int answersFd = mkstemp(answers);
    if (answersFd < 0)
        return 1;
    close(answersFd);
    const bench::CalcRun run = bench::runCalcOn(TESSORY_CALC_PATH, input, answers);
    close(input);
    std::ifstream file(answers);
    const std::string out((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    unlink(answers);
    // The long line's error first, then the short request's answer.
    const size_t firstEnd = out.find('\n');
    const bool answered = firstEnd != std::string::npos && out.compare(0, 9, "{\"error\":") == 0
        && out.find("\"date\":\"2024-03-09\"", firstEnd) != std::string::npos;
    if (!run.ok || !yardstick.ok)
        return 1;
    std::printf("BENCH calc.long_line_rss_mb %.1f MB\n", run.peakRssMb);
    std::printf("BENCH calc.short_line_rss_mb %.1f MB\n", yardstick.peakRssMb);
    std::printf("BENCH calc.long_line_s %.3f s\n", run.wallSeconds);
    if (!answered) {
        std::fprintf(stderr, "tessory-calc did not answer as expected: %.200s\n", out.c_str());
        return 1;
    }
    return 0;
}
