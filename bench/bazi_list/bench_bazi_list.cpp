// Fills a fresh store with 10,000 BaZi records, starts the application on it and measures
// what a user feels: the first frame of the filled list, a frame while scrolling, and the
// time from a search to the repainted list (the 100 ms typing pause included).
#include "../first_frame.h"
#include "main.h"
#include "providers/app_container.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using bench::findItem;
using bench::untilFrame;
using bench::untilRepaint;

namespace {

constexpr int kRecords = 10000;

QVariantList makeRecords()
{
    static const QStringList surnames{"李", "王", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    static const QStringList given{"明远", "雪", "建国", "思琪", "一鸣", "婉清", "子涵", "浩然", "雨桐", "志强"};
    static const QStringList tags{"事业", "婚姻", "学业", "健康", "财运", "流年"};
    QRandomGenerator random(42);
    QVariantList out;
    for (int i = 0; i < kRecords; ++i) {
        const int year = 1950 + int(random.bounded(70));
        const int month = 1 + int(random.bounded(12));
        const int day = 1 + int(random.bounded(28));
        const int hour = int(random.bounded(24));
        const WallClock date(year, month, day, hour, int(random.bounded(60)));
        QStringList recordTags;
        for (int t = 0; t < int(random.bounded(4)); ++t)
            recordTags << tags.at(int(random.bounded(tags.size())));
        out << QVariantMap{{"name", surnames.at(i % 10) + given.at((i / 10) % 10)},
                           {"gender", int(i % 2)},
                           {"date", QVariant::fromValue(date)},
                           {"siZhu", QStringLiteral("甲子 丙寅 戊辰 庚午")},
                           {"tags", recordTags},
                           {"summary", QStringLiteral("背景与断语，长度接近真实记录的一段文字。").repeated(3)},
                           {"createdAt", QDateTime(QDate(2025, 1, 1), QTime(0, 0)).addSecs(i * 60)}};
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir documents;
    AppContainer *container = appContainer();
    container->setDocumentsDirectory(documents.path());
    tessory::prepareApplication();

    // Fill the store through the list, as an import would.
    RecordListBase *list = container->baziListObject();
    list->addList(makeRecords());
    QElapsedTimer fill;
    fill.start();
    while (container->baziCount() < kRecords && fill.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (container->baziCount() < kRecords) {
        std::fprintf(stderr, "store not filled\n");
        return 1;
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *listView = nullptr;

    QElapsedTimer start;
    start.start();
    window = tessory::appMain(engine);
    if (!window)
        return 1;
    window->resize(1200, 800);
    QVariant navigation;
    QMetaObject::invokeMethod(window, "navigation", Q_RETURN_ARG(QVariant, navigation));
    QObject *nav = navigation.value<QObject *>();
    QMetaObject::invokeMethod(nav, "select", Q_ARG(QVariant, 1));
    window->show();
    const double firstListFrame = untilFrame(window, start, [&] {
        listView = findItem(window->contentItem(), QStringLiteral("recordList"));
        return listView && listView->property("count").toInt() > 0;
    });
    std::printf("BENCH bazi_list.first_frame_ms %.1f ms\n", firstListFrame);

    // Scrolling: move the list by one screen at a time and time each repaint.
    const int steps = 60;
    double total = 0, worst = 0;
    for (int i = 1; i <= steps; ++i) {
        const double ms = untilRepaint(
            window, [&] { listView->setProperty("contentY", i * 700.0); }, [] { return true; });
        total += ms;
        worst = qMax(worst, ms);
    }
    std::printf("BENCH bazi_list.scroll_frame_ms %.2f ms\n", total / steps);
    std::printf("BENCH bazi_list.scroll_frame_worst_ms %.2f ms\n", worst);

    // Search: one text, then the repaint showing its result.
    const int before = list->count();
    const double searchMs = untilRepaint(
        window, [&] { list->search(QStringLiteral("王雪")); },
        [&] { return list->count() != before && list->status() == RecordListBase::Data; });
    std::printf("BENCH bazi_list.search_to_repaint_ms %.1f ms\n", searchMs);
    std::printf("BENCH bazi_list.search_without_typing_pause_ms %.1f ms\n", searchMs - RecordListBase::kSearchDelayMs);
    std::printf("BENCH bazi_list.search_rows %d rows\n", list->count());
    return 0;
}
