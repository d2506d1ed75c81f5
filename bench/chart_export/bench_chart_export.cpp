// A chart of each kind as a one-page PDF (goal under 150 ms) and as a PNG (goal under
// 100 ms): the record's sheet, the layout, the painting and the file, as an export does.
// The median of 15 runs after one warm-up run (which loads the faces).
#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "service/chart_export/chart_export.h"
#include "service/chart_export/record_sheet.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMs(const std::function<void()> &run)
{
    run();
    QList<double> times;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporary;
    // `bench_chart_export DIR` leaves the files in DIR, light and dark, to be looked at.
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path());
    const QString footer = QStringLiteral("Tessory bench");
    const QList<std::pair<const char *, AnyRecord>> records{
        {"bazi", Bazi::fromVariantMap({{"name", "张三"}, {"gender", 1}, {"date", "1990-05-17 08:30:00"}, {"isSolar", false}})},
        {"liuyao", Liuyao::fromVariantMap({{"question", "问工作"}, {"zhuaGua", "天火同人"}, {"date", "2024-03-05 10:00:00"},
                                           {"yaoList", QStringList{"shaoyang", "laoyin", "shaoyang", "shaoyang", "laoyang", "shaoyang"}}})},
        {"qimen", Qimen::fromVariantMap({{"question", "问出行"}, {"date", "2024-01-01 12:00:00"}})},
    };
    bool failed = false;
    for (const auto &[kind, record] : records) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(kind)));
        const QString png = dir.filePath(QStringLiteral("%1.png").arg(QLatin1String(kind)));
        QString error;
        const double pdfMs = medianMs([&] {
            failed |= !chartexport::writePdf({recordSheet(record, 2026)}, pdf, footer, &error);
        });
        const double pngMs = medianMs([&] {
            failed |= !chartexport::writePng(recordSheet(record, 2026), png, false, footer, &error);
        });
        if (argc > 1)
            chartexport::writePng(recordSheet(record, 2026), dir.filePath(QStringLiteral("%1-dark.png").arg(QLatin1String(kind))),
                                  true, footer, &error);
        std::printf("BENCH chart_export.%s_pdf_ms %.1f ms\n", kind, pdfMs);
        std::printf("BENCH chart_export.%s_png_ms %.1f ms\n", kind, pngMs);
        if (!error.isEmpty())
            std::fprintf(stderr, "%s: %s\n", kind, qPrintable(error));
    }
    return failed ? 1 : 0;
}
