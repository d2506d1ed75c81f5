#pragma once

#include "model/record_fields.h"
#include "model/wall_clock.h"
#include "sheet_layout.h"
#include "xlsx/xlsx_workbook.h"

#include <QDateTime>
#include <QHash>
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

// The columns an export adds after the template's (service/excel_import/sheet_layout.h),
// found by their header text in the header row, wherever they stand.
class AddedColumns {
public:
    void readHeader(const xlsx::Row &header);
    bool has(const char *header) const { return m_columns.contains(QString::fromUtf8(header)); }
    // The row's cell in that column; an empty cell when the sheet has no such column.
    const xlsx::Cell &cell(const xlsx::Row &row, const char *header) const;
    // The cell as text: a text cell as it is, a number as its shortest decimal; nothing
    // for an empty cell or one of another kind.
    std::optional<QString> text(const xlsx::Row &row, const char *header) const;

    // The creation time of a row written by the export; nothing for a row without one (the
    // import moment is used). A SheetError when the text is no such time.
    std::optional<QDateTime> createdAt(const xlsx::Row &row) const;
    // The exact moment column; nothing when empty. A SheetError for a text that names no
    // moment of 0001–2200.
    std::optional<WallClock> moment(const xlsx::Row &row, const char *header) const;
    // The tags as a JSON list of texts; nothing when empty. A SheetError for other JSON.
    std::optional<QStringList> exactTags(const xlsx::Row &row) const;
    // A 是/否 column: nothing when empty, a SheetError for any other text.
    std::optional<bool> yesNo(const xlsx::Row &row, const char *header) const;
    // Sets every absent optional text field the row names in its empty-texts column to "".
    template<typename Fields>
    void applyEmptyTexts(const xlsx::Row &row, Fields &fields) const
    {
        const auto names = text(row, sheetlayout::kEmptyTexts);
        if (!names)
            return;
        const QStringList list = names->split(u',', Qt::SkipEmptyParts);
        forEachField<Fields>([&](const auto &field) {
            auto &value = fields.*field.member;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::optional<QString>>) {
                if (!value && list.contains(QLatin1String(field.name)))
                    value = QStringLiteral("");
            }
        });
    }

private:
    QHash<QString, qsizetype> m_columns;
};

// Walks the rows of a sheet, leaving out the header (a row 1 whose column A is present),
// and fails the sheet when it is narrower than `width` columns. Text cells reach `onRow`
// without NUL characters (U+0000): they are taken out, the rest of the text kept. The
// header row, when there is one, names the added columns of `added`.
void walkSheet(const xlsx::Workbook &book, const QString &sheet, int width,
               const std::function<void(const xlsx::Row &)> &onRow, AddedColumns *added = nullptr);

} // namespace excelimport
