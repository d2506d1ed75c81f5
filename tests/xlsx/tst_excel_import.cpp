#include "xlsx_test_support.h"

#include "../store/store_test_support.h"
#include "bazi_chart.h"
#include "store/record_store.h"
#include "service/excel_import/excel_import.h"
#include "service/excel_import/sheet_layout.h"

#include <QTemporaryDir>
#include <QTest>

using namespace excelimport;

namespace {

// 2024-06-01 10:00 in China Standard Time.
const QDateTime kNow(QDate(2024, 6, 1), QTime(2, 0), Qt::UTC);

WallClock wall(int y, int mo, int d, int h = 0, int mi = 0)
{
    return WallClock(y, mo, d, h, mi);
}

template<typename Record>
QString skippedRows(const SheetImport<Record> &sheet)
{
    QStringList rows;
    for (const auto &s : sheet.parsed.skipped)
        rows.append(QString::number(s.row));
    return rows.join(u',');
}

// Writes one cell described as "t:text", "n:number", "d:YYYY-MM-DD" (date cell),
// "dt:YYYY-MM-DD HH:MM" (date and time cell), "h:HH:MM" (time cell); "" leaves it empty.
void putCell(xlsxtest::Book &book, lxw_worksheet *s, int row, int col, const QString &spec)
{
    const QString kind = spec.section(u':', 0, 0);
    const QString value = spec.section(u':', 1);
    if (kind == "t") {
        xlsxtest::text(s, row, col, value);
    } else if (kind == "n") {
        xlsxtest::number(s, row, col, value.toDouble());
    } else if (kind == "d" || kind == "dt") {
        const QDateTime at = QDateTime::fromString(kind == "d" ? value + " 00:00" : value, "yyyy-MM-dd HH:mm");
        xlsxtest::dateTime(s, row, col, at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                           at.time().minute(), 0, book.format(kind == "d" ? "yyyy/m/d" : "yyyy/m/d h:mm"));
    } else if (kind == "h") {
        const QTime at = QTime::fromString(value, "HH:mm");
        xlsxtest::dateTime(s, row, col, 1899, 12, 31, at.hour(), at.minute(), 0, book.format("h:mm"));
    }
}

QString lineNames(const QList<YaoType> &lines)
{
    return yaoTypeNames(lines).join(u',');
}

} // namespace

class TestExcelImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    WorkbookImport importFile(const QString &file) { return importWorkbook(xlsx::Workbook::open(file), kNow); }

