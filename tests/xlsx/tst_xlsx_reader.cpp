/*
 * Builds small workbooks with the xlsxtest helpers, reads them back through xlsx::Workbook, and
 * compares the cells or the error text with what is expected. Cases that the writing library can't
 * produce start from a good workbook whose parts are then replaced, edited or dropped before
 * reading. Two helpers carry the results: rowsOf collects the rows that readSheet streams to its
 * callback, and errorOf turns a thrown xlsx::Error into its message. The format and serial-date
 * tests need no file and call their functions directly. All files go into one temporary directory
 * shared by the tests, and a book has to go out of scope before its file is read.
 */
#include "hand_written_sheet.h"
#include "xlsx_test_support.h"

#include "xlsx/xlsx_number_format.h"
#include "xlsx/xlsx_workbook.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using xlsx::Cell;
using Kind = xlsx::Cell::Kind;

namespace {

// Every row of a sheet, keyed by row number.
QMap<int, xlsx::Row> rowsOf(const xlsx::Workbook &book, const QString &sheet)
{
    // The reader hands over rows one at a time, so they are copied here to be looked up later. A
    // number that was not reported is simply absent, and a number reported twice would keep the
    // later row.
    QMap<int, xlsx::Row> rows;
    book.readSheet(sheet, [&](const xlsx::Row &row) { rows.insert(row.number, row); });
    return rows;
}

// Runs the action and returns the message of the xlsx::Error it throws, or an empty string if it
// throws nothing. An exception of another type passes through, so a test can't mistake it for a
// proper refusal.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const xlsx::Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests share only the temporary directory and each writes the files it
// reads, so none depends on another having run first.
class TestXlsxReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names are shared between tests too: "markup.xlsx", for one, is written by two of them, each
    // overwriting what was there. The directory goes away with the test object.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A small workbook of every value kind, in column B of consecutive rows of "data",
    // with an unrelated sheet before it.
    QString valuesBook(bool constantMemory)
    {
        const QString file = path(constantMemory ? "values_inline.xlsx" : "values_shared.xlsx");
        xlsxtest::Book book(file, constantMemory);
        // Being first, this sheet takes sheet1.xml and pushes "data" to sheet2.xml, so a reader
        // that took the first sheet instead of looking up the name would be caught.
        // mutatedWorkbooks relies on the same numbering.
        xlsxtest::text(book.sheet("other"), 0, 0, "x");
        lxw_worksheet *s = book.sheet("data");
        lxw_format *isoDate = book.format("yyyy-mm-dd");
        lxw_format *cnDate = book.format("yyyy\"年\"m\"月\"d\"日\"");
        lxw_format *hhmm = book.format("hh:mm");
        lxw_format *elapsed = book.format("[h]:mm:ss");
        lxw_format *stamp = book.format("yyyy/m/d h:mm");
        lxw_format *money = book.format("#,##0.00 \"元\"");
        lxw_format *builtinDate = book.builtinFormat(14);
        lxw_format *builtinTime = book.builtinFormat(20);
        lxw_format *cnBuiltin = book.builtinFormat(31);
        // Rows are counted from 0 when writing and from 1 when reading. The numbers at the line
        // ends are the reading ones: 116.4 is written with r = 2 and checked as row 3. Adding a
        // line in the middle shifts all the checks after it.
        int r = 0;
        xlsxtest::text(s, r++, 1, "寅甲子");                                   // 1
        xlsxtest::text(s, r++, 1, "  前后空格 ");                               // 2
        xlsxtest::number(s, r++, 1, 116.4);                                     // 3
        worksheet_write_boolean(s, r++, 1, 1, nullptr);                         // 4
        xlsxtest::dateTime(s, r++, 1, 2024, 2, 4, 0, 0, 0, isoDate);            // 5
        xlsxtest::dateTime(s, r++, 1, 2024, 2, 4, 9, 5, 0, stamp);              // 6
        xlsxtest::dateTime(s, r++, 1, 2023, 12, 31, 0, 0, 0, cnDate);           // 7
        // 31 December 1899 is day 0 of the 1900 date system, so only the fraction of a day is
        // left: 09:05 is 545 of 1440 minutes, about 0.378. With a time format this must come back
        // as a time without a date.
        xlsxtest::dateTime(s, r++, 1, 1899, 12, 31, 9, 5, 0, hhmm);             // 8
        // One and a half days, which Excel shows as 36:00:00 in this format. The reader keeps only
        // the time of day, so the check expects 12:00.
        xlsxtest::number(s, r++, 1, 1.5, elapsed);                              // 9
        // The quoted text in the format must not turn an amount into a date.
        xlsxtest::number(s, r++, 1, 1234.5, money);                             // 10
        // Formats 14, 20 and 31 are given by number instead of by a code, so the reader has to
        // know by itself which of them show dates and which times.
        xlsxtest::dateTime(s, r++, 1, 1900, 1, 1, 0, 0, 0, builtinDate);        // 11
        xlsxtest::dateTime(s, r++, 1, 1899, 12, 31, 23, 59, 0, builtinTime);    // 12
        xlsxtest::dateTime(s, r++, 1, 1900, 3, 1, 0, 0, 0, cnBuiltin);          // 13
        worksheet_write_formula_str(s, r++, 1, "=\"A\"&\"B\"", nullptr, "AB"); // 14
        worksheet_write_formula_num(s, r++, 1, "=1+1", nullptr, 2);             // 15
        xlsxtest::number(s, r++, 1, -3, isoDate);                               // 16
        xlsxtest::text(s, r++, 1, "第一行\n第二行");                           // 17
        // A cell that has a format but no value. It must read as empty, and not as day 0 because
        // of its date format.
        worksheet_write_blank(s, r++, 1, isoDate);                              // 18 (no value)
        // Zero-based row 25 and column 7 are cell H26. The jump from row 18 leaves rows without
        // cells in between, and cells A to G of this row unwritten, for the checks on gaps.
        xlsxtest::text(s, 25, 7, "H26");
        return file;
    }

private slots:
    // The same values are read from both ways of storing text: a table of shared strings that
    // cells refer to by index, or the text inside the cell, as constant-memory mode writes it.
    void valuesOfEveryKind_data()
    {
        QTest::addColumn<bool>("constantMemory");
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }

