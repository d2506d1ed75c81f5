// Printing, in a module of its own (tessory_print) that the app loads on first use: Qt Print
// Support brings Qt Widgets with it, about 3,500 more relocations and 2 MB at every start
// for a feature most runs never touch. The app finds these two functions by name
// (chart_print.h).
#include "service/chart_export/print/chart_print.h"

#include "service/chart_export/chart_export.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

extern "C" Q_DECL_EXPORT void tessory_printers(QStringList *names)
{
    *names = QPrinterInfo::availablePrinterNames();
    const QString preferred = QPrinterInfo::defaultPrinterName();
    if (names->removeOne(preferred))
        names->prepend(preferred);
}

extern "C" Q_DECL_EXPORT bool tessory_print(const ChartPrintJob *job, QString *error)
{
    const QList<chartsheet::Sheet> &sheets = *job->sheets;
    if (sheets.isEmpty()) {
        *error = QStringLiteral("没有可打印的命盘");
        return false;
    }
    QPrinter printer(QPrinterInfo::printerInfo(job->printerName), QPrinter::HighResolution);
    printer.setCopyCount(std::max(1, job->copies));
    const double m = chartexport::kPageMarginMm;
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(m, m, m, m),
                                      QPageLayout::Millimeter));
    printer.setDocName(sheets.first().title.isEmpty() ? sheets.first().kindLabel : sheets.first().title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("无法连接打印机“%1”").arg(job->printerName);
        return false;
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    chartexport::paintPages(painter, [&printer] { return printer.newPage(); }, sheets, job->footer, page.width(),
                            page.height(), printer.resolution());
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        *error = QStringLiteral("打印机“%1”未能完成打印").arg(job->printerName);
        return false;
    }
    return true;
}
