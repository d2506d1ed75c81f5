#include "service/chart_export/sheet_painter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <variant>

namespace chartexport {

using chartsheet::Block;
using chartsheet::BlockKind;
using chartsheet::Cell;
using chartsheet::Sheet;
using chartsheet::Tone;

SheetPalette SheetPalette::light()
{
    // Text, hint and red as the screens' light theme has them (Theme.qml); every pair is
    // above 4.5:1 on white.
    return {QColor(0xffffff), QColor(0x1d1b20), QColor(0x6b6670), QColor(0xc62828), QColor(0xd5d0da),
            QColor(0xf6f3f9)};
}

SheetPalette SheetPalette::dark()
{
    return {QColor(0x1c1b1f), QColor(0xe6e1e5), QColor(0xb8b3bd), QColor(0xff8a80), QColor(0x4a4650),
            QColor(0x26242a)};
}

QFont sheetFont(qreal pixelSize, bool bold)
{
    QFont font;
    // As the screens have it on Debian: a Latin face for letters and digits, then the
    // platform's Chinese face. Latin text set in the CJK face is shaped with digit variants
    // that have no character of their own, which a PDF reader cannot copy out ("Tessory
    // 1.0.0" read back as "Tessory ..()"); DejaVu Sans, Debian's default face, has none.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QGuiApplication::font().family(), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("PingFang SC"), QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Unhinted, the advance of a text is the same on a 96-dpi image and a 1200-dpi page,
    // so what was measured once fits everywhere.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

constexpr qreal kMargin = 28;        // around the whole sheet
constexpr qreal kBodySize = 15;      // cell text
constexpr qreal kHeadingSize = 15;   // a block's heading
constexpr qreal kTitleSize = 22;
constexpr qreal kMomentSize = 13;
constexpr qreal kFooterSize = 11;
constexpr qreal kCellPadX = 8;
constexpr qreal kCellPadY = 6;
constexpr qreal kBlockGap = 18;
constexpr qreal kLineGap = 4;        // between the rows of a Lines block

struct TextOp {
    QRectF rect;
    QString text;
    qreal size;
    bool bold;
    QColor color;
    int flags;
};
struct LineOp {
    QPointF from, to;
    QColor color;
    qreal width;
};
struct BoxOp {
    QRectF rect;
    QColor fill;
    QColor border; // invalid: none
};

// Wrapping that breaks between Chinese characters and at spaces alike.
constexpr int kWrap = Qt::TextWordWrap;

} // namespace

struct SheetPainter::Op : std::variant<TextOp, LineOp, BoxOp> {
    using variant::variant;
};

struct SheetPainter::Layout {
    SheetPalette palette;
    QSizeF size;
    QList<Op> ops;

    QColor colorOf(Tone tone) const
    {
        switch (tone) {
        case Tone::Muted: return palette.muted;
        case Tone::Accent: return palette.accent;
        case Tone::Normal:
        case Tone::Strong: break;
        }
        return palette.text;
    }

    static QSizeF measure(const QString &text, qreal size, bool bold, qreal width)
    {
        if (text.isEmpty())
            return {0, QFontMetricsF(sheetFont(size, bold)).height()};
        const QFontMetricsF metrics(sheetFont(size, bold));
        return metrics.boundingRect(QRectF(0, 0, width, 1e6), kWrap, text).size();
    }

    // The widest line of a cell as it stands, without wrapping.
    static qreal naturalWidth(const QString &text, qreal size, bool bold)
    {
        const QFontMetricsF metrics(sheetFont(size, bold));
        qreal widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return std::ceil(widest) + 1; // rounding on another device must never wrap a line
    }

    // Text at (x, y) in `width`; gives its height.
    qreal text(qreal x, qreal y, qreal width, const QString &text, qreal size, bool bold, const QColor &color,
               int align = Qt::AlignLeft)
    {
        const QSizeF needed = measure(text, size, bold, width);
        ops.append(TextOp{QRectF(x, y, width, needed.height()), text, size, bold, color, align | Qt::AlignTop | kWrap});
        return needed.height();
    }

    void rule(qreal x1, qreal y1, qreal x2, qreal y2, qreal width = 1)
    {
        ops.append(LineOp{QPointF(x1, y1), QPointF(x2, y2), palette.rule, width});
    }

    qreal lines(const Block &block, qreal x, qreal y, qreal width)
    {
        const qreal top = y;
        for (const QList<Cell> &row : block.rows) {
            // A Lines row is one cell; should a kind give more, they read as one line.
            QStringList parts;
            Tone tone = row.isEmpty() ? Tone::Normal : row.first().tone;
            for (const Cell &cell : row)
                parts.append(cell.text);
            const bool strong = tone == Tone::Strong;
            y += text(x, y, width, parts.join(QStringLiteral("  ")), kBodySize, strong, colorOf(tone)) + kLineGap;
        }
        return y - top - (block.rows.isEmpty() ? 0 : kLineGap);
    }