private slots:
    void baziRows()
    {
        const QString file = path("bazi.xlsx");
        {
            xlsxtest::Book book(file);
            lxw_worksheet *s = book.sheet("hs2");
            lxw_format *date = book.format("yyyy/m/d");
            lxw_format *time = book.format("h:mm");
            const char *header[] = {"序号", "姓名", "性别", "出生日期", "出生时间", "经度或出生地", "备注", "标签"};
            for (int c = 0; c < 8; ++c)
                xlsxtest::text(s, 0, c, header[c]);
            // row 2: everything filled, longitude as a number
            xlsxtest::text(s, 1, 1, "张三");
            xlsxtest::text(s, 1, 2, "女");
            xlsxtest::dateTime(s, 1, 3, 1990, 5, 20, 0, 0, 0, date);
            xlsxtest::text(s, 1, 4, "8:30");
            xlsxtest::number(s, 1, 5, 116.4);
            xlsxtest::text(s, 1, 6, " 备注 ");
            xlsxtest::text(s, 1, 7, "a，b,,c");
            // row 3: no date, longitude as text
            xlsxtest::text(s, 2, 1, "李四");
            xlsxtest::text(s, 2, 2, "男");
            xlsxtest::text(s, 2, 5, "121.47");
            // row 4: a time cell, a place the region table knows
            xlsxtest::text(s, 3, 1, "王五");
            xlsxtest::text(s, 3, 2, "其他");
            xlsxtest::dateTime(s, 3, 3, 1990, 5, 20, 0, 0, 0, date);
            xlsxtest::dateTime(s, 3, 4, 1899, 12, 31, 23, 45, 0, time);
            xlsxtest::text(s, 3, 5, "北京市");
            // row 5: a place it does not know, no gender
            xlsxtest::text(s, 4, 1, "赵六");
            xlsxtest::dateTime(s, 4, 3, 1985, 1, 2, 0, 0, 0, date);
            xlsxtest::text(s, 4, 5, "火星");
            // row 6: no name; row 7: a number for a name
            xlsxtest::text(s, 5, 2, "女");
            xlsxtest::number(s, 6, 1, 123);
            // row 8: the birth date as text is no date; a number for the time is ignored
            xlsxtest::text(s, 7, 1, "孙七");
            xlsxtest::text(s, 7, 3, "1990/1/1");
            xlsxtest::number(s, 7, 4, 9);
        }
        const auto import = importFile(file);
        QVERIFY(!import.qimen.present);
        QVERIFY2(!import.bazi.error, qPrintable(import.bazi.error.value_or("")));
        QCOMPARE(skippedRows(import.bazi), QString("6,7"));
        QCOMPARE(import.bazi.parsed.rows, QList<int>({2, 3, 4, 5, 8}));
        const auto &r = import.bazi.parsed.records;

        const BaziFields &zhang = r[0].fields();
        QCOMPARE(zhang.name, std::optional<QString>("张三"));
        QCOMPARE(zhang.gender, 0);
        QCOMPARE(zhang.date, std::optional<WallClock>(wall(1990, 5, 20, 8, 30)));
        QCOMPARE(zhang.longitude, std::optional<double>(116.4));
        QVERIFY(zhang.isSolar && !zhang.isLunar && !zhang.region);
        QCOMPARE(zhang.summary, std::optional<QString>(" 备注 "));
        QCOMPARE(zhang.tags, std::optional<QStringList>({"a", "b", "c"}));
        QCOMPARE(zhang.siZhu, std::optional<QString>("庚午 辛巳 乙酉 庚辰"));
        QCOMPARE(zhang.createdAt, kNow);
        QVERIFY(!zhang.objectId && zhang.id == kAutoId);

        const BaziFields &li = r[1].fields();
        QCOMPARE(li.gender, 1);
        QVERIFY(!li.date);
        QCOMPARE(li.longitude, std::optional<double>(121.47));
        QVERIFY(li.isSolar && !li.region && !li.tags && !li.summary);
        QCOMPARE(li.siZhu, std::optional<QString>("甲辰 己巳 丙申 癸巳")); // the import moment

        const BaziFields &wang = r[2].fields();
        QCOMPARE(wang.gender, 1);
        QCOMPARE(wang.date, std::optional<WallClock>(wall(1990, 5, 20, 23, 45)));
        QCOMPARE(wang.siZhu, std::optional<QString>("庚午 辛巳 丙戌 戊子")); // day changes at 23:00
        QCOMPARE(wang.region, std::optional<QString>("北京市"));
        QVERIFY(wang.isSolar && wang.longitude && std::abs(*wang.longitude - 116.4) < 0.5);

        const BaziFields &zhao = r[3].fields();
        QCOMPARE(zhao.region, std::optional<QString>("火星"));
        QCOMPARE(zhao.longitude, std::optional<double>(kFallbackLongitude));
        QCOMPARE(zhao.siZhu, std::optional<QString>("甲子 丙子 辛丑 戊子"));

        const BaziFields &sun = r[4].fields();
        QVERIFY(!sun.date && !sun.isSolar && !sun.longitude);
    }

    // The "时辰不详" column, wherever it stands: "是" marks the hour unknown, whatever the
    // time cell says; the time cell keeps its own rule (empty = 00:00) and never sets the flag.
    void baziHourUnknownColumn_data()
    {
        QTest::addColumn<int>("column"); // where the header stands
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("date");   // expected, "" for an error
        QTest::addColumn<bool>("hourUnknown");
        QTest::addColumn<QString>("siZhu"); // expected, or the error's words
        // 2024-03-05: 惊蛰 at 10:22, so the month pillar of 00:00 is not the one of noon.
        QTest::newRow("是, no time") << 8 << "" << "t:是" << "2024-03-05 00:00:00" << true << "甲辰 丁卯 戊辰 时辰不详";
        QTest::newRow("是 with a time") << 8 << "h:08:30" << "t:是" << "2024-03-05 08:30:00" << true << "甲辰 丁卯 戊辰 时辰不详";
        QTest::newRow("empty, no time") << 8 << "" << "" << "2024-03-05 00:00:00" << false << "甲辰 丙寅 戊辰 壬子";
        QTest::newRow("否") << 8 << "h:08:30" << "t:否" << "2024-03-05 08:30:00" << false << "甲辰 丙寅 戊辰 丙辰";
        QTest::newRow("after other columns") << 11 << "" << "t:是" << "2024-03-05 00:00:00" << true << "甲辰 丁卯 戊辰 时辰不详";
        QTest::newRow("other text") << 8 << "" << "t:不知道" << "" << false << "“时辰不详”一栏应为“是”或“否”";
    }
    void baziHourUnknownColumn()
    {
        QFETCH(int, column);
        QFETCH(QString, time);
        QFETCH(QString, flag);
        QFETCH(QString, date);
        QFETCH(bool, hourUnknown);
        QFETCH(QString, siZhu);
        const QString file = path("hour-unknown.xlsx");
        {
            xlsxtest::Book book(file);
            lxw_worksheet *s = book.sheet("hs2");
            const char *header[] = {"序号", "姓名", "性别", "出生日期", "出生时间", "经度或出生地", "备注", "标签"};
            for (int c = 0; c < 8; ++c)
                xlsxtest::text(s, 0, c, header[c]);
            for (int c = 8; c < column; ++c)
                xlsxtest::text(s, 0, c, QStringLiteral("另一栏%1").arg(c));
            xlsxtest::text(s, 0, column, QString::fromUtf8(sheetlayout::kHourUnknown.header));
            xlsxtest::text(s, 1, 1, "张三");
            putCell(book, s, 1, 3, "d:2024-03-05");
            putCell(book, s, 1, 4, time);
            putCell(book, s, 1, column, flag);
        }
        const auto import = importFile(file);
        if (date.isEmpty()) {
            QVERIFY(import.bazi.error);
            QVERIFY2(import.bazi.error->contains(siZhu), qPrintable(*import.bazi.error));
            return;
        }
        QVERIFY2(!import.bazi.error, qPrintable(import.bazi.error.value_or("")));
        QCOMPARE(import.bazi.parsed.records.size(), 1);
        const BaziFields &f = import.bazi.parsed.records[0].fields();
        QCOMPARE(f.date->toString(), date);
        QCOMPARE(f.hourUnknown, hourUnknown);
        QCOMPARE(f.siZhu, std::optional(siZhu));
    }

    void qimenRows()
    {
        const QString file = path("qimen.xlsx");
        {
            xlsxtest::Book book(file);
            lxw_worksheet *s = book.sheet("hs3");
            lxw_format *date = book.format("yyyy-mm-dd");
            lxw_format *time = book.format("hh:mm");
            for (int c = 0; c < 6; ++c)
                xlsxtest::text(s, 0, c, "表头");
            xlsxtest::dateTime(s, 1, 1, 2024, 2, 4, 0, 0, 0, date);
            xlsxtest::text(s, 1, 2, "9:05");
            xlsxtest::text(s, 1, 3, "问题一");
            xlsxtest::text(s, 2, 1, "2024/2/4");
            xlsxtest::dateTime(s, 2, 2, 1899, 12, 31, 14, 20, 0, time);
            xlsxtest::text(s, 3, 1, "明天");
            xlsxtest::text(s, 3, 2, "九点"); // read only with a date
            xlsxtest::number(s, 4, 1, 5);
            xlsxtest::text(s, 5, 3, "没有日期单元格");
            xlsxtest::dateTime(s, 6, 1, 2024, 3, 1, 0, 0, 0, date);
            xlsxtest::number(s, 6, 2, 3);
            xlsxtest::text(s, 6, 5, "，，");
        }
        const auto import = importFile(file);
        QVERIFY(!import.bazi.present);
        QVERIFY2(!import.qimen.error, qPrintable(import.qimen.error.value_or("")));
        QCOMPARE(skippedRows(import.qimen), QString("5,6"));
        const auto &r = import.qimen.parsed.records;
        QCOMPARE(r.size(), 4);
        QCOMPARE(r[0].fields().date, std::optional<WallClock>(wall(2024, 2, 4, 9, 5)));
        QCOMPARE(r[0].fields().question, std::optional<QString>("问题一"));
        QCOMPARE(r[1].fields().date, std::optional<WallClock>(wall(2024, 2, 4, 14, 20)));
        QVERIFY(!r[1].fields().question);
        QVERIFY(!r[2].fields().date);
        QCOMPARE(r[3].fields().date, std::optional<WallClock>(wall(2024, 3, 1)));
        QVERIFY(!r[3].fields().tags);
        for (const auto &q : r)
            QVERIFY(!q.fields().randomDate && q.fields().createdAt == kNow);
    }

    // One bad row fails its whole sheet, and only its sheet.
    void failingRowFailsOnlyItsSheet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<QString>("message");
        QTest::newRow("qimen time not H:M") << "hs3" << 2 << "九点" << true << "第3行：时间“九点”";
        QTest::newRow("qimen time without minutes") << "hs3" << 2 << "9" << true << "时:分";
        QTest::newRow("qimen time out of range") << "hs3" << 2 << "25:00" << true << "不存在";
        QTest::newRow("qimen date with letters") << "hs3" << 1 << "2024/x/1" << false << "年/月/日";
        QTest::newRow("qimen date not a day") << "hs3" << 1 << "2024/2/30" << false << "不存在";
        QTest::newRow("bazi time without date") << "hs2" << 4 << "8:30" << false << "没有出生日期";
        QTest::newRow("bazi time text wrong") << "hs2" << 4 << "早上" << true << "时:分";
    }

    void failingRowFailsOnlyItsSheet()
    {
        QFETCH(QString, sheet);
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(bool, withDate);
        QFETCH(QString, message);
        const QString file = path("failing.xlsx");
        {
            xlsxtest::Book book(file);
            lxw_format *date = book.format("yyyy/m/d");
            for (const char *name : {"hs2", "hs3"}) {
                lxw_worksheet *s = book.sheet(name);
                for (int c = 0; c < 8; ++c)
                    xlsxtest::text(s, 0, c, "表头");
                for (int r = 1; r <= 2; ++r) {
                    xlsxtest::text(s, r, 1, "正常");
                    if (name == sheet && r == 2) {
                        if (withDate)
                            xlsxtest::dateTime(s, r, sheet == "hs3" ? 1 : 3, 2024, 1, 1, 0, 0, 0, date);
                        xlsxtest::text(s, r, column, value);
                    } else if (QString(name) == "hs3") {
                        xlsxtest::text(s, r, 1, "2024/1/1");
                    }
                }
            }
        }
        const auto import = importFile(file);
        const auto &failed = sheet == "hs2" ? import.bazi.error : import.qimen.error;
        const auto &other = sheet == "hs2" ? import.qimen.error : import.bazi.error;
        QVERIFY(failed);
        QVERIFY2(failed->contains(message), qPrintable(*failed));
        QVERIFY(!other);
        QCOMPARE(sheet == "hs2" ? import.qimen.parsed.records.size() : import.bazi.parsed.records.size(), 2);

        // Nothing of the failed sheet reaches the store.
        QTemporaryDir docs;
        auto store = RecordStore::open(docs.filePath("default.vesk"));
        QVERIFY(!storetest::run(storeWorkbookImport(*store, import)));
        QCOMPARE(store->count<Bazi>(), sheet == "hs2" ? 0 : 2);
        QCOMPARE(store->count<Qimen>(), sheet == "hs3" ? 0 : 2);
    }

    // Column B decides the moment; C, D, E and F their parts; a bad row fails the sheet.
    void liuyaoRows_data()
    {
        QTest::addColumn<QStringList>("cells"); // B to F
        QTest::addColumn<QString>("expect");     // "skip:<reason>", "error:<text>" or the record
        const QString yang6 = "shaoyang,shaoyang,shaoyang,shaoyang,shaoyang,shaoyang";
        QTest::newRow("date cell and H:M text")
            << QStringList{"d:2024-02-04", "t:9:05", "t:乾", "t:姤", "t:问工作"}
            << "date=2024-02-04 09:05:00 gz= zhua=乾 bian=姤 yao=shaoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyang";
        QTest::newRow("month branch and day pillar, time ignored")
            << QStringList{"t:寅甲子", "t:9:05", "t:坤", "", "t:问"}
            << "date= gz=寅-甲子 zhua=坤 bian= yao=shaoyin,shaoyin,shaoyin,shaoyin,shaoyin,shaoyin";
        QTest::newRow("month and day pillars, bad time not read")
            << QStringList{"t:丙寅甲子", "t:早上", "t:坤", "t:乾", "t:问"}
            << "date= gz=丙寅-甲子 zhua=坤 bian=乾 yao=laoyin,laoyin,laoyin,laoyin,laoyin,laoyin";
        QTest::newRow("y/m/d text and a time cell")
            << QStringList{"t:2024/3/1", "h:14:30", "t:乾", "", "t:问"}
            << "date=2024-03-01 14:30:00 gz= zhua=乾 bian= yao=" + yang6;
        QTest::newRow("date and time cell keeps only the date")
            << QStringList{"dt:2024-05-06 07:08", "", "t:乾", "", "t:问"}
            << "date=2024-05-06 00:00:00 gz= zhua=乾 bian= yao=" + yang6;
        QTest::newRow("palace suffix stays in the record")
            << QStringList{"d:2024-02-04", "", "t:乾宫", "t:姤宫", "t:问"}
            << "date=2024-02-04 00:00:00 gz= zhua=乾宫 bian=姤宫 yao=shaoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyang";
        QTest::newRow("unknown changed name kept, lines static")
            << QStringList{"d:2024-02-04", "", "t:乾", "t:天风姤", "t:问"}
            << "date=2024-02-04 00:00:00 gz= zhua=乾 bian=天风姤 yao=" + yang6;
        QTest::newRow("other text gives no moment") << QStringList{"t:下个月初三", "", "t:乾", "", "t:问"} << "skip:日期和干支都为空";
        QTest::newRow("number in B") << QStringList{"n:5", "", "t:乾", "", "t:问"} << "skip:日期单元格既不是日期也不是文字";
        QTest::newRow("empty B") << QStringList{"", "", "t:乾", "", "t:问"} << "skip:日期单元格既不是日期也不是文字";
        QTest::newRow("no main name") << QStringList{"d:2024-02-04", "", "", "", "t:问"} << "skip:缺少主卦";
        QTest::newRow("number as main name") << QStringList{"d:2024-02-04", "", "n:1", "", "t:问"} << "skip:缺少主卦";
        QTest::newRow("no question") << QStringList{"d:2024-02-04", "", "t:乾", "", ""} << "skip:缺少问题";
        QTest::newRow("unknown main name") << QStringList{"d:2024-02-04", "", "t:乾为天", "", "t:问"} << "error:主卦“乾为天”";
        QTest::newRow("time text not H:M") << QStringList{"d:2024-02-04", "t:九点", "t:乾", "", "t:问"} << "error:时:分";
        QTest::newRow("date text with letters") << QStringList{"t:2024/x/1", "", "t:乾", "", "t:问"} << "error:年/月/日";
    }

    void liuyaoRows()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, expect);
        const QString file = path("liuyao.xlsx");
        {
            xlsxtest::Book book(file);
            lxw_worksheet *s = book.sheet("hs1");
            for (int c = 0; c < 8; ++c)
                xlsxtest::text(s, 0, c, "表头");
            xlsxtest::number(s, 1, 0, 1);
            for (int c = 0; c < cells.size(); ++c)
                putCell(book, s, 1, c + 1, cells[c]);
            xlsxtest::text(s, 1, 6, "备注");
            xlsxtest::text(s, 1, 7, "a，b,,c");
        }
        if (expect == "skip:日期和干支都为空")
            QTest::ignoreMessage(QtInfoMsg, "日期和干支都为空");
        const auto import = importFile(file);
        QVERIFY(import.liuyao.present && !import.bazi.present && !import.qimen.present);
        if (expect.startsWith("error:")) {
            QVERIFY(import.liuyao.error);
            QVERIFY2(import.liuyao.error->contains(expect.mid(6)), qPrintable(*import.liuyao.error));
            return;
        }
        QVERIFY2(!import.liuyao.error, qPrintable(import.liuyao.error.value_or("")));
        if (expect.startsWith("skip:")) {
            QCOMPARE(import.liuyao.parsed.records.size(), 0);
            QCOMPARE(import.liuyao.parsed.skipped.size(), 1);
            QCOMPARE(import.liuyao.parsed.skipped[0].row, 2);
            QCOMPARE(import.liuyao.parsed.skipped[0].reason, expect.mid(5));
            return;
        }
        QCOMPARE(import.liuyao.parsed.records.size(), 1);
        const LiuyaoFields &f = import.liuyao.parsed.records[0].fields();
        const QString got = QString("date=%1 gz=%2 zhua=%3 bian=%4 yao=%5")
                                .arg(f.date ? f.date->toString() : QString(), f.ganZhiDate.value_or(QString()), f.zhuaGua,
                                     f.bianGua.value_or(QString()), lineNames(f.yaoList));
        QCOMPARE(got, expect);
        QCOMPARE(f.question, cells[4].mid(2));
        QCOMPARE(f.summary, std::optional<QString>("备注"));
        QCOMPARE(f.tags, std::optional<QStringList>({"a", "b", "c"}));
        QCOMPARE(f.createdAt, kNow);
        QVERIFY(!f.objectId && f.id == kAutoId);
    }

    // A sheet of many rows keeps them in order; one unknown main name stores none of them.
    void liuyaoSheetStoresAllOrNothing()
    {
        for (const bool spoilLastRow : {false, true}) {
            const QString file = path("liuyao_many.xlsx");
            {
                xlsxtest::Book book(file);
                lxw_worksheet *s = book.sheet("hs1");
                for (int c = 0; c < 8; ++c)
                    xlsxtest::text(s, 0, c, "表头");
                for (int r = 1; r <= 30; ++r) {
                    xlsxtest::text(s, r, 1, "寅甲子");
                    xlsxtest::text(s, r, 3, spoilLastRow && r == 30 ? "无此卦" : "乾");
                    xlsxtest::text(s, r, 5, QString("问%1").arg(r));
                }
            }
            QTemporaryDir docs;
            auto store = RecordStore::open(docs.filePath("default.vesk"));
            const auto import = importFile(file);
            QVERIFY(!storetest::run(storeWorkbookImport(*store, import)));
            QCOMPARE(store->count<Liuyao>(), spoilLastRow ? 0 : 30);
            if (!spoilLastRow)
                QCOMPARE(import.liuyao.parsed.records[29].fields().question, QString("问30"));
        }
    }

    void narrowSheetFails()
    {
        const QString file = path("narrow.xlsx");
        {
            xlsxtest::Book book(file);
            lxw_worksheet *s = book.sheet("hs3");
            for (int c = 0; c < 5; ++c)
                xlsxtest::text(s, 0, c, "表头");
            xlsxtest::text(s, 1, 1, "2024/1/1");
        }
        const auto import = importFile(file);
        QVERIFY(import.qimen.error && import.qimen.error->contains("应有 6 列"));
    }

    void templateImportsOneRecordPerSheet()
    {
        QFile resource(":/qt/qml/App/assets/template.xlsx");
        QVERIFY(resource.open(QIODevice::ReadOnly));
        const auto book = xlsx::Workbook::fromBytes(resource.readAll());
        QCOMPARE(book.sheetNames(), QStringList({"hs1", "hs2", "hs3"}));
        const auto import = importWorkbook(book, kNow);
        QVERIFY(!import.liuyao.error && !import.bazi.error && !import.qimen.error);
        QCOMPARE(import.liuyao.parsed.records.size(), 1);
        QCOMPARE(import.liuyao.parsed.records[0].fields().date, std::optional<WallClock>(wall(2024, 2, 4, 9, 5)));
        QCOMPARE(import.liuyao.parsed.records[0].fields().bianGua, std::optional<QString>("姤"));
        QCOMPARE(import.bazi.parsed.records.size(), 1);
        QCOMPARE(import.bazi.parsed.records[0].fields().date, std::optional<WallClock>(wall(1990, 5, 20, 8, 30)));
        QCOMPARE(import.qimen.parsed.records.size(), 1);
        QCOMPARE(import.qimen.parsed.records[0].fields().date, std::optional<WallClock>(wall(2024, 3, 15, 14, 20)));
        int headerWidth = 0;
        book.readSheet("hs1", [&](const xlsx::Row &row) {
            if (row.number == 1)
                headerWidth = int(row.cells.size());
        });
        QCOMPARE(headerWidth, 8);
        // hs2 ends in the 时辰不详 column, left empty: its example has a time.
        QStringList baziHeader;
        book.readSheet("hs2", [&](const xlsx::Row &row) {
            if (row.number == 1)
                for (const xlsx::Cell &cell : row.cells)
                    baziHeader << cell.text;
        });
        QCOMPARE(baziHeader.size(), 9);
        QCOMPARE(baziHeader.last(), QString::fromUtf8(sheetlayout::kHourUnknown.header));
        QVERIFY(!import.bazi.parsed.records[0].fields().hourUnknown);
    }

    // A NUL (U+0000, "_x0000_" in the file) is taken out of every text cell: each row imports
    // and is stored as the same workbook without them would be.
    void nulCharactersAreTakenOut()
    {
        // "|" marks a NUL. libxlsxwriter cannot write one (C text ends there), so the sheets
        // are written with U+0001, which it escapes as _x0001_, and the file is then changed.
        const auto write = [](const QString &file, bool withNul) {
            const QString written = withNul ? file + ".written.xlsx" : file;
            {
                xlsxtest::Book book(written);
                lxw_format *date = book.format("yyyy/m/d");
                const auto put = [withNul](lxw_worksheet *s, int row, int col, QString text) {
                    xlsxtest::text(s, row, col, text.replace(u'|', withNul ? QString(QChar(1)) : QString()));
                };
                lxw_worksheet *liuyao = book.sheet("hs1");
                lxw_worksheet *bazi = book.sheet("hs2");
                lxw_worksheet *qimen = book.sheet("hs3");
                for (lxw_worksheet *s : {liuyao, bazi, qimen})
                    for (int c = 0; c < 8; ++c)
                        xlsxtest::text(s, 0, c, "表头");
                put(liuyao, 1, 1, "寅|甲子");
                put(liuyao, 1, 3, "乾|");
                put(liuyao, 1, 4, "|姤");
                put(liuyao, 1, 5, "问|工作");
                put(liuyao, 1, 6, "备|注");
                put(liuyao, 1, 7, "甲|，乙");
                put(bazi, 1, 1, "张|三");
                put(bazi, 1, 2, "女|");
                xlsxtest::dateTime(bazi, 1, 3, 1990, 5, 20, 0, 0, 0, date);
                put(bazi, 1, 4, "8:|30");
                put(bazi, 1, 5, "北京|市");
                put(bazi, 1, 6, "||备注|");
                put(bazi, 1, 7, "a|,b");
                put(qimen, 1, 1, "2024/2/|4");
                put(qimen, 1, 2, "9:0|5");
                put(qimen, 1, 3, "问|题");
                put(qimen, 1, 5, "标|签");
            }
            if (withNul) {
                xlsxtest::rewriteParts(written, file, [](const QString &, QByteArray &content) {
                    content.replace("_x0001_", "_x0000_");
                    return true;
                });
            }
        };
        const QString file = path("nul.xlsx");
        const QString clean = path("nul_clean.xlsx");
        write(file, true);
        write(clean, false);
        // The workbook really gives NULs where the marks were: 6 in hs1, 8 in hs2, 4 in hs3.
        const xlsx::Workbook book = xlsx::Workbook::open(file);
        QList<int> nuls;
        for (const char *sheet : {"hs1", "hs2", "hs3"}) {
            nuls.append(0);
            book.readSheet(sheet, [&](const xlsx::Row &row) {
                for (const xlsx::Cell &cell : row.cells)
                    nuls.last() += int(cell.text.count(QChar(u'\0')));
            });
        }
        QCOMPARE(nuls, QList<int>({6, 8, 4}));

        const auto import = importWorkbook(book, kNow);
        const auto expected = importFile(clean);
        QVERIFY2(!import.liuyao.error, qPrintable(import.liuyao.error.value_or("")));
        QVERIFY2(!import.bazi.error, qPrintable(import.bazi.error.value_or("")));
        QVERIFY2(!import.qimen.error, qPrintable(import.qimen.error.value_or("")));
        QCOMPARE(import.liuyao.parsed.records.size(), 1);
        QCOMPARE(import.bazi.parsed.records.size(), 1);
        QCOMPARE(import.qimen.parsed.records.size(), 1);

        const LiuyaoFields &liuyao = import.liuyao.parsed.records[0].fields();
        const LiuyaoFields &cleanLiuyao = expected.liuyao.parsed.records[0].fields();
        QCOMPARE(liuyao.zhuaGua, QString("乾"));
        QCOMPARE(liuyao.question, QString("问工作"));
        QCOMPARE(liuyao.ganZhiDate, cleanLiuyao.ganZhiDate);
        QCOMPARE(liuyao.bianGua, cleanLiuyao.bianGua);
        QCOMPARE(lineNames(liuyao.yaoList), lineNames(cleanLiuyao.yaoList));
        QCOMPARE(liuyao.summary, cleanLiuyao.summary);
        QCOMPARE(liuyao.tags, std::optional<QStringList>({"甲", "乙"}));

        const BaziFields &bazi = import.bazi.parsed.records[0].fields();
        QCOMPARE(bazi.name, std::optional<QString>("张三"));
        QCOMPARE(bazi.gender, 0);
        QCOMPARE(bazi.date, std::optional<WallClock>(wall(1990, 5, 20, 8, 30)));
        QCOMPARE(bazi.region, std::optional<QString>("北京市")); // found in the region table
        QCOMPARE(bazi.summary, std::optional<QString>("备注"));
        QCOMPARE(import.bazi.parsed.records[0], expected.bazi.parsed.records[0]);

        const QimenFields &qimen = import.qimen.parsed.records[0].fields();
        QCOMPARE(qimen.date, std::optional<WallClock>(wall(2024, 2, 4, 9, 5)));
        QCOMPARE(import.qimen.parsed.records[0], expected.qimen.parsed.records[0]);

        // And what the store keeps holds none.
        QTemporaryDir docs;
        auto store = RecordStore::open(docs.filePath("default.vesk"));
        QVERIFY(!storetest::run(storeWorkbookImport(*store, import)));
        QCOMPARE(store->findAll<Bazi>().value(0).fields().name, std::optional<QString>("张三"));
        QCOMPARE(store->findAll<Liuyao>().value(0).fields().question, QString("问工作"));
        QCOMPARE(store->findAll<Qimen>().value(0).fields().question, std::optional<QString>("问题"));
    }

    void workbooksOfOtherWriters()
    {
        const auto py = importFile(QFINDTESTDATA("../data/xlsx/openpyxl_import.xlsx"));
        QVERIFY(!py.liuyao.error && !py.bazi.error && !py.qimen.error);
        const auto &y = py.liuyao.parsed.records;
        QCOMPARE(y.size(), 3);
        QCOMPARE(y[0].fields().date, std::optional<WallClock>(wall(2024, 2, 4, 9, 5)));
        QCOMPARE(y[0].fields().tags, std::optional<QStringList>({"事业", "工作"}));
        QCOMPARE(y[1].fields().ganZhiDate, std::optional<QString>("寅-甲子"));
        QVERIFY(!y[1].fields().date);
        QCOMPARE(y[2].fields().date, std::optional<WallClock>(wall(2024, 3, 1, 14, 30)));
        QCOMPARE(y[2].fields().zhuaGua, QString("乾宫"));
        QCOMPARE(lineNames(y[2].fields().yaoList), QString("laoyang,laoyang,laoyang,laoyang,laoyang,laoyang"));
        QCOMPARE(skippedRows(py.liuyao), QString("5"));
        const auto &b = py.bazi.parsed.records;
        QCOMPARE(b.size(), 3);
        QCOMPARE(b[0].fields().date, std::optional<WallClock>(wall(1990, 5, 20, 8, 30)));
        QCOMPARE(b[0].fields().gender, 0);
        QCOMPARE(b[1].fields().date, std::optional<WallClock>(wall(1985, 1, 2, 23, 45)));
        QCOMPARE(b[1].fields().longitude, std::optional<double>(121.47));
        QVERIFY(!b[2].fields().date && !b[2].fields().isSolar);
        const auto &q = py.qimen.parsed.records;
        QCOMPARE(q.size(), 2);
        QCOMPARE(q[0].fields().date, std::optional<WallClock>(wall(2024, 3, 15, 14, 20)));
        QVERIFY(!q[1].fields().date);
        QCOMPARE(skippedRows(py.qimen), QString("4"));

        const auto mac = importFile(QFINDTESTDATA("../data/xlsx/openpyxl_1904.xlsx"));
        QCOMPARE(mac.qimen.parsed.records.value(0).fields().date, std::optional<WallClock>(wall(2024, 2, 4, 21, 30)));

        const auto lo = importFile(QFINDTESTDATA("../data/xlsx/libreoffice_hs2.xlsx"));
        QVERIFY(!lo.bazi.error);
        const auto &l = lo.bazi.parsed.records;
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].fields().date, std::optional<WallClock>(wall(1992, 7, 8, 6, 40)));
        QCOMPARE(l[0].fields().siZhu, std::optional<QString>("壬申 丁未 乙酉 己卯"));
        QCOMPARE(l[0].fields().longitude, std::optional<double>(113.26));
        QCOMPARE(l[0].fields().tags, std::optional<QStringList>({"同事", "朋友"}));
        QVERIFY(!l[1].fields().date); // "1979/12/31" stayed text
        QCOMPARE(l[1].fields().region, std::optional<QString>("上海市"));
    }

    void unreadableWorkbook()
    {
        bool failed = false;
        try {
            xlsx::Workbook::fromBytes("not a workbook");
        } catch (const xlsx::Error &) {
            failed = true;
        }
        QVERIFY(failed);
    }
};

QTEST_GUILESS_MAIN(TestExcelImport)
#include "tst_excel_import.moc"
