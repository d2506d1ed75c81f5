#include "sheet_cells.h"

#include <algorithm>

namespace excelimport {

namespace {

// A whole number as a person types it: digits, optionally surrounded by spaces.
std::optional<int> wholeNumber(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

WallClock wallClock(const QDate &date, const QTime &time, int row)
{
    const WallClock clock(date.year(), date.month(), date.day(), time.hour(), time.minute());
    if (!clock.isValid())
        throw SheetError(QStringLiteral("第%1行：日期 %2 超出可用范围（1–2200年）").arg(row).arg(date.toString(Qt::ISODate)));
    return clock;
}

std::optional<QString> textOf(const xlsx::Cell &cell)
{
    return cell.kind == xlsx::Cell::Kind::Text ? std::optional<QString>(cell.text) : std::nullopt;
}

std::optional<QDate> dateOfText(const QString &text, int row)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    const auto y = wholeNumber(parts[0]);
    const auto m = wholeNumber(parts[1]);
    const auto d = wholeNumber(parts[2]);
    if (!y || !m || !d)
        throw SheetError(QStringLiteral("第%1行：日期“%2”应为“年/月/日”数字").arg(row).arg(text));
    const QDate date(*y, *m, *d);
    // Rolling 2024/2/30 over into March would store a day nobody wrote.
    if (!date.isValid())
        throw SheetError(QStringLiteral("第%1行：日期“%2”不存在").arg(row).arg(text));
    return date;
}

WallClock withTimeOf(const QDate &date, const xlsx::Cell &cell, int row)
{
    if (cell.kind == xlsx::Cell::Kind::Time)
        return wallClock(date, QTime(cell.time.hour(), cell.time.minute()), row);
    if (cell.kind != xlsx::Cell::Kind::Text)
        return wallClock(date, QTime(0, 0), row);
    // "H:M", or "H:M:…" with whatever follows the second colon ignored.
    const QStringView text(cell.text);
    const qsizetype colon = text.indexOf(u':');
    const qsizetype second = colon < 0 ? -1 : text.indexOf(u':', colon + 1);
    const auto h = colon >= 0 ? wholeNumber(text.first(colon)) : std::nullopt;
    const auto m = colon >= 0 ? wholeNumber(text.sliced(colon + 1, (second < 0 ? text.size() : second) - colon - 1))
                              : std::nullopt;
    if (!h || !m)
        throw SheetError(QStringLiteral("第%1行：时间“%2”应为“时:分”数字").arg(row).arg(cell.text));
    if (*h < 0 || *h > 23 || *m < 0 || *m > 59)
        throw SheetError(QStringLiteral("第%1行：时间“%2”不存在").arg(row).arg(cell.text));
    return wallClock(date, QTime(*h, *m), row);
}

std::optional<QStringList> tagsOf(const QString &text)
{
    QStringList tags;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'，' && text[i] != u',')
            continue;
        if (i > from)
            tags.append(text.sliced(from, i - from));
        from = i + 1;
    }
    return tags.isEmpty() ? std::nullopt : std::optional<QStringList>(std::move(tags));
}

void walkSheet(const xlsx::Workbook &book, const QString &sheet, int width,
               const std::function<void(const xlsx::Row &)> &onRow)
{
    qsizetype widest = 0;
    xlsx::Row cleaned;
    book.readSheet(sheet, [&](const xlsx::Row &row) {
        widest = std::max(widest, row.cells.size());
        if (row.number == 1 && row.at(0).kind != xlsx::Cell::Kind::Empty)
            return;
        // A NUL (written _x0000_) is no character anyone typed or sees in the sheet: it comes
        // from programs that pad or end their text with it. Taken out, the text reads as it
        // did in the sheet; kept, SQLite's text functions (the lists' search among them) and
        // C programs reading the store stop at it, and what follows it is lost to them.
        const auto hasNul = [](const xlsx::Cell &cell) {
            return cell.kind == xlsx::Cell::Kind::Text && cell.text.contains(QChar(u'\0'));
        };
        if (std::none_of(row.cells.begin(), row.cells.end(), hasNul)) {
            onRow(row);
            return;
        }
        cleaned = row;
        for (xlsx::Cell &cell : cleaned.cells)
            if (hasNul(cell))
                cell.text.remove(QChar(u'\0'));
        onRow(cleaned);
    });
    if (widest > 0 && widest < width)
        throw SheetError(QStringLiteral("工作表 %1 应有 %2 列（A–%3），实际只有 %4 列")
                             .arg(sheet)
                             .arg(width)
                             .arg(QChar(u'A' + width - 1))
                             .arg(widest));
}

} // namespace excelimport
