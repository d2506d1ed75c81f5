#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One chart laid out once for every way it leaves the app: the text copied to the clipboard
// (and tessory-calc's "format":"text"), the PNG, the PDF pages and the print. A kind fills a
// Sheet from its computed chart (bazi_sheet.h, liuyao_sheet.h, qimen_sheet.h); the text
// renderer here and the painter of the export service only draw what the sheet holds, so
// the three cannot drift apart.
namespace chartsheet {

// How a cell stands out. Accent is the chart screen's red (the current luck period, a
// moving line); Muted is secondary text (hidden stems' gods, notes).
enum class Tone { Normal, Muted, Accent, Strong };

struct Cell {
    QString text; // may hold '\n': several lines in one cell (a palace, hidden stems)
    Tone tone = Tone::Normal;
};

enum class BlockKind {
    Lines,   // one cell per row: label lines such as the birth line or the stars
    Table,   // rows of cells in aligned columns; the first row is a header when `header`
    Palaces, // three rows of three cells, drawn as boxes (box-drawing characters in text)
};

struct Block {
    BlockKind kind = BlockKind::Lines;
    QString heading; // "" for none
    bool header = false;
    QList<QList<Cell>> rows;
};

struct Sheet {
    QString kindLabel; // "八字", "六爻", "奇门": the footer and the proposed file name
    QString title;     // the person's name or the question; may be ""
    QString moment;    // the header's moment line
    QList<Block> blocks;
};

// The sheet as plain text that lines up in a monospace CJK font: spaces only (no tabs, which
// chat programs collapse), every line's trailing spaces trimmed, '\n' line ends.
QString toText(const Sheet &sheet);

// Columns a text takes in a monospace CJK font: wide and full-width characters two, others one.
int displayWidth(QStringView text);

} // namespace chartsheet
