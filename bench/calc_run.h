#pragma once

// Runs tessory-calc once on a block of request lines, as a script would pipe them in, and
// measures the whole process: the figure the calculators' throughput goals are stated in.

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace bench {

struct CalcRun {
    bool ok = false;
    double wallSeconds = 0;
    // User + system: the wall time grows with whatever else shares the machine's cores.
    double cpuSeconds = 0;
    double peakRssMb = 0;
};

// Standard input is `input` (an open file, read from its start); the answers go to the file
// `answersPath`, /dev/null by default.
inline CalcRun runCalcOn(const char *calcPath, int input, const char *answersPath = "/dev/null")
{
    CalcRun run;
    lseek(input, 0, SEEK_SET);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input, STDIN_FILENO);
        const int answers = open(answersPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(answers, STDOUT_FILENO);
        execl(calcPath, "tessory-calc", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0)
        wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.ok = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        std::fprintf(stderr, "tessory-calc failed\n");
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

// `requests` goes in on stdin from a temporary file; the answers go to /dev/null.
inline CalcRun runCalc(const char *calcPath, const std::string &requests)
{
    char path[] = "/tmp/bench_calc_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    unlink(path);
    if (write(fd, requests.data(), requests.size()) != ssize_t(requests.size())) {
        close(fd);
        return {};
    }
    const CalcRun run = runCalcOn(calcPath, fd);
    close(fd);
    return run;
}

} // namespace bench