    void valuesOfEveryKind()
    {
        QFETCH(bool, constantMemory);
        const auto book = xlsx::Workbook::open(valuesBook(constantMemory));
        QCOMPARE(book.sheetNames(), QStringList({"other", "data"}));
        QVERIFY(!book.uses1904Dates());
        const auto rows = rowsOf(book, "data");

        // The lambda returns the cell by value, so nothing refers to the temporary row once it
        // returns. Index 1 is column B, where valuesBook puts its values.
        auto cell = [&](int row) { return rows.value(row).at(1); };
        auto isText = [&](int row, const QString &text) {
            return cell(row).kind == Kind::Text && cell(row).text == text;
        };
        auto isDate = [&](int row, QDate date, QTime time) {
            return cell(row).kind == Kind::Date && cell(row).date == date && cell(row).time == time;
        };
        auto isTime = [&](int row, QTime time) { return cell(row).kind == Kind::Time && cell(row).time == time; };
        // An exact comparison on purpose: the decimal text in the file has to parse back to the
        // very same double.
        auto isNumber = [&](int row, double n) { return cell(row).kind == Kind::Number && cell(row).number == n; };

        QVERIFY(isText(1, "寅甲子"));
        QVERIFY(isText(2, "  前后空格 "));
        QVERIFY(isNumber(3, 116.4));
        QVERIFY(cell(4).kind == Kind::Boolean && cell(4).number == 1);
        QVERIFY(isDate(5, QDate(2024, 2, 4), QTime(0, 0)));
        QVERIFY(isDate(6, QDate(2024, 2, 4), QTime(9, 5)));
        QVERIFY(isDate(7, QDate(2023, 12, 31), QTime(0, 0)));
        QVERIFY(isTime(8, QTime(9, 5)));
        QVERIFY(isTime(9, QTime(12, 0)));
        QVERIFY(isNumber(10, 1234.5));
        QVERIFY(isDate(11, QDate(1900, 1, 1), QTime(0, 0)));
        QVERIFY(isTime(12, QTime(23, 59)));
        QVERIFY(isDate(13, QDate(1900, 3, 1), QTime(0, 0)));
        QVERIFY(isText(14, "AB"));
        QVERIFY(isNumber(15, 2));
        QVERIFY(isNumber(16, -3)); // no date can show it
        QVERIFY(isText(17, "第一行\n第二行"));
        QCOMPARE(cell(18).kind, Kind::Empty);
        QCOMPARE(rows.value(26).at(7).text, QString("H26"));
        // Looking up a column that has no cell gives an empty cell, both before the first written
        // one (index 0) and far beyond the last (index 200), so callers need no range check.
        QCOMPARE(rows.value(26).at(0).kind, Kind::Empty);
        QCOMPARE(rows.value(26).at(200).kind, Kind::Empty);
        QVERIFY(!rows.contains(20)); // rows without cells are not reported
    }

