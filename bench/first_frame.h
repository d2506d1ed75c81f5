#pragma once

// Times what a user sees on screen: from a change (or the start of the application) to the
// first frame the window swapped that shows its effect. Shared by the screen benches.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <functional>
#include <vector>

// Under `valgrind --tool=callgrind --instr-atstart=no` only the measured stretches are
// counted, so instruction counts can stand in for times on a loaded machine.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_COUNT_START() CALLGRIND_START_INSTRUMENTATION
#define BENCH_COUNT_STOP() CALLGRIND_STOP_INSTRUMENTATION
// Closes one named part of the counts (callgrind.out.<pid>.<n>, "Trigger: Client Request: name").
#define BENCH_COUNT_DUMP(name) CALLGRIND_DUMP_STATS_AT(name)
// Under valgrind everything runs many times slower; pauses stretch alike so that what a
// pause should let finish (deferred deletions, animations) does not spill into the counts.
#define BENCH_SLOWDOWN (RUNNING_ON_VALGRIND ? 10 : 1)
#else
#define BENCH_COUNT_START()
#define BENCH_COUNT_STOP()
#define BENCH_COUNT_DUMP(name)
#define BENCH_SLOWDOWN 1
#endif

namespace bench {

// The first visible item named `name` under `root`, depth first.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *hit = findItem(child, name))
            return hit;
    return nullptr;
}

// Milliseconds on `timer` when the window swapped a frame for which `ready` holds (or -1
// after 20 s). Frames are asked for, since nothing else may ask for one.
inline double untilFrame(QQuickWindow *window, const QElapsedTimer &timer, const std::function<bool()> &ready)
{
    bool swapped = false;
    auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        if (!swapped && ready())
            swapped = true;
    });
    while (!swapped && timer.elapsed() < 20000) {
        window->requestUpdate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    QObject::disconnect(connection);
    return swapped ? timer.nsecsElapsed() / 1e6 : -1;
}

// Milliseconds from running `change` to the first swapped frame for which `ready` holds.
inline double untilRepaint(QQuickWindow *window, const std::function<void()> &change,
                           const std::function<bool()> &ready)
{
    QElapsedTimer timer;
    BENCH_COUNT_START();
    timer.start();
    change();
    const double ms = untilFrame(window, timer, ready);
    BENCH_COUNT_STOP();
    return ms;
}

// Lets timers, animations and deferred deletions run out between measurements.
inline void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms * BENCH_SLOWDOWN)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
