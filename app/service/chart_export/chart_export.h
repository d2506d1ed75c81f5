#pragma once

#include "chart_sheet.h"

#include <QList>
#include <QString>

class QPainter;
class QPrinter;

// A chart leaving the app: a PNG, a PDF of A4 pages, a print. Each is drawn by the sheet
// painter from the one layout of the chart, and each reports a failure as the reason in
// Chinese, which the screen shows after "导出失败：".
namespace chartexport {

// A file is written beside its target and renamed over it only once complete, so a
// failed export never leaves a broken file where a good one was.
//
// The image: the sheet at 2 device pixels per logical pixel, light or dark.
bool writePng(const chartsheet::Sheet &sheet, const QString &path, bool dark, const QString &footer,
              QString *error);

// One sheet a page, A4 portrait with 15 mm margins, light; a sheet too large for the page is
// scaled down to fit, never cut. The text stays text, in the embedded Chinese face.
bool writePdf(const QList<chartsheet::Sheet> &sheets, const QString &path, const QString &footer,
              QString *error);

// The same pages on a printer (its page size and margins as set on `printer`).
bool print(const QList<chartsheet::Sheet> &sheets, QPrinter &printer, const QString &footer, QString *error);

// The margin a page keeps on every side, in millimetres.
inline constexpr double kPageMarginMm = 15;

} // namespace chartexport
