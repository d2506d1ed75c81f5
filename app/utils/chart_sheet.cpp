#include "chart_sheet.h"

#include <QStringList>

#include <algorithm>

namespace chartsheet {

namespace {

// Columns of one code point. The text is meant for Noto Sans Mono CJK SC (fonts-noto-cjk),
// the monospace CJK face a reader most likely pastes into; measured with QFontMetricsF at
// 100 px, where a Latin letter advances 50 px:
// - CJK ideographs, kana, full-width forms, CJK punctuation ("：", "（", "、", "【"): 100.
// - Box drawing U+2500–U+257F ("─ │ ┌ ┬ ┼ ┘", also "━" and "╳"): 100, that is two columns,
//   unlike a terminal's one. The Palaces boxes are therefore drawn with two columns per
//   box character, and a box's inner width is kept even so that its "─" run meets the
//   corners exactly.
// - Most East Asian "ambiguous" symbols are drawn wide too: "○" U+25CB, "●", "▲", "★",
//   "→" and the other arrows, "×" U+00D7, "·" U+00B7, "…", the curly quotes, "①", "Ⅰ",
//   "♂": 100 each.
// - Not wide: "–" (54) and "—" (89), accented Latin, Greek and Cyrillic letters (55–76:
//   the face is not monospace for those; one column is the nearest).
// - Not in the face at all, so drawn by a fallback face at other widths: "✕" U+2715 (84)
//   and the emoji "🐴" (106). The sheets avoid them ("×" and "马" stand in); they count as
//   two columns here, the nearest whole number.
int codePointWidth(char32_t c)
{
    if (c < 0x20)
        return 0;
    if (c < 0x7f)
        return 1;
    if (c < 0xa0)
        return 0;
    if (c == 0xb7 || c == 0xd7 || c == 0xf7)
        return 2;
    // Combining marks and zero-width characters take no column of their own.
    if ((c >= 0x300 && c <= 0x36f) || (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff)
        || (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe20 && c <= 0xfe2f) || (c >= 0x200b && c <= 0x200f)
        || (c >= 0x2060 && c <= 0x2064) || (c >= 0xfe00 && c <= 0xfe0f) || c == 0xfeff
        || (c >= 0xe0100 && c <= 0xe01ef) || c == 0x302a || c == 0x302b || c == 0x302c || c == 0x302d
        || c == 0x3099 || c == 0x309a)
        return 0;
    if (c < 0x1100) {
        const QChar::Category cat = QChar::category(c);
        return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing ? 0 : 1;
    }
    if (c <= 0x115f) // Hangul Jamo leading consonants
        return 2;
    if ((c >= 0x2018 && c <= 0x201f) || c == 0x2026 || (c >= 0x2030 && c <= 0x203b))
        return 2;
    // Letterlike symbols, number forms, arrows, maths, technical, enclosed alphanumerics,
    // box drawing, blocks, geometric shapes, miscellaneous symbols and dingbats: all drawn
    // wide by the face (or, for the dingbats it lacks, nearer two than one).
    if (c >= 0x2100 && c <= 0x27bf)
        return 2;
    if ((c >= 0x2e80 && c <= 0x303e) || (c >= 0x3041 && c <= 0x33ff) || (c >= 0x3400 && c <= 0x4dbf)
        || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xa000 && c <= 0xa4cf) || (c >= 0xa960 && c <= 0xa97f)
        || (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe10 && c <= 0xfe19)
        || (c >= 0xfe30 && c <= 0xfe6f) || (c >= 0xff00 && c <= 0xff60) || (c >= 0xffe0 && c <= 0xffe6)
        || (c >= 0x1f300 && c <= 0x1f64f) || (c >= 0x1f900 && c <= 0x1f9ff) || (c >= 0x1f680 && c <= 0x1f6ff)
        || (c >= 0x20000 && c <= 0x3fffd))
        return 2;
    const QChar::Category cat = QChar::category(c);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing || cat == QChar::Other_Format)
        return 0;
    return 1;
}

QString spaces(int n)
{
    return n > 0 ? QString(n, u' ') : QString();
}

QString padRight(const QString &text, int width)
{
    return text + spaces(width - displayWidth(text));
}

// Tabs would be collapsed by chat programs, other control characters shown as boxes.
QString cleaned(QString text)
{
    text.replace(u'\t', u' ');
    text.remove(u'\r');
    return text;
}

