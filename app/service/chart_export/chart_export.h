#pragma once

#include "chart_sheet.h"

#include <QList>
#include <QString>

#include <functional>

class QPainter;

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

// One sheet a page on `painter`, whose device is `pageWidth` × `pageHeight` device pixels
// inside the margins at `dpi`: each sheet laid out at the printable width (96 logical pixels
// an inch), scaled down when taller, never up or cut. `newPage` starts the next page. The PDF
// and the printer (the print module) share it.
void paintPages(QPainter &painter, const std::function<bool()> &newPage, const QList<chartsheet::Sheet> &sheets,
                const QString &footer, qreal pageWidth, qreal pageHeight, qreal dpi);

// The margin a page keeps on every side, in millimetres.
inline constexpr double kPageMarginMm = 15;

} // namespace chartexport
