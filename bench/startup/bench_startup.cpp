// Starts each program several times, alternating, and measures the wall time from the
// spawn to the line "first-frame" on its standard output. Prints the medians and ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double firstFrameMs(const QString &program, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("TESSORY_EXIT_AFTER_FIRST_FRAME", "1");
    // A throw-away home, so the application opens a fresh store, never the user's.
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    while (process.waitForReadyRead(30000)) {
        if (process.readAllStandardOutput().contains("first-frame"))
            break;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(10000);
    if (process.state() != QProcess::NotRunning)
        process.kill();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir home;
    // Single starts on a small virtual machine vary by a tenth and more; fifteen alternating
    // pairs give medians that a few slow starts do not move.
    const int runs = 15;
    std::vector<double> tessory, minimal;
    // One unmeasured start of each warms the disk cache for both alike.
    firstFrameMs(dir + "/Tessory", home.path());
    firstFrameMs(dir + "/startup_minimal_window", home.path());
    for (int i = 0; i < runs; ++i) {
        tessory.push_back(firstFrameMs(dir + "/Tessory", home.path()));
        minimal.push_back(firstFrameMs(dir + "/startup_minimal_window", home.path()));
    }
    const double t = median(tessory), m = median(minimal);
    std::printf("BENCH startup.tessory_first_frame_ms %.1f ms\n", t);
    std::printf("BENCH startup.minimal_first_frame_ms %.1f ms\n", m);
    std::printf("BENCH startup.ratio %.2f x\n", t / m);
    return 0;
}
