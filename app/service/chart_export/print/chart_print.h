#pragma once

#include "chart_sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

// The print module's two functions (chart_print.cpp), found by name once it is loaded:
//   void tessory_printers(QStringList *names): the system's printers, the default first;
//   bool tessory_print(const ChartPrintJob *job, QString *error): one chart a page on A4
//     with the export's margins; false with the reason in Chinese.
struct ChartPrintJob {
    const QList<chartsheet::Sheet> *sheets = nullptr;
    QString printerName;
    int copies = 1;
    QString footer;
};

using ChartPrintersFunction = void (*)(QStringList *);
using ChartPrintFunction = bool (*)(const ChartPrintJob *, QString *);