    qreal table(const Block &block, qreal x, qreal y, qreal width)
    {
        int columns = 0;
        for (const QList<Cell> &row : block.rows)
            columns = std::max(columns, int(row.size()));
        if (columns == 0)
            return 0;
        // Each column as wide as its widest cell; a table wider than the sheet gives every
        // column its share of the room and wraps inside the cells.
        QList<qreal> widths(columns, 0);
        for (int r = 0; r < block.rows.size(); ++r) {
            const QList<Cell> &row = block.rows[r];
            const bool headerRow = block.header && r == 0;
            for (int c = 0; c < row.size(); ++c) {
                const bool bold = headerRow || row[c].tone == Tone::Strong;
                widths[c] = std::max(widths[c], naturalWidth(row[c].text, kBodySize, bold) + 2 * kCellPadX);
            }
        }
        // Columns of one width where they all fit at the widest one: pillars and luck
        // periods read as a grid of equals.
        const qreal widest = *std::max_element(widths.cbegin(), widths.cend());
        if (widest * columns <= width)
            widths.fill(widest);
        qreal total = 0;
        for (qreal w : widths)
            total += w;
        if (total > width) {
            const qreal share = width / columns;
            // Columns narrower than an equal share keep their width; the rest split what is left.
            qreal narrow = 0;
            int wide = 0;
            for (qreal w : widths) {
                if (w <= share)
                    narrow += w;
                else
                    ++wide;
            }
            for (qreal &w : widths)
                if (w > share)
                    w = (width - narrow) / wide;
        } else {
            // A table that fits spreads to the sheet's width when it is close to it, and keeps
            // compact columns otherwise (a two-column table should not stretch across a page).
            const qreal grow = std::min(width / total, 1.6);
            for (qreal &w : widths)
                w *= grow;
        }
        qreal tableWidth = 0;
        for (qreal w : widths)
            tableWidth += w;
        tableWidth = std::min(tableWidth, width);

        const qreal top = y;
        QList<qreal> rowTops;
        for (int r = 0; r < block.rows.size(); ++r) {
            const QList<Cell> &row = block.rows[r];
            const bool headerRow = block.header && r == 0;
            qreal height = QFontMetricsF(sheetFont(kBodySize)).height();
            for (int c = 0; c < row.size(); ++c) {
                const bool bold = headerRow || row[c].tone == Tone::Strong;
                height = std::max(height, measure(row[c].text, kBodySize, bold, widths[c] - 2 * kCellPadX).height());
            }
            height += 2 * kCellPadY;
            if (headerRow)
                ops.append(BoxOp{QRectF(x, y, tableWidth, height), palette.boxFill, QColor()});
            qreal cx = x;
            for (int c = 0; c < row.size(); ++c) {
                const bool bold = headerRow || row[c].tone == Tone::Strong;
                const QColor color = headerRow && row[c].tone == Tone::Normal ? palette.text : colorOf(row[c].tone);
                const qreal cellHeight = measure(row[c].text, kBodySize, bold, widths[c] - 2 * kCellPadX).height();
                // Centred vertically, so a one-line cell beside a cell of hidden stems sits
                // in the middle of its row.
                text(cx + kCellPadX, y + (height - cellHeight) / 2, widths[c] - 2 * kCellPadX, row[c].text, kBodySize,
                     bold, color, Qt::AlignHCenter);
                cx += widths[c];
            }
            rowTops.append(y);
            y += height;
        }
        // The grid: light rules around and between every cell.
        for (qreal rowTop : rowTops)
            rule(x, rowTop, x + tableWidth, rowTop);
        rule(x, y, x + tableWidth, y);
        qreal cx = x;
        rule(cx, top, cx, y);
        for (qreal w : widths) {
            cx += w;
            rule(std::min(cx, x + tableWidth), top, std::min(cx, x + tableWidth), y);
        }
        return y - top;
    }

