// Writes the import template: sheets hs1 (LiuYao), hs2 (BaZi) and hs3 (QiMen), each with
// a header row over every column the import reads and one filled-in example row.
// Run at build time; the result is embedded as assets/template.xlsx.
#include "service/excel_import/sheet_layout.h"

#include <xlsxwriter.h>

#include <cstdio>

namespace {

using sheetlayout::Column;

// Fills row 0 from the first `count` entries of `columns`, so entry c lands in sheet column c. The
// count is not checked against the table, so it must not exceed the table's length.
void writeHeader(lxw_worksheet *sheet, lxw_format *bold, const Column *columns, int count)
{
    for (int c = 0; c < count; ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].header, bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columns[c].width, nullptr);
    }
    // Splits above row 1 and left of column 0: the header stays in view while scrolling, and no
    // column is pinned.
    worksheet_freeze_panes(sheet, 1, 0);
}

// Puts a string in row 1, the example row just under the header; `col` counts from 0, as in the
// column tables.
void text(lxw_worksheet *sheet, int col, const char *value)
{
    worksheet_write_string(sheet, 1, lxw_col_t(col), value, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xlsx\n", argv[0]);
        return 2;
    }
    lxw_workbook *book = workbook_new(argv[1]);
    if (!book)
        return 1;
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy/m/d");

    lxw_worksheet *hs1 = workbook_add_worksheet(book, "hs1");
    writeHeader(hs1, bold, sheetlayout::kLiuyao, 8);
    worksheet_write_number(hs1, 1, 0, 1, nullptr);
    lxw_datetime castOn = {2024, 2, 4, 0, 0, 0};
    worksheet_write_datetime(hs1, 1, 1, &castOn, date);
    text(hs1, 2, "9:05");
    text(hs1, 3, "乾");
    text(hs1, 4, "姤");
    text(hs1, 5, "今年换工作是否顺利");
    text(hs1, 6, "示例：可删除此行");
    text(hs1, 7, "事业，工作");

    lxw_worksheet *hs2 = workbook_add_worksheet(book, "hs2");
    writeHeader(hs2, bold, sheetlayout::kBazi, 8);
    // The last column: "是" when the birth hour is not known.
    worksheet_write_string(hs2, 0, 8, sheetlayout::kHourUnknown.header, bold);
    worksheet_set_column(hs2, 8, 8, sheetlayout::kHourUnknown.width, nullptr);
    worksheet_write_number(hs2, 1, 0, 1, nullptr);
    text(hs2, 1, "张三");
    text(hs2, 2, "男");
    lxw_datetime born = {1990, 5, 20, 0, 0, 0};
    worksheet_write_datetime(hs2, 1, 3, &born, date);
    text(hs2, 4, "8:30");
    worksheet_write_number(hs2, 1, 5, 116.4, nullptr);
    text(hs2, 6, "示例：可删除此行");
    text(hs2, 7, "朋友");

    lxw_worksheet *hs3 = workbook_add_worksheet(book, "hs3");
    writeHeader(hs3, bold, sheetlayout::kQimen, 6);
    worksheet_write_number(hs3, 1, 0, 1, nullptr);
    text(hs3, 1, "2024/3/15");
    text(hs3, 2, "14:20");
    text(hs3, 3, "项目能否按期完成");
    text(hs3, 4, "示例：可删除此行");
    text(hs3, 5, "项目");

    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
