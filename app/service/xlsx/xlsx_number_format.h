#pragma once

#include <QString>

namespace xlsx {

// What a number format makes of a number: a plain number, a calendar date (with or
// without a time of day) or a time of day alone.
enum class FormatClass { Number, Date, Time };

// Built-in formats have no code in the file; their meaning is fixed by the format id
// (ECMA-376 §18.8.30, plus the ids that Chinese-locale Excel gives date formats).
FormatClass classifyBuiltinFormat(int id);
// A custom format code such as `yyyy"年"m"月"d"日"` or `[h]:mm:ss;@`.
FormatClass classifyFormatCode(const QString &code);

} // namespace xlsx

#include <QDate>
#include <QTime>

namespace xlsx {

// A serial day number of the workbook's date system as a wall-clock date and time,
// rounded to the millisecond. False for numbers no date format can show (negative, or
// after 9999-12-31). In the 1900 system serial 60 is the 29 February 1900 that never
// was (kept by Excel for Lotus 1-2-3); it reads as 28 February.
bool dateFromSerial(double serial, bool date1904, QDate *date, QTime *time);

} // namespace xlsx
