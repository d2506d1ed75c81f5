// Opens a stored QiMen chart from its list and measures, on the software renderer, the time
// to the first frame that shows the whole grid, and the time from a date change to the
// repainted chart.
#include "../first_frame.h"
#include "main.h"
#include "providers/app_container.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include <cstdio>

using bench::findItem;
using bench::median;
using bench::settle;
using bench::untilRepaint;

namespace {

// Reads what the chart shows at this moment; the result is empty while no visible item has that
// name, because findItem passes over hidden ones. The date-change loop compares two such readings
// to tell an old frame from a new one.
QString pillarsShown(QQuickWindow *window)
{
    QQuickItem *label = findItem(window->contentItem(), QStringLiteral("pillarsText"));
    return label ? label->property("text").toString() : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QGuiApplication exists, since Qt picks its platform plugin while constructing it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QTemporaryDir documents;
    AppContainer *container = appContainer();
    container->setDocumentsDirectory(documents.path());
    tessory::prepareApplication();

    RecordListBase *list = container->qimenListObject();
    list->add(QVariantMap{{"date", QVariant::fromValue(WallClock(2024, 1, 1, 12, 5))},
                          {"randomDate", QVariant::fromValue(WallClock(2024, 6, 21, 10, 0))},
                          {"question", QStringLiteral("合作能否达成")},
                          {"tags", QStringList{QStringLiteral("工作")}}});
    QElapsedTimer fill;
    fill.start();
    // The added row may reach the list only through the event loop, so events run until it is
    // counted; after 10 s the wait ends and the check below returns 1.
    while (list->count() < 1 && fill.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QQmlApplicationEngine engine;
    QQuickWindow *window = tessory::appMain(engine);
    if (!window || list->count() < 1)
        return 1;
    window->resize(1200, 900);
    QVariant navigation;
    QMetaObject::invokeMethod(window, "navigation", Q_RETURN_ARG(QVariant, navigation));
    QMetaObject::invokeMethod(navigation.value<QObject *>(), "select", Q_ARG(QVariant, 2));
    window->show();
    settle(500);

    // findItem returns visible items only, so the page must have been selected and settled before
    // this lookup.
    QQuickItem *listPage = findItem(window->contentItem(), QStringLiteral("qimenListPage"));
    const QVariant record = list->property("model").value<QAbstractItemModel *>()->data(
        list->property("model").value<QAbstractItemModel *>()->index(0, 0), Qt::UserRole /* the record role */);
    // A visible item with empty text does not count, so a frame drawn before the text is there
    // does not end the measurement.
    auto gridShown = [&] {
        QQuickItem *centre = findItem(window->contentItem(), QStringLiteral("dunJuText"));
        return centre && !centre->property("text").toString().isEmpty();
    };

    // Opening: the first time also compiles the screen's components.
    std::vector<double> opens;
    for (int i = 0; i < 11; ++i) {
        opens.push_back(untilRepaint(
            window, [&] { QMetaObject::invokeMethod(listPage, "openRecord", Q_ARG(QVariant, record)); }, gridShown));
        // The dump also zeroes callgrind's counters, so the later "open" part holds just the ten
        // openings after this one.
        if (i == 0)
            BENCH_COUNT_DUMP("open_first");
        settle(400);
        QQuickItem *back = findItem(window->contentItem(), QStringLiteral("pageBack"));
        if (!back)
            return 1;
        // Leaves the chart and waits again, because a grid still visible in the next round would
        // satisfy gridShown at once.
        QMetaObject::invokeMethod(back, "clicked");
        settle(400);
    }
    BENCH_COUNT_DUMP("open");
    std::printf("BENCH qimen_page.open_first_ms %.1f ms\n", opens.front());
    std::printf("BENCH qimen_page.open_ms %.1f ms\n", median({opens.begin() + 1, opens.end()}));

    // Date changes on the open chart: each new hour gives new pillars to wait for.
    QMetaObject::invokeMethod(listPage, "openRecord", Q_ARG(QVariant, record));
    settle(600);
    std::vector<double> repaints;
    QimenCreate *draft = container->qimenCreate();
    // Day and hour both move at each step: i = 1 gives 2 January 02:05, i = 12 gives 13 January
    // 00:05, i = 20 gives 1 January 16:05. No day and hour pair repeats within the 30 steps.
    for (int i = 1; i <= 30; ++i) {
        const QString before = pillarsShown(window);
        repaints.push_back(untilRepaint(
            window, [&] { draft->setDate(QVariant::fromValue(WallClock(2024, 1, 1 + i % 20, (i * 2) % 24, 5))); },
            [&] { return pillarsShown(window) != before; }));
    }
    BENCH_COUNT_DUMP("date_change");
    std::printf("BENCH qimen_page.date_change_repaint_ms %.2f ms\n", median(repaints));
    std::printf("BENCH qimen_page.date_change_repaint_worst_ms %.2f ms\n",
                *std::max_element(repaints.begin(), repaints.end()));
    return 0;
}
