#!/usr/bin/python3
"""Writes openpyxl_import.xlsx: an import workbook as python3-openpyxl (Debian 12,
3.0.9) saves it: real date, time and datetime cells with openpyxl's own formats,
shared strings, and one sheet in the 1904 date system (openpyxl_1904.xlsx).
Run from this folder; the outputs are committed so the suite needs no Python."""
import datetime
import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

wb = openpyxl.Workbook()
hs1 = wb.active
hs1.title = "hs1"
hs1.append(["序号", "日期", "时间", "主卦", "变卦", "问题", "备注", "标签"])
hs1.append([1, datetime.date(2024, 2, 4), "9:05", "乾", "姤", "问工作", "备注一", "事业，工作"])
hs1.append([2, "寅甲子", "10:00", "坤", None, "问财运", None, None])
hs1.append([3, "2024/3/1", datetime.time(14, 30), "乾宫", "坤", "问出行", None, "a,,b"])
hs1.append([4, datetime.datetime(2024, 5, 6, 7, 8), None, "乾", None, None, None, None])

hs2 = wb.create_sheet("hs2")
hs2.append(["序号", "姓名", "性别", "出生日期", "出生时间", "经度或出生地", "备注", "标签"])
hs2.append([1, "张三", "女", datetime.date(1990, 5, 20), datetime.time(8, 30), 116.4, "备注二", "朋友"])
hs2.append([2, "李四", "男", datetime.datetime(1985, 1, 2, 0, 0), "23:45", "121.47", None, None])
hs2.append([3, "王五", None, None, None, None, None, None])

hs3 = wb.create_sheet("hs3")
hs3.append(["序号", "日期", "时间", "问题", "备注", "标签"])
hs3.append([1, datetime.datetime(2024, 3, 15, 0, 0), "14:20", "项目", None, "工作"])
hs3.append([2, "明天", "9:00", "明天的事", None, None])
hs3.append([3, 5, None, "数字日期", None, None])

wb.create_sheet("说明").append(["其它工作表不导入"])
wb.save("openpyxl_import.xlsx")

mac = openpyxl.Workbook()
mac.epoch = CALENDAR_MAC_1904
sheet = mac.active
sheet.title = "hs3"
sheet.append(["序号", "日期", "时间", "问题", "备注", "标签"])
sheet.append([1, datetime.date(2024, 2, 4), datetime.time(21, 30), "1904日期", None, None])
mac.save("openpyxl_1904.xlsx")