QStringList linesOf(const Cell &cell)
{
    return cleaned(cell.text).split(u'\n');
}

QString trimmedRight(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    return line.left(end);
}

void appendLines(const Block &block, QStringList &out)
{
    for (const QList<Cell> &row : block.rows) {
        // A Lines row normally holds one cell; more are set side by side, two spaces apart.
        QStringList pieces;
        for (const Cell &cell : row)
            if (!cell.text.isEmpty())
                pieces << cleaned(cell.text);
        out << pieces.join(QStringLiteral("  ")).split(u'\n');
    }
}

void appendTable(const Block &block, QStringList &out)
{
    qsizetype columns = 0;
    for (const QList<Cell> &row : block.rows)
        columns = std::max(columns, row.size());
    QList<int> widths(columns, 0);
    for (const QList<Cell> &row : block.rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            for (const QString &line : linesOf(row[c]))
                widths[c] = std::max(widths[c], displayWidth(line));
    for (const QList<Cell> &row : block.rows) {
        QList<QStringList> cells;
        qsizetype height = 1;
        for (const Cell &cell : row) {
            cells << linesOf(cell);
            height = std::max(height, cells.last().size());
        }
        for (qsizetype l = 0; l < height; ++l) {
            QString line;
            for (qsizetype c = 0; c < columns; ++c) {
                if (widths[c] == 0)
                    continue; // a column empty in every row takes no room
                const QString text = c < cells.size() && l < cells[c].size() ? cells[c][l] : QString();
                if (!line.isEmpty() || c > 0)
                    line += QStringLiteral("  ");
                line += padRight(text, widths[c]);
            }
            out << line;
        }
    }
}

// Three rows of three boxes. Each box character takes two columns in the face (see
// codePointWidth), so a box's inner width is even and its rule is half as many "─".
void appendPalaces(const Block &block, QStringList &out)
{
    int inner = 0;
    QList<int> heights;
    for (const QList<Cell> &row : block.rows) {
        int height = 1;
        for (const Cell &cell : row) {
            const QStringList lines = linesOf(cell);
            height = std::max(height, int(lines.size()));
            for (const QString &line : lines)
                inner = std::max(inner, displayWidth(line));
        }
        heights << height;
    }
    inner += 2; // a space on either side of the text
    if (inner % 2)
        ++inner;
    const QString rule = QString(inner / 2, u'─');
    const auto border = [&](QChar left, QChar middle, QChar right) {
        return left + rule + middle + rule + middle + rule + right;
    };
    const qsizetype rowCount = block.rows.size();
    for (qsizetype r = 0; r < rowCount; ++r) {
        out << (r == 0 ? border(u'┌', u'┬', u'┐') : border(u'├', u'┼', u'┤'));
        const QList<Cell> &row = block.rows[r];
        QList<QStringList> cells;
        for (int c = 0; c < 3; ++c)
            cells << (c < row.size() ? linesOf(row[c]) : QStringList());
        for (int l = 0; l < heights[r]; ++l) {
            QString line = QStringLiteral("│");
            for (int c = 0; c < 3; ++c) {
                const QString text = l < cells[c].size() ? cells[c][l] : QString();
                line += u' ' + padRight(text, inner - 1) + u'│';
            }
            out << line;
        }
    }
    if (rowCount > 0)
        out << border(u'└', u'┴', u'┘');
}

} // namespace

int displayWidth(QStringView text)
{
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        width += codePointWidth(c);
    }
    return width;
}

QString toText(const Sheet &sheet)
{
    QStringList lines;
    const QString title = cleaned(sheet.title).simplified();
    lines << (title.isEmpty() ? sheet.kindLabel : sheet.kindLabel + QStringLiteral("  ") + title);
    if (!sheet.moment.isEmpty())
        lines << cleaned(sheet.moment).split(u'\n');
    for (const Block &block : sheet.blocks) {
        if (block.rows.isEmpty())
            continue;
        lines << QString();
        if (!block.heading.isEmpty())
            lines << cleaned(block.heading);
        switch (block.kind) {
        case BlockKind::Lines:
            appendLines(block, lines);
            break;
        case BlockKind::Table:
            appendTable(block, lines);
            break;
        case BlockKind::Palaces:
            appendPalaces(block, lines);
            break;
        }
    }
    QString text;
    for (const QString &line : std::as_const(lines)) {
        text += trimmedRight(line);
        text += u'\n';
    }
    return text;
}

} // namespace chartsheet