    // Each format code is paired with the class it must get. A code with both date and time parts
    // counts as a date, since its value carries a day.
    void numberFormatClasses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("expected");
        using F = xlsx::FormatClass;
        // The hard cases are letters that are not date fields: those in quotes ("days"), in a
        // colour ([Red]), after a backslash (\d), or the E of an exponent. The letter m is a month
        // in "mmmm" but minutes in "mm:ss.0" and "[mm]". Only the first section decides, so
        // "0;yyyy" is a number although its second section looks like a date.
        const QList<std::pair<const char *, F>> cases = {
            {"yyyy-mm-dd", F::Date},        {"yyyy\"年\"m\"月\"d\"日\"", F::Date}, {"mmm-yy", F::Date},
            {"d-mmm", F::Date},                  {"mmmm", F::Date},
            {"h:mm", F::Time},               {"hh:mm:ss AM/PM", F::Time},         {"mm:ss.0", F::Time},
            {"[h]:mm", F::Time},             {"[mm]", F::Time},                   {"h\"时\"mm\"分\"", F::Time},
            {"yyyy/m/d h:mm", F::Date},      {"General", F::Number},              {"0.00", F::Number},
            {"0.00E+00", F::Number},         {"#,##0 \"days\"", F::Number},       {"[Red]0.00", F::Number},
            {"\\d0", F::Number},             {"0_);(0)", F::Number},              {"@", F::Number},
            {"0;yyyy", F::Number},           {"[$-409]mmmm d, yyyy;@", F::Date},  {"*-0", F::Number},
        };
        // The code doubles as the name of the row, so a failure shows at once which format was
        // misjudged.
        for (const auto &[code, cls] : cases)
            QTest::newRow(code) << QString::fromUtf8(code) << int(cls);
    }

    void numberFormatClasses()
    {
        QFETCH(QString, code);
        QFETCH(int, expected);
        // Both sides are compared as int, the form in which the expected class was stored in the
        // data table.
        QCOMPARE(int(xlsx::classifyFormatCode(code)), expected);
    }

    // The serials sit at the edges of both date systems, where being off by one day would show.
    void serialDates_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("1900 day 1") << 1.0 << false << QDate(1900, 1, 1) << QTime(0, 0);
        QTest::newRow("1900 before the phantom day") << 59.0 << false << QDate(1900, 2, 28) << QTime(0, 0);
        // Excel counts a 29 February 1900 that never existed, as serial 60. It is read as 28
        // February, the same as 59, and 61 is 1 March. A plain count of days from the start would
        // be one day late from there on.
        QTest::newRow("1900 phantom 29 Feb") << 60.0 << false << QDate(1900, 2, 28) << QTime(0, 0);
        QTest::newRow("1900 after the phantom day") << 61.0 << false << QDate(1900, 3, 1) << QTime(0, 0);
        // The fraction times 1440 is 545 minutes, or 09:05, but the decimal is cut off and falls a
        // hair short of it. Truncating to whole seconds would give 09:04:59, so the conversion has
        // to round.
        QTest::newRow("2024-02-04 09:05") << 45326.378472222222 << false << QDate(2024, 2, 4) << QTime(9, 5);
        // Less than 0.00001 seconds before midnight. Rounding the time to 24:00 has to carry into
        // the date, or the result would be an invalid time or midnight of the wrong day.
        QTest::newRow("rounds up into the next day") << 45326.9999999999 << false << QDate(2024, 2, 5) << QTime(0, 0);
        QTest::newRow("1904 day 0") << 0.0 << true << QDate(1904, 1, 1) << QTime(0, 0);
        // The same day as serial 45326 in the 1900 system: the two systems differ by 1462 days,
        // and 45326 - 1462 = 43864.
        QTest::newRow("1904 2024-02-04") << 43864.0 << true << QDate(2024, 2, 4) << QTime(0, 0);
        // Noon on the last day that can be shown. The next whole serial, 2958466, is refused in
        // serialOutOfRange.
        QTest::newRow("last day") << 2958465.5 << false << QDate(9999, 12, 31) << QTime(12, 0);
    }

    void serialDates()
    {
        QFETCH(double, serial);
        QFETCH(bool, date1904);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QDate d;
        QTime t;
        // The date and time are looked at only after the conversion has reported success, as
        // QVERIFY leaves the test on false.
        QVERIFY(xlsx::dateFromSerial(serial, date1904, &d, &t));
        QCOMPARE(d, date);
        QCOMPARE(t, time);
    }

    // The conversion must refuse values on either side of its range. NaN needs its own case
    // because it compares false with both bounds, so a check for "too small or too big" alone
    // would let it through.
    void serialOutOfRange()
    {
        QDate d;
        QTime t;
        QVERIFY(!xlsx::dateFromSerial(-0.5, false, &d, &t));
        QVERIFY(!xlsx::dateFromSerial(2958466, false, &d, &t));
        QVERIFY(!xlsx::dateFromSerial(std::nan(""), false, &d, &t));
    }

    void dateSystem1904()
    {
        const QString plain = path("plain1904.xlsx");
        {
            xlsxtest::Book book(plain);
            lxw_worksheet *s = book.sheet("hs3");
            // Written as a bare serial, so that its meaning depends only on the date system: 43864
            // is 4 February 2024 counted from 1904, but 3 February 2020 in the 1900 system.
            xlsxtest::number(s, 0, 1, 43864, book.format("yyyy-mm-dd"));
        }
        const QString file = path("mac1904.xlsx");
        // The callback sees each part by name and may change its content in place. Returning true
        // keeps the part in the new file; damagedFiles returns false to drop one.
        xlsxtest::rewriteParts(plain, file, [](const QString &name, QByteArray &content) {
            if (name == "xl/workbook.xml")
                content.replace("<workbookPr", "<workbookPr date1904=\"1\"");
            return true;
        });
        const auto book = xlsx::Workbook::open(file);
        QVERIFY(book.uses1904Dates());
        QCOMPARE(rowsOf(book, "hs3").value(1).at(1).date, QDate(2024, 2, 4));
    }

    // Markup that libxlsxwriter never writes but other writers do: rich text with
    // phonetic runs, ISO dates, escapes, cells without positions.
    void handWrittenMarkup()
    {
        const QString plain = path("plain.xlsx");
        {
            xlsxtest::Book book(plain);
            xlsxtest::text(book.sheet("s"), 0, 0, "x");
        }
        const QByteArray &sheet = kHandWrittenSheet;
        const QString file = path("markup.xlsx");
        // The book has a single sheet, so sheet1.xml is the part behind "s" and the hand-written
        // markup takes its place.
        xlsxtest::putPart(plain, file, "xl/worksheets/sheet1.xml", sheet);
        const auto rows = rowsOf(xlsx::Workbook::open(file), "s");
        // value() returns a copy of the row, and binding it to a const reference keeps that copy
        // alive to the end of the test.
        const auto &r = rows.value(2);
        QCOMPARE(r.at(0).text, QString("乾 为天"));
        QVERIFY(r.at(1).kind == Kind::Date && r.at(1).date == QDate(2024, 2, 4) && r.at(1).time == QTime(9, 5));
        QVERIFY(r.at(2).kind == Kind::Date && r.at(2).time == QTime(0, 0));
        QVERIFY(r.at(3).kind == Kind::Time && r.at(3).time == QTime(21, 30));
        QCOMPARE(r.at(4).text, QString("a\rb"));
        // An error cell keeps its code as text but has a kind of its own, so it can't be taken for
        // a text that someone typed.
        QVERIFY(r.at(5).kind == Kind::Error && r.at(5).text == "#N/A");
        QVERIFY(r.at(6).kind == Kind::Boolean && r.at(6).number == 0);
        QVERIFY(r.at(7).kind == Kind::Text && r.at(7).text == "oops");
        QCOMPARE(rows.value(3).at(0).number, 7.0);
    }

    // A workbook whose sheet "s" is `sheet` and whose shared strings are `strings` (when
    // given); everything else as libxlsxwriter writes it.
    QString bookWithParts(const QString &name, const QByteArray &sheet, const QByteArray &strings = {})
    {
        // Written anew on each call, so no edit from an earlier data row can leak into the next
        // one.
        const QString plain = path("plain_parts.xlsx");
        {
            xlsxtest::Book book(plain);
            xlsxtest::text(book.sheet("s"), 0, 0, "x");
        }
        const QString file = path(name);
        // The sheet is replaced in any case, the strings only when some are given. Otherwise the
        // table keeps the "x" written above at index 0, which the row "shared string index with
        // spaces" in cellMarkup_data reads.
        xlsxtest::rewriteParts(plain, file, [&](const QString &part, QByteArray &content) {
            if (part == "xl/worksheets/sheet1.xml")
                content = sheet;
            else if (part == "xl/sharedStrings.xml" && !strings.isEmpty())
                content = strings;
            return true;
        });
        return file;
    }

    // The cells go into row 1 exactly as given, without escaping, which lets brokenMarkup_data
    // pass in malformed ones. Like bookWithParts it stands among the slots, but QtTest runs only
    // those that return void and take no arguments.
    static QByteArray sheetWithCells(const QByteArray &cells)
    {
        return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
            + cells + "</row></sheetData></worksheet>";
    }

    // The escapes and constructs of XML itself, and numbers as other writers spell them.
    void cellMarkup_data()
    {
        // The text column counts only for rows of text kind and the number column only for rows of
        // number kind; the other one is a filler that cellMarkup doesn't check.
        QTest::addColumn<QByteArray>("cells"); // the cells of row 1; A1 is looked at
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");

        const int text = int(Kind::Text);
        const int number = int(Kind::Number);
        // Covers the five entities XML predefines, then decimal and hexadecimal references. The
        // last reference lies beyond 16 bits, so it has to become a surrogate pair in the QString.
        QTest::newRow("entities and character references")
            << QByteArray("<c r=\"A1\" t=\"str\"><v>a&amp;b&lt;&gt;&quot;&apos;&#20094;&#x5764;&#x1F600;</v></c>") << text
            << QString::fromUtf8("a&b<>\"'乾坤😀") << 0.0;
        // Nothing is decoded inside CDATA: the tag-like text stays text and &amp; stays five
        // characters.
        QTest::newRow("cdata") << QByteArray("<c r=\"A1\" t=\"str\"><v><![CDATA[<乾>&amp;]]></v></c>") << text
                               << QString::fromUtf8("<乾>&amp;") << 0.0;
        // The cell tag inside the comment must not start a cell, and the pieces of text around the
        // comment and the instruction must be joined to "ab".
        QTest::newRow("comment and instruction inside a value")
            << QByteArray("<c r=\"A1\" t=\"str\"><v>a<!-- <c r=\"B1\"> -->b<?pi x?></v></c>") << text << "ab" << 0.0;
        // XML has a parser turn both CR LF and a lone CR into LF. A carriage return that is meant
        // to stay has to be escaped, as sharedStringRuns shows.
        QTest::newRow("line ends normalised") << QByteArray("<c r=\"A1\" t=\"str\"><v>a\r\nb\rc</v></c>") << text
                                              << "a\nb\nc" << 0.0;
        // A '>' inside quotes does not end the tag. Were the tag cut there, the type after it
        // would be lost and the value no longer read as text.
        QTest::newRow("'>' and an entity in an attribute")
            << QByteArray("<c r=\"A1\" x=\"a>b&amp;c\" t=\"str\"><v>t</v></c>") << text << "t" << 0.0;
        QTest::newRow("single quotes, spaces around '='")
            << QByteArray("<c r = 'A1'\n t='str' ><v>q</v></c>") << text << "q" << 0.0;
        QTest::newRow("reference in lower case") << QByteArray("<c r=\"a1\"><v>3</v></c>") << number << QString() << 3.0;
        QTest::newRow("number with spaces") << QByteArray("<c r=\"A1\"><v> 12.5 </v></c>") << number << QString() << 12.5;
        QTest::newRow("number with a plus sign") << QByteArray("<c r=\"A1\"><v>+5</v></c>") << number << QString() << 5.0;
        QTest::newRow("number with an exponent") << QByteArray("<c r=\"A1\"><v>-1.5E3</v></c>") << number << QString() << -1500.0;
        // Not a complete number, so the cell keeps the characters as text instead of losing them
        // or passing for 1.
        QTest::newRow("number cut short") << QByteArray("<c r=\"A1\"><v>1e</v></c>") << text << "1e" << 0.0;
        QTest::newRow("shared string index with spaces") << QByteArray("<c r=\"A1\" t=\"s\"><v> 0 </v></c>") << text << "x" << 0.0;
        QTest::newRow("empty element cells") << QByteArray("<c r=\"A1\" t=\"str\"><v>v</v></c><c r=\"B1\"/>") << text << "v" << 0.0;
    }

    void cellMarkup()
    {
        QFETCH(QByteArray, cells);
        QFETCH(int, kind);
        const auto rows = rowsOf(xlsx::Workbook::open(bookWithParts("markup.xlsx", sheetWithCells(cells))), "s");
        const Cell &a1 = rows.value(1).at(0);
        QCOMPARE(int(a1.kind), kind);
        // QTEST compares with the named column of the current data row. Only the field that
        // belongs to the cell's kind is checked.
        if (kind == int(Kind::Text))
            QTEST(a1.text, "text");
        else
            QTEST(a1.number, "number");
    }

    // Rich text in the shared strings: runs joined, phonetic runs left out, escapes read.
    void sharedStringRuns()
    {
        // The first string is the runs "乾" and " & 坤" put together, with the leading space kept
        // and the reading in rPh left out. In the second, _x000D_ is the format's own escape for a
        // carriage return, and the CDATA text is joined on after it.
        const QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"2\" uniqueCount=\"2\">\n"
            "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>乾</t></r><r><t xml:space=\"preserve\"> &amp; 坤</t></r>"
            "<rPh sb=\"0\" eb=\"1\"><t>けん</t></rPh></si>\n"
            "<si><t>a_x000D_b<![CDATA[<c>]]></t></si></sst>";
        const QByteArray sheet = sheetWithCells("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>");
        const auto rows = rowsOf(xlsx::Workbook::open(bookWithParts("runs.xlsx", sheet, strings)), "s");
        QCOMPARE(rows.value(1).at(0).text, QString::fromUtf8("乾 & 坤"));
        QCOMPARE(rows.value(1).at(1).text, QString("a\rb<c>"));
    }

    // A part in UTF-16 (with its byte order mark) reads like the UTF-8 one.
    void utf16Part()
    {
        const QString xml = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")
            + QString::fromUtf8(sheetWithCells("<c r=\"A1\" t=\"str\"><v>乾为天</v></c><c r=\"B1\"><v>7</v></c>"));
        // The bytes FF FE announce little-endian text, which is what utf16() yields on a
        // little-endian machine. The length is passed explicitly, and below it is doubled because
        // size() counts 16-bit units, not bytes.
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char *>(xml.utf16()), xml.size() * 2);
        const auto rows = rowsOf(xlsx::Workbook::open(bookWithParts("utf16.xlsx", bytes)), "s");
        QCOMPARE(rows.value(1).at(0).text, QString::fromUtf8("乾为天"));
        QCOMPARE(rows.value(1).at(1).number, 7.0);
    }

    // Texts of every length, with characters XML must escape, over many rows: the part is
    // read in pieces, and tags and texts that straddle two pieces must come out whole.
    void longSheet()
    {
        const QString file = path("long.xlsx");
        QStringList texts;
        // The tail grows from 0 to 96 characters and starts over, so that piece boundaries fall at
        // ever different places in the markup. For i = 100 it is three times 乾, since 100 % 97 = 3
        // and 100 % 5 = 0.
        for (int i = 0; i < 3000; ++i)
            texts.append(QStringLiteral("第%1行<&>\"'").arg(i) + QString(i % 97, QChar(u'乾' + i % 5)));
        // Still below the 32,767 characters that Excel allows in one cell.
        texts[1500] = QString(30'000, u'坤'); // 90 KB of UTF-8: longer than a piece on its own
        // The long texts end up in the shared strings on the first pass and in the sheet itself on
        // the second, so both parts are read across piece boundaries.
        for (const bool constantMemory : {false, true}) {
            {
                xlsxtest::Book book(file, constantMemory);
                lxw_worksheet *s = book.sheet("s");
                for (int i = 0; i < texts.size(); ++i) {
                    xlsxtest::text(s, i, 0, texts[i]);
                    // A quarter has an exact binary form, so the values can be compared with ==
                    // after the round trip.
                    xlsxtest::number(s, i, 3, i + 0.25);
                }
            }
            const auto rows = rowsOf(xlsx::Workbook::open(file), "s");
            // Equal counts rule out rows lost or invented at a boundary; the loop then checks that
            // each text sits at its own row number.
            QCOMPARE(rows.size(), texts.size());
            for (int i = 0; i < texts.size(); ++i) {
                QCOMPARE(rows.value(i + 1).at(0).text, texts[i]);
                QCOMPARE(rows.value(i + 1).at(3).number, i + 0.25);
            }
        }
    }

    // Markup that is not well-formed XML is refused, naming the part, whichever part it is in.
    void brokenMarkup_data()
    {
        // An empty strings column means that the fault is in the sheet. brokenMarkup uses this to
        // decide which part the error must name.
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QByteArray>("strings");
        const QByteArray good = sheetWithCells("<c r=\"A1\"><v>1</v></c>");
        QTest::newRow("end tag of another element") << QByteArray("<worksheet><sheetData></row></sheetData></worksheet>") << QByteArray();
        QTest::newRow("unknown entity") << sheetWithCells("<c r=\"A1\" t=\"str\"><v>&nbsp;</v></c>") << QByteArray();
        QTest::newRow("reference to no character") << sheetWithCells("<c r=\"A1\" t=\"str\"><v>&#0;</v></c>") << QByteArray();
        QTest::newRow("entity without ';'") << sheetWithCells("<c r=\"A1\" t=\"str\"><v>a&amp b</v></c>") << QByteArray();
        QTest::newRow("unquoted attribute") << sheetWithCells("<c r=A1><v>1</v></c>") << QByteArray();
        QTest::newRow("attribute without value") << sheetWithCells("<c r><v>1</v></c>") << QByteArray();
        QTest::newRow("two root elements") << QByteArray("<worksheet/><worksheet/>") << QByteArray();
        QTest::newRow("text after the root") << QByteArray("<worksheet/>oops") << QByteArray();
        QTest::newRow("comment never closed") << QByteArray("<worksheet><!-- ") << QByteArray();
        QTest::newRow("tag never closed") << QByteArray("<worksheet><sheetData") << QByteArray();
        QTest::newRow("empty part") << QByteArray(" ") << QByteArray();
        // The sheet is sound and uses no shared string at all, yet the broken table must still be
        // refused and not quietly ignored.
        QTest::newRow("bad strings") << good << QByteArray("<sst><si><t>a</t></si></sst><si/>");
    }

    void brokenMarkup()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QByteArray, strings);
        const QString file = bookWithParts("broken.xlsx", sheet, strings);
        // Opening and reading both happen inside the action, because the fault may surface at
        // either step, depending on the part.
        const QString error = errorOf([&] { xlsx::Workbook::open(file).readSheet("s", [](const xlsx::Row &) {}); });
        QVERIFY2(error.contains("XML格式错误"), qPrintable(error));
        QVERIFY2(error.contains(strings.isEmpty() ? "sheet1.xml" : "sharedStrings.xml"), qPrintable(error));
    }

    // One tag that never ends, inflating far beyond the part's budget: refused at the
    // budget, not read whole.
    void endlessTag()
    {
        // The attribute's quote is never closed, so the parser can't finish the tag and would have
        // to keep collecting text. The 32 MB are eight times the budget of 4 MB set below.
        QByteArray sheet = "<worksheet><sheetData><row r=\"1\" x=\"";
        sheet += QByteArray(32 << 20, 'a');
        const QString file = bookWithParts("endless.xlsx", sheet);
        // Frees the 32 MB before reading starts; the file on disk is all that is needed from here.
        sheet.clear();
        xlsx::Limits limits;
        limits.maxPartBytes = 4 << 20;
        const QString error = errorOf([&] { xlsx::Workbook::open(file, limits).readSheet("s", [](const xlsx::Row &) {}); });
        QVERIFY2(error.contains("解压后超过 4 MB"), qPrintable(error));
    }

    void damagedFiles_data()
    {
        // A leading '-' means that the part is removed instead of replaced, and the content is
        // then unused.
        QTest::addColumn<QString>("part");      // the part to replace, or a special case
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");   // a piece of the expected error

        QTest::newRow("broken sheet xml") << "xl/worksheets/sheet1.xml"
                                          << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>")
                                          << "XML格式错误";
        // A document type is refused as such, so entities that expand into other entities are
        // never worked out.
        QTest::newRow("dtd with entities") << "xl/worksheets/sheet1.xml"
                                           << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><worksheet/>")
                                           << "DTD";
        // The workbook holds a single shared string, so only index 0 exists and 99 must be an
        // error, not an empty text.
        QTest::newRow("shared string out of range")
            << "xl/worksheets/sheet1.xml"
            << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row></sheetData></worksheet>")
            << "共享字符串";
        // XFD is the last column of a sheet, and XFE is the one after it.
        QTest::newRow("bad cell position")
            << "xl/worksheets/sheet1.xml"
            << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>")
            << "单元格位置";
        // A sheet has 1,048,576 rows, so this is the first number out of range. The row has no
        // cells: the number alone is enough to refuse it.
        QTest::newRow("row number too big")
            << "xl/worksheets/sheet1.xml"
            << QByteArray("<worksheet><sheetData><row r=\"1048577\"/></sheetData></worksheet>") << "行号";
        QTest::newRow("missing sheet part") << "-xl/worksheets/sheet1.xml" << QByteArray() << "缺少";
        QTest::newRow("missing workbook") << "-xl/workbook.xml" << QByteArray() << "缺少";
        QTest::newRow("broken workbook xml") << "xl/workbook.xml" << QByteArray("<workbook><sheets>") << "XML格式错误";
        QTest::newRow("broken shared strings") << "xl/sharedStrings.xml" << QByteArray("<sst><si><t>a</si>")
                                               << "XML格式错误";
    }

    void damagedFiles()
    {
        QFETCH(QString, part);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString good = path("good.xlsx");
        {
            xlsxtest::Book book(good);
            xlsxtest::text(book.sheet("hs1"), 0, 0, "问题");
        }
        const QString bad = path("bad.xlsx");
        // The callback returns false only for the part named after the '-', which drops that one
        // and copies the rest unchanged.
        if (part.startsWith('-'))
            xlsxtest::rewriteParts(good, bad, [&](const QString &name, QByteArray &) { return name != part.mid(1); });
        else
            xlsxtest::putPart(good, bad, part, content);
        const QString error = errorOf([&] {
            const auto book = xlsx::Workbook::open(bad);
            book.readSheet("hs1", [](const xlsx::Row &) {});
        });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void notAWorkbook_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The buffer starts uninitialized, but 4096 / 4 = 1024 words of 32 bits fill it
        // completely. The fixed seed gives the same bytes on each run.
        QByteArray random(4096, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("empty") << QByteArray() << "文件为空";
        QTest::newRow("random bytes") << random << "ZIP";
        QTest::newRow("text") << QByteArray("姓名,性别\n张三,男\n") << "ZIP";
    }

    void notAWorkbook()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString error = errorOf([&] { xlsx::Workbook::fromBytes(bytes); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // A ZIP file is read from the directory at its end, so even one missing byte has to be
    // noticed. The message may differ with the length, so the test asks only that there is one.
    void truncatedFile()
    {
        const QByteArray bytes = xlsxtest::readFile(valuesBook(false));
        for (qsizetype size : {bytes.size() - 1, bytes.size() / 2, qsizetype(30)}) {
            const QString error = errorOf([&] {
                const auto book = xlsx::Workbook::fromBytes(bytes.left(size));
                book.readSheet("data", [](const xlsx::Row &) {});
            });
            QVERIFY2(!error.isEmpty(), qPrintable(QString::number(size)));
        }
    }

    // A part that unpacks far beyond its budget stops at the budget, not at the end.
    void zipBomb()
    {
        const QString good = path("bomb_src.xlsx");
        {
            xlsxtest::Book book(good);
            xlsxtest::text(book.sheet("hs1"), 0, 0, "x");
        }
        // The markup is well-formed and only holds blanks, so nothing but the size budget can
        // refuse it.
        QByteArray sheet = "<worksheet><sheetData>";
        sheet += QByteArray(64 << 20, ' '); // deflates to about 64 KB
        sheet += "</sheetData></worksheet>";
        const QString bomb = path("bomb.xlsx");
        xlsxtest::putPart(good, bomb, "xl/worksheets/sheet1.xml", sheet);
        sheet.clear();
        // Makes sure the setup is right: under 1 MB on disk against 64 MB unpacked. The size of
        // the file gives no hint of what is inside.
        QVERIFY(QFileInfo(bomb).size() < 1 << 20);

        xlsx::Limits limits;
        limits.maxPartBytes = 8 << 20;
        const QString error = errorOf([&] {
            xlsx::Workbook::open(bomb, limits).readSheet("hs1", [](const xlsx::Row &) {});
        });
        QVERIFY2(error.contains("解压后超过 8 MB"), qPrintable(error));
    }

    // The sheet has 100 rows of 10 cells, exactly 1000, to test the limit from both sides.
    void tooManyCells()
    {
        const QString file = path("wide.xlsx");
        {
            xlsxtest::Book book(file, true);
            lxw_worksheet *s = book.sheet("hs2");
            for (int r = 0; r < 100; ++r)
                for (int c = 0; c < 10; ++c)
                    xlsxtest::number(s, r, c, r * c);
        }
        xlsx::Limits limits;
        limits.maxCellsPerSheet = 999;
        int rows = 0;
        const QString error = errorOf([&] {
            xlsx::Workbook::open(file, limits).readSheet("hs2", [&](const xlsx::Row &) { ++rows; });
        });
        QVERIFY2(error.contains("单元格超过 999"), qPrintable(error));
        // Cell 1000 is the last of row 100, so 99 full rows reach the callback before the error. A
        // caller must expect to have received rows from a sheet that is refused in the end.
        QCOMPARE(rows, 99);
        // The limit itself is still allowed: 1000 cells pass with a limit of 1000.
        limits.maxCellsPerSheet = 1000;
        QVERIFY(errorOf([&] { xlsx::Workbook::open(file, limits).readSheet("hs2", [](const xlsx::Row &) {}); }).isEmpty());
    }

    void missingSheet()
    {
        const auto book = xlsx::Workbook::open(valuesBook(false));
        QVERIFY(!book.hasSheet("hs2"));
        // Asking for a sheet that isn't there is an error that names the sheet, not an empty
        // result.
        QVERIFY(errorOf([&] { book.readSheet("hs2", [](const xlsx::Row &) {}); }).contains("hs2"));
    }

    // Mutations of a good workbook, both of the file's bytes and of its unpacked XML:
    // every one is read or refused with an Error; none may crash or hang.
    void mutatedWorkbooks()
    {
        const QString source = valuesBook(false);
        const QByteArray bytes = xlsxtest::readFile(source);
        // A fixed seed repeats the same mutations on each run, so a failure can be reproduced.
        // Adding or removing a draw changes all the mutations after it.
        QRandomGenerator random(20261214);
        // Reads all sheets of the data. Being refused is as good as being read, provided the error
        // has a message; an exception of another type is not caught and fails the test.
        auto readAll = [](const QByteArray &data) {
            try {
                const auto book = xlsx::Workbook::fromBytes(data);
                for (const QString &name : book.sheetNames())
                    book.readSheet(name, [](const xlsx::Row &) {});
            } catch (const xlsx::Error &e) {
                QVERIFY(!e.message().isEmpty());
            }
        };
        // Overwrites 1 to 7 bytes of the packed file (the upper bound of bounded is exclusive),
        // which mainly tests the handling of the ZIP structure and the compressed data.
        for (int i = 0; i < 300; ++i) {
            QByteArray copy = bytes;
            for (int k = random.bounded(1, 8); k > 0; --k)
                copy[random.bounded(copy.size())] = char(random.bounded(256));
            readAll(copy);
        }
        // Here the damage is done to the unpacked XML and the file is packed again, so that it
        // gets past the ZIP layer to the parsers. sheet2.xml is the sheet "data".
        const QStringList parts = {"xl/worksheets/sheet2.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                                   "xl/workbook.xml", "xl/_rels/workbook.xml.rels"};
        const QString mutated = path("mutated.xlsx");
        for (int i = 0; i < 200; ++i) {
            const QString part = parts.at(random.bounded(parts.size()));
            xlsxtest::rewriteParts(source, mutated, [&](const QString &name, QByteArray &content) {
                if (name == part) {
                    // One to five edits, each at a place drawn from the current size, as earlier
                    // edits may have made the part longer or shorter.
                    for (int k = random.bounded(1, 6); k > 0; --k) {
                        const qsizetype at = random.bounded(content.size());
                        switch (random.bounded(3)) {
                        // The literal has 19 characters, so the index runs from 0 to 18 and can't
                        // reach the terminating null. They are chosen to hit markup, references
                        // and numbers.
                        case 0: content[at] = "<>\"/=&0123456789xyz"[random.bounded(19)]; break;
                        // Cuts out up to 39 bytes, which can join two tags or leave one half open.
                        // Near the end, only what is there is removed.
                        case 1: content.remove(at, random.bounded(1, 40)); break;
                        // Copies up to 30 bytes from elsewhere in the same part, which gives
                        // repeated or wrongly nested pieces that look like real markup.
                        default: content.insert(at, content.mid(random.bounded(content.size()), 30)); break;
                        }
                    }
                }
                return true;
            });
            readAll(xlsxtest::readFile(mutated));
        }
    }
};

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsx_reader.moc"
