"""How another program sees an exported workbook (python3-openpyxl).

openpyxl_check.py BOOK.xlsx          prints {sheets, headers, hs2_row2} as JSON
openpyxl_check.py BOOK.xlsx BARE.xlsx  saves BOOK without the columns the export adds
                                       after the template's, as BARE
"""
import json
import sys

import openpyxl

TEMPLATE_WIDTH = {"hs1": 8, "hs2": 8, "hs3": 6}


def text(value):
    return "" if value is None else str(value)


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    if len(sys.argv) > 2:
        for sheet in book.worksheets:
            width = TEMPLATE_WIDTH[sheet.title]
            sheet.delete_cols(width + 1, sheet.max_column)
        book.save(sys.argv[2])
        return
    headers = {s.title: [text(c.value) for c in s[1]] for s in book.worksheets}
    row2 = [text(c.value) for c in book["hs2"][2]][:5]
    print(json.dumps({"sheets": book.sheetnames, "headers": headers, "hs2_row2": row2}, ensure_ascii=False))


main()