    qreal palaces(const Block &block, qreal x, qreal y, qreal width)
    {
        // Three boxes a row, all of one size: the widest palace decides, up to a third of the
        // sheet, so that the square of nine reads as a square.
        qreal boxWidth = 0;
        for (const QList<Cell> &row : block.rows)
            for (const Cell &cell : row)
                boxWidth = std::max(boxWidth, naturalWidth(cell.text, kBodySize, cell.tone == Tone::Strong) + 2 * kCellPadX);
        boxWidth = std::clamp(std::max(boxWidth, 140.0), 0.0, width / 3);
        qreal boxHeight = 0;
        for (const QList<Cell> &row : block.rows)
            for (const Cell &cell : row)
                boxHeight = std::max(boxHeight, measure(cell.text, kBodySize, cell.tone == Tone::Strong,
                                                        boxWidth - 2 * kCellPadX).height());
        boxHeight = std::max(boxHeight + 2 * kCellPadY + 4, boxWidth * 0.62);
        const qreal left = x + (width - 3 * boxWidth) / 2;
        const qreal top = y;
        for (int r = 0; r < block.rows.size(); ++r) {
            const QList<Cell> &row = block.rows[r];
            for (int c = 0; c < std::min<int>(row.size(), 3); ++c) {
                const QRectF box(left + c * boxWidth, y, boxWidth, boxHeight);
                ops.append(BoxOp{box, palette.boxFill, palette.rule});
                const Cell &cell = row[c];
                const bool bold = cell.tone == Tone::Strong;
                const qreal h = measure(cell.text, kBodySize, bold, boxWidth - 2 * kCellPadX).height();
                text(box.x() + kCellPadX, box.y() + (boxHeight - h) / 2, boxWidth - 2 * kCellPadX, cell.text,
                     kBodySize, bold, colorOf(cell.tone), Qt::AlignHCenter);
            }
            y += boxHeight;
        }
        return y - top;
    }

    void build(const Sheet &sheet, const SheetLook &look, qreal width)
    {
        palette = look.dark ? SheetPalette::dark() : SheetPalette::light();
        const qreal inner = width - 2 * kMargin;
        qreal y = kMargin;
        const QString title = sheet.title.trimmed().isEmpty() ? sheet.kindLabel : sheet.title.trimmed();
        y += text(kMargin, y, inner, title, kTitleSize, true, palette.text);
        QStringList sub;
        if (!sheet.title.trimmed().isEmpty() && !sheet.kindLabel.isEmpty())
            sub.append(sheet.kindLabel);
        if (!sheet.moment.isEmpty())
            sub.append(sheet.moment);
        if (!sub.isEmpty()) {
            y += 4;
            y += text(kMargin, y, inner, sub.join(QStringLiteral("  ·  ")), kMomentSize, false, palette.muted);
        }
        y += 10;
        rule(kMargin, y, width - kMargin, y, 1.5);
        y += 14;
        for (const Block &block : sheet.blocks) {
            if (!block.heading.isEmpty()) {
                y += text(kMargin, y, inner, block.heading, kHeadingSize, true, palette.text);
                y += 6;
            }
            switch (block.kind) {
            case BlockKind::Lines: y += lines(block, kMargin, y, inner); break;
            case BlockKind::Table: y += table(block, kMargin, y, inner); break;
            case BlockKind::Palaces: y += palaces(block, kMargin, y, inner); break;
            }
            y += kBlockGap;
        }
        y += 2;
        rule(kMargin, y, width - kMargin, y);
        y += 6;
        y += text(kMargin, y, inner, look.footer, kFooterSize, false, palette.muted);
        y += kMargin * 0.75;
        size = QSizeF(width, std::ceil(y));
    }
};

SheetPainter::SheetPainter(const Sheet &sheet, const SheetLook &look, qreal width) : m(std::make_unique<Layout>())
{
    m->build(sheet, look, width);
}

SheetPainter::~SheetPainter() = default;
SheetPainter::SheetPainter(SheetPainter &&) noexcept = default;
SheetPainter &SheetPainter::operator=(SheetPainter &&) noexcept = default;

QSizeF SheetPainter::size() const { return m->size; }
const SheetPalette &SheetPainter::palette() const { return m->palette; }

void SheetPainter::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), m->size), m->palette.background);
    for (const Op &op : m->ops) {
        if (const auto *t = std::get_if<TextOp>(&op)) {
            painter.setFont(sheetFont(t->size, t->bold));
            painter.setPen(t->color);
            // A little room below: the measured box is exact, and a device's rounding
            // must not drop a line that was measured to fit.
            painter.drawText(t->rect.adjusted(0, 0, 0, 4), t->flags, t->text);
        } else if (const auto *l = std::get_if<LineOp>(&op)) {
            painter.setPen(QPen(l->color, l->width));
            painter.drawLine(l->from, l->to);
        } else if (const auto *b = std::get_if<BoxOp>(&op)) {
            painter.setPen(b->border.isValid() ? QPen(b->border, 1) : Qt::NoPen);
            painter.setBrush(b->fill);
            painter.drawRect(b->rect);
            painter.setBrush(Qt::NoBrush);
        }
    }
    painter.restore();
}

} // namespace chartexport
