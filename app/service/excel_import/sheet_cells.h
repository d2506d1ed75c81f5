#pragma once

#include "model/wall_clock.h"
#include "xlsx/xlsx_workbook.h"

#include <QDateTime>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

// Cell rules shared by the three import sheets.
namespace excelimport {

// A row that makes its whole sheet fail; nothing of that sheet is stored.
class SheetError : public std::exception {
public:
    explicit SheetError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A row left out, and why (for the import tool's report).
struct SkippedRow {
    int row = 0;
    QString reason;
};

// The records a sheet gave, each with its row number, and the rows it skipped.
template<typename Record>
struct ParsedSheet {
    QList<int> rows;
    QList<Record> records;
    QList<SkippedRow> skipped;
};

// A moment of the records: a wall-clock reading in China Standard Time. A SheetError when
// it lies outside the years the calendar knows (0001–2200).
WallClock wallClock(const QDate &date, const QTime &time, int row);

// The cell's text when it is a text cell.
std::optional<QString> textOf(const xlsx::Cell &cell);

// Text in y/m/d form: splits at "/" into exactly three parts. Nothing for text of another
// form; a SheetError when the parts are not whole numbers or name no calendar day.
std::optional<QDate> dateOfText(const QString &text, int row);

// The time rule: a time cell gives its hour and minute, a text cell must be "H:M" with
// numbers; any other cell leaves 00:00.
WallClock withTimeOf(const QDate &date, const xlsx::Cell &cell, int row);

// Splits at "，" and ","; empty pieces are dropped, pieces are not trimmed. Nothing when
// no piece remains.
std::optional<QStringList> tagsOf(const QString &text);

// Walks the rows of a sheet, leaving out the header (a row 1 whose column A is present),
// and fails the sheet when it is narrower than `width` columns. Text cells reach `onRow`
// without NUL characters (U+0000): they are taken out, the rest of the text kept.
void walkSheet(const xlsx::Workbook &book, const QString &sheet, int width,
               const std::function<void(const xlsx::Row &)> &onRow);

} // namespace excelimport
