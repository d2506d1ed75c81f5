#include "sheet_cells.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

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

void AddedColumns::readHeader(const xlsx::Row &header)
{
    for (qsizetype c = 0; c < header.cells.size(); ++c)
        if (header.cells[c].kind == xlsx::Cell::Kind::Text)
            m_columns.insert(header.cells[c].text.trimmed(), c);
}

const xlsx::Cell &AddedColumns::cell(const xlsx::Row &row, const char *header) const
{
    static const xlsx::Cell empty;
    const auto it = m_columns.constFind(QString::fromUtf8(header));
    return it == m_columns.cend() ? empty : row.at(*it);
}

std::optional<QString> AddedColumns::text(const xlsx::Row &row, const char *header) const
{
    const xlsx::Cell &c = cell(row, header);
    if (c.kind == xlsx::Cell::Kind::Text && !c.text.isEmpty())
        return c.text;
    // A spreadsheet program may have turned a longitude or a code into a number.
    if (c.kind == xlsx::Cell::Kind::Number)
        return QString::number(c.number, 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

std::optional<QDateTime> AddedColumns::createdAt(const xlsx::Row &row) const
{
    const auto value = text(row, sheetlayout::kCreatedAt);
    if (!value)
        return std::nullopt;
    // "YYYY-MM-DD HH:MM:SS.zzz" on the China Standard Time clock, as the export writes it;
    // read at that fixed offset, never in the machine's zone.
    const QString trimmed = value->trimmed();
    const QDate date = QDate::fromString(trimmed.left(10), u"yyyy-MM-dd");
    QTime time = QTime::fromString(trimmed.mid(11), u"HH:mm:ss.zzz");
    if (!time.isValid())
        time = QTime::fromString(trimmed.mid(11), u"HH:mm:ss");
    if (trimmed.size() < 19 || trimmed[10] != u' ' || !date.isValid() || !time.isValid())
        throw SheetError(QStringLiteral("第%1行：创建时间“%2”应为“年-月-日 时:分:秒.毫秒”").arg(row.number).arg(*value));
    return QDateTime(date, time, Qt::OffsetFromUTC, WallClock::kOffsetSeconds).toUTC();
}

std::optional<WallClock> AddedColumns::moment(const xlsx::Row &row, const char *header) const
{
    const auto value = text(row, header);
    if (!value)
        return std::nullopt;
    const auto clock = WallClock::fromText(value->trimmed());
    if (!clock)
        throw SheetError(QStringLiteral("第%1行：“%2”应为 0001–2200 年间的“年-月-日 时:分:秒”").arg(row.number).arg(*value));
    return clock;
}

std::optional<QStringList> AddedColumns::exactTags(const xlsx::Row &row) const
{
    const auto value = text(row, sheetlayout::kExactTags);
    if (!value)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(value->toUtf8(), &error);
    const bool allText = json.isArray() && std::all_of(json.array().begin(), json.array().end(),
                                                       [](const QJsonValue &v) { return v.isString(); });
    if (error.error != QJsonParseError::NoError || !allText)
        throw SheetError(QStringLiteral("第%1行：标签原文应为 JSON 文字列表，如 [\"事业\",\"工作\"]").arg(row.number));
    QStringList tags;
    for (const QJsonValue &v : json.array())
        tags.append(v.toString());
    return tags;
}

std::optional<bool> AddedColumns::yesNo(const xlsx::Row &row, const char *header) const
{
    const auto value = text(row, header);
    if (!value)
        return std::nullopt;
    if (value->trimmed() == u"是")
        return true;
    if (value->trimmed() == u"否")
        return false;
    throw SheetError(QStringLiteral("第%1行：“%2”一栏应为“是”或“否”，而不是“%3”")
                         .arg(row.number)
                         .arg(QString::fromUtf8(header))
                         .arg(*value));
}

void walkSheet(const xlsx::Workbook &book, const QString &sheet, int width,
               const std::function<void(const xlsx::Row &)> &onRow, AddedColumns *added)
{
    qsizetype widest = 0;
    xlsx::Row cleaned;
    book.readSheet(sheet, [&](const xlsx::Row &row) {
        widest = std::max(widest, row.cells.size());
        if (row.number == 1 && row.at(0).kind != xlsx::Cell::Kind::Empty) {
            if (added)
                added->readHeader(row);
            return;
        }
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
