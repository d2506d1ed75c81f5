#include "qimen_sheet.h"

namespace excelimport {

ParsedSheet<Qimen> parseQimenSheet(const xlsx::Workbook &book, const QDateTime &now)
{
    using Kind = xlsx::Cell::Kind;
    ParsedSheet<Qimen> sheet;
    walkSheet(book, QStringLiteral("hs3"), 6, [&](const xlsx::Row &row) {
        const xlsx::Cell &moment = row.at(1);
        std::optional<QDate> date;
        if (moment.kind == Kind::Date)
            date = moment.date;
        else if (moment.kind == Kind::Text)
            date = dateOfText(moment.text, row.number);
        else {
            sheet.skipped.append({row.number, QStringLiteral("日期单元格既不是日期也不是文字")});
            return;
        }
        QimenFields f;
        if (date)
            f.date = withTimeOf(*date, row.at(2), row.number);
        f.question = textOf(row.at(3));
        f.summary = textOf(row.at(4));
        if (const auto tags = textOf(row.at(5)))
            f.tags = tagsOf(*tags);
        f.createdAt = now;
        sheet.rows.append(row.number);
        sheet.records.append(Qimen(std::move(f)));
    });
    return sheet;
}

} // namespace excelimport
