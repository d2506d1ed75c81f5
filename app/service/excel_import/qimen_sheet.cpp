/*
 * Turns the rows of sheet "hs3" into Qimen records. One callback handles each row, preferring the
 * exact values of the added columns and falling back to the template's cells B to F. A row with
 * neither an exact moment nor a date or text in B is listed as skipped, unless it carries its own
 * creation time.
 */
#include "qimen_sheet.h"

namespace excelimport {

ParsedSheet<Qimen> parseQimenSheet(const xlsx::Workbook &book, const QDateTime &now)
{
    namespace L = sheetlayout;
    using Kind = xlsx::Cell::Kind;
    ParsedSheet<Qimen> sheet;
    AddedColumns added;
    walkSheet(
        book, QStringLiteral("hs3"), 6,
        [&](const xlsx::Row &row) {
            const auto createdAt = added.createdAt(row);
            // A whole record of an export: what it lacks, it lacked when written.
            const bool whole = createdAt.has_value();
            const auto exact = added.moment(row, L::kExactMoment);
            const xlsx::Cell &moment = row.at(1);
            // Stays empty for a whole record whose B is neither date nor text; the record is then
            // kept with no date.
            std::optional<QDate> date;
            // With the exact column filled, column B only shows the moment.
            if (!exact) {
                if (moment.kind == Kind::Date) {
                    date = moment.date;
                } else if (moment.kind == Kind::Text) {
                    date = dateOfText(moment.text, row.number);
                } else if (!whole) {
                    sheet.skipped.append({row.number, QStringLiteral("日期单元格既不是日期也不是文字")});
                    return;
                }
            }
            QimenFields f;
            if (exact)
                f.date = exact;
            else if (date)
                f.date = withTimeOf(*date, row.at(2), row.number);
            // Comes from the added column alone; no template cell stands in for it.
            f.randomDate = added.moment(row, L::kRandomDate);
            f.question = textOf(row.at(3));
            f.summary = textOf(row.at(4));
            if (const auto exactTags = added.exactTags(row))
                f.tags = exactTags;
            else if (const auto tags = textOf(row.at(5)))
                f.tags = tagsOf(*tags);
            f.createdAt = createdAt.value_or(now);
            added.applyEmptyTexts(row, f);
            // Appended together, after the last early return, so rows[i] is the sheet row of
            // records[i].
            sheet.rows.append(row.number);
            sheet.records.append(Qimen(std::move(f)));
        },
        &added);
    return sheet;
}

} // namespace excelimport
