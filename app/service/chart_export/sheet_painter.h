#pragma once

#include "chart_sheet.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace chartexport {

// The colours a sheet is drawn in. The accent is the chart screen's red and the muted
// colour its hint text, so an exported chart reads like the screen it came from.
struct SheetPalette {
    QColor background;
    QColor text;
    QColor muted;
    QColor accent;
    QColor rule;     // the light lines of tables and boxes
    QColor boxFill;  // behind a palace's box and a table's header row

    static SheetPalette light();
    static SheetPalette dark();
};

struct SheetLook {
    bool dark = false;
    // The small line at the foot: the app's name and version ("Tessory 1.4.0(27)").
    QString footer;
};

// The face charts are drawn in: the platform's Chinese sans face, one family for Latin
// and CJK alike so a PDF embeds a single font.
QFont sheetFont(qreal pixelSize, bool bold = false);

// A sheet laid out once at a width, in logical pixels (96 per inch), then drawn as often as
// needed: on an image at any scale, on PDF pages, on a printer. The layout is measured with
// unhinted metrics so that the same text takes the same room on every device.
class SheetPainter {
public:
    // The width PNGs are laid out at; a page lays out at its printable width.
    static constexpr qreal kDefaultWidth = 720;

    SheetPainter(const chartsheet::Sheet &sheet, const SheetLook &look, qreal width = kDefaultWidth);
    ~SheetPainter();
    SheetPainter(SheetPainter &&) noexcept;
    SheetPainter &operator=(SheetPainter &&) noexcept;

    // The laid-out size, in logical pixels: `width` wide and as tall as the sheet needs.
    QSizeF size() const;
    // Draws the sheet with its top-left corner at the painter's origin, background included.
    void paint(QPainter &painter) const;

    const SheetPalette &palette() const;

    struct Op;

private:
    struct Layout;
    std::unique_ptr<Layout> m;
};

} // namespace chartexport
