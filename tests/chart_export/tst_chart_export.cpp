// Charts leaving the app: PDFs read back with poppler's tools (text, page size and count,
// embedded face), PNGs measured against the layout, and writes that fail without harming
// the file they would have replaced.
#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "providers/chart_exporter.h"
#include "service/chart_export/chart_export.h"
#include "service/chart_export/record_sheet.h"
#include "service/chart_export/sheet_painter.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace chartsheet;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so both record and sheet
// types are declared to it here, at global scope and ahead of the tests that use them as columns.
Q_DECLARE_METATYPE(chartsheet::Sheet)
Q_DECLARE_METATYPE(AnyRecord)

namespace {

// Handed to every export below. The expected text "Tessory1.0.0(1)" in pdfHoldsEachKind_data is
// this string with its spaces removed, so the two must change together.
const QString kFooter = QStringLiteral("Tessory 1.0.0(1)");

Cell c(const char *text, Tone tone = Tone::Normal) { return {QString::fromUtf8(text), tone}; }

// Sheets shaped as each kind's are: a pillars table with hidden stems, six lines with a
// moving one, the square of nine palaces.
Sheet baziLike()
{
    Sheet s{QStringLiteral("八字"), QStringLiteral("张三"), QStringLiteral("公历 2024-02-10 08:30 男"), {}};
    // The hidden stems of the day column are separated by line ends and the others by spaces, so
    // one row mixes cells of three lines with cells of one. After pdfText both forms read the
    // same.
    s.blocks.append(Block{BlockKind::Table, QStringLiteral("四柱"), true,
                          {{c(""), c("年柱"), c("月柱"), c("日柱"), c("时柱")},
                           {c("天干"), c("甲"), c("丙"), c("甲", Tone::Strong), c("戊")},
                           {c("地支"), c("辰"), c("寅"), c("辰"), c("辰")},
                           {c("藏干"), c("戊 乙 癸", Tone::Muted), c("甲 丙 戊", Tone::Muted), c("戊\n乙\n癸", Tone::Muted),
                            c("戊 乙 癸", Tone::Muted)}}});
    s.blocks.append(Block{BlockKind::Table, QStringLiteral("大运"), true,
                          {{c("3岁"), c("13岁"), c("23岁"), c("33岁")},
                           {c("丁卯"), c("戊辰", Tone::Accent), c("己巳"), c("庚午")}}});
    s.blocks.append(Block{BlockKind::Lines, QStringLiteral("神煞"), false,
                          {{c("天乙贵人：丑 未")}, {c("备注：此为测试用的命盘", Tone::Muted)}}});
    return s;
}

Sheet liuyaoLike()
{
    Sheet s{QStringLiteral("六爻"), QStringLiteral("问工作何时有着落？"), QStringLiteral("2024-03-05 10:00  甲辰年 丁卯月 庚寅日 辛巳时"), {}};
    s.blocks.append(Block{BlockKind::Lines, {}, false, {{c("本卦：天火同人  变卦：乾为天")}}});
    // The third column holds the moving mark. Only the 勾陈 row carries a × there, and it is also
    // the only row with accented cells.
    s.blocks.append(Block{BlockKind::Table, {}, true,
                          {{c("六神"), c("本卦"), c(""), c("变卦")},
                           {c("青龙"), c("子孙戌土 ▅▅▅▅▅ 应"), c(""), c("▅▅▅▅▅")},
                           {c("玄武"), c("妻财申金 ▅▅▅▅▅"), c(""), c("▅▅▅▅▅")},
                           {c("白虎"), c("兄弟午火 ▅▅▅▅▅"), c(""), c("▅▅▅▅▅")},
                           {c("螣蛇"), c("官鬼亥水 ▅▅▅▅▅ 世"), c(""), c("▅▅▅▅▅")},
                           {c("勾陈"), c("子孙丑土 ▅▅ ▅▅", Tone::Accent), c("×", Tone::Accent), c("▅▅▅▅▅")},
                           {c("朱雀"), c("父母卯木 ▅▅▅▅▅"), c(""), c("▅▅▅▅▅")}}});
    return s;
}

Sheet qimenLike()
{
    Sheet s{QStringLiteral("奇门"), QString(), QStringLiteral("2024-01-01 12:00  冬至 阳遁1局"), {}};
    QList<QList<Cell>> rows;
    // Listed row by row as they stand in the square, so the cell at row r and column k is
    // palaces[r * 3 + k]: index 4 is the centre, 中五宫. The centre has two lines and its neighbours
    // three, so a row must cope with cells of unequal height.
    const char *palaces[9] = {"巽四宫\n太阴 天辅\n杜门 乙", "离九宫\n六合 天英\n景门 丙", "坤二宫\n白虎 天芮\n死门 丁",
                              "震三宫\n腾蛇 天冲\n伤门 戊", "中五宫\n己", "兑七宫\n玄武 天柱\n惊门 庚",
                              "艮八宫\n值符 天任\n生门 辛", "坎一宫\n九天 天蓬\n休门 壬", "乾六宫\n九地 天心\n开门 癸"};
    // The accent falls on the last palace alone: r == 2 gives index 2 * 3 + 2 = 8, 乾六宫.
    for (int r = 0; r < 3; ++r)
        rows.append({c(palaces[r * 3]), c(palaces[r * 3 + 1]), c(palaces[r * 3 + 2], r == 2 ? Tone::Accent : Tone::Normal)});
    s.blocks.append(Block{BlockKind::Palaces, QStringLiteral("九宫"), false, rows});
    s.blocks.append(Block{BlockKind::Lines, {}, false, {{c("值符：天任  值使：生门")}}});
    return s;
}

// A sheet far taller than a page.
Sheet tallSheet()
{
    Sheet s{QStringLiteral("六爻"), QStringLiteral("很长的备注"), QStringLiteral("2024-01-01 00:00"), {}};
    Block lines{BlockKind::Lines, QStringLiteral("备注"), false, {}};
    // The row count is tied to other tests: the page test looks for 第1行 and 第150行, and the height
    // test multiplies by 150. With 第 and 行 on either side of the number, 第1行 cannot match inside
    // 第11行 or 第101行.
    for (int i = 1; i <= 150; ++i)
        lines.rows.append({Cell{QStringLiteral("第%1行 记事").arg(i), Tone::Normal}});
    s.blocks.append(lines);
    return s;
}

// A tool of poppler-utils on `file`; its standard output.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // A failure comes back as text instead of stopping the test: the caller's search then misses
    // what it expects and prints this message with the tool's own error output. A tool that is not
    // installed ends here too, because waitForFinished returns false when the process never
    // started.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text as a reader copies it, without layout spaces or line ends.
QString pdfText(const QString &file)
{
    // The final "-" makes pdftotext write to standard output, which run() returns, instead of to a
    // file beside the PDF.
    QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // Also removes the form feeds pdftotext puts between pages. Expected strings must therefore be
    // written without any spaces: "丑 未" on the sheet is looked up as "丑未".
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing file, a folder and an unreadable file all give an empty array, the same as an
    // empty file. The failure tests rely on this to compare before and after without asking first
    // whether a file was there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The bytes are flushed when the file object goes out of scope, so a caller can read or
    // replace the file as soon as this returns.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The file libApp.so was loaded from.
const char *appLibraryPath()
{
    Dl_info info{};
    // The footer function only supplies an address inside the library; dladdr then finds the
    // loaded file that contains it. The returned name belongs to the loader and is not to be
    // freed.
    dladdr(reinterpret_cast<void *>(&ChartExporter::footer), &info);
    return info.dli_fname ? info.dli_fname : "";
}

} // namespace

// Most tests write an export into a QTemporaryDir of their own, which goes away with the test, and
// then judge the file from outside. PDFs go through pdfinfo, pdftotext and pdffonts by way of
// run() and pdfText(), PNGs through QImage, and failures through the error string and what is left
// in the folder. Hand-made sheets test the writers alone, while the record tests add the chart
// computation and recordSheet in front of them. The machine needs poppler-utils and ldd on its
// path.
class ChartExportTest : public QObject {
    Q_OBJECT

private slots:
    void pdfHoldsEachKind_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QStringList>("texts");
        // Strings such as 甲丙甲戊 join the cells of one table row, so they also check that the text
        // comes out row by row and not column by column.
        QTest::newRow("bazi") << baziLike()
                              << QStringList{"张三", "2024-02-10", "年柱", "甲丙甲戊", "辰寅辰辰", "戊辰", "天乙贵人：丑未", "Tessory1.0.0(1)"};
        QTest::newRow("liuyao") << liuyaoLike()
                                << QStringList{"问工作何时有着落？", "天火同人", "乾为天", "子孙丑土", "官鬼亥水", "甲辰年丁卯月庚寅日辛巳时"};
        QTest::newRow("qimen") << qimenLike()
                               << QStringList{"奇门", "阳遁1局", "巽四宫", "天蓬", "休门", "中五宫", "乾六宫", "值符：天任"};
    }

    void pdfHoldsEachKind()
    {
        QFETCH(Sheet, sheet);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        QString error;
        QVERIFY2(chartexport::writePdf({sheet}, path, kFooter, &error), qPrintable(error));

        const QString info = run(QStringLiteral("pdfinfo"), {path});
        // A4 is 595.28 by 841.89 points, and the pattern accepts the height either with decimals
        // or rounded to 842.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))), qPrintable(info));
        // The line end in the pattern matters: without it, a count of 10 or 12 pages would match
        // as well.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));

        // Text, not pictures of text: a reader finds every part of the chart.
        const QString text = pdfText(path);
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));

        // The Chinese face travels with the file.
        const QStringList fonts = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n')).mid(2);
        bool embeddedCjk = false;
        for (const QString &line : fonts) {
            // Columns are counted from the right because a font type such as "CID TrueType" splits
            // in two. The last five are emb, sub, uni and the two numbers of the object ID, so
            // size - 5 is the embedded flag: with nine columns, index 4. The size check guards
            // short lines, and mid(2) above has dropped the two heading lines.
            const QStringList cols = line.simplified().split(QLatin1Char(' '));
            if (line.contains(QStringLiteral("CJK")) && cols.size() >= 5 && cols.at(cols.size() - 5) == QStringLiteral("yes"))
                embeddedCjk = true;
        }
        QVERIFY2(embeddedCjk, qPrintable(fonts.join(QLatin1Char('\n'))));
    }

    // Each kind's record as the chart screen computes it, through its own sheet.
    void pdfHoldsEachRecord_data()
    {
        QTest::addColumn<AnyRecord>("record");
        QTest::addColumn<QStringList>("texts");
        // The stems 庚辛壬甲 and the branches 午巳午辰 are two table rows; read down the columns they give
        // the pillars 庚午, 辛巳, 壬午 and 甲辰.
        QTest::newRow("bazi") << AnyRecord(Bazi::fromVariantMap({{"name", "张三"}, {"gender", 1}, {"date", "1990-05-17 08:30:00"}}))
                              << QStringList{"张三", "1990-05-17", "庚辛壬甲", "午巳午辰", "杨柳木", "大运"};
        // The moving lines laoyin and laoyang stand second and fifth, mirror images in the list.
        // Changing both turns 天火同人 into 火天大有 or the reverse, depending on which end is the bottom,
        // so the sheet must show both names either way.
        QTest::newRow("liuyao") << AnyRecord(Liuyao::fromVariantMap(
                                       {{"question", "问工作"}, {"date", "2024-03-05 10:00:00"},
                                        {"yaoList", QStringList{"shaoyang", "laoyin", "shaoyang", "shaoyang", "laoyang", "shaoyang"}}}))
                                << QStringList{"问工作", "2024-03-05", "火天大有", "天火同人", "父母戌土", "官鬼巳火"};
        // 1 January falls before 立春, so the year pillar is still 癸卯 although the date says 2024.
        QTest::newRow("qimen") << AnyRecord(Qimen::fromVariantMap({{"question", "问出行"}, {"date", "2024-01-01 12:00:00"}}))
                               << QStringList{"问出行", "冬至", "阳遁1局", "天蓬", "休门", "值符", "癸卯甲子甲子庚午"};
    }

    void pdfHoldsEachRecord()
    {
        QFETCH(AnyRecord, record);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.pdf"));
        QString error;
        // The computed record becomes a sheet first and then takes the same writer as the
        // hand-made sheets, so a failure here alone points at the computation or at recordSheet.
        QVERIFY2(chartexport::writePdf({recordSheet(record, 2026)}, path, kFooter, &error), qPrintable(error));
        const QString text = pdfText(path);
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        QVERIFY2(run(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 "one page");
    }

    void pdfHasOnePagePerSheetAndFitsTallOnes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("three.pdf"));
        QString error;
        // The tall sheet stands between two ordinary ones, so any spill onto an extra page would
        // raise the count above three.
        QVERIFY2(chartexport::writePdf({baziLike(), tallSheet(), qimenLike()}, path, kFooter, &error), qPrintable(error));
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
        // The tall sheet is scaled onto its page, its last line and footer included.
        const QString second = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                                QStringLiteral("2"), path, QStringLiteral("-")});
        // This text comes straight from run() with its spaces kept, so only pieces without a space
        // inside are searched for.
        QVERIFY2(second.contains(QStringLiteral("第1行")) && second.contains(QStringLiteral("第150行"))
                     && second.contains(QStringLiteral("Tessory")),
                 qPrintable(second.right(200)));
    }

    void pngIsTwiceTheLayout_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::newRow("bazi") << baziLike();
        QTest::newRow("liuyao") << liuyaoLike();
        QTest::newRow("qimen") << qimenLike();
    }

    void pngIsTwiceTheLayout()
    {
        QFETCH(Sheet, sheet);
        QTemporaryDir dir;
        QColor corners[2];
        for (const bool dark : {false, true}) {
            const QString path = dir.filePath(dark ? QStringLiteral("dark.png") : QStringLiteral("light.png"));
            QString error;
            QVERIFY2(chartexport::writePng(sheet, path, dark, kFooter, &error), qPrintable(error));
            // Measured with the same theme and footer as the file just written, so both sides of
            // the comparison describe the same layout.
            const QSizeF laidOut = chartexport::SheetPainter(sheet, {dark, kFooter}).size();
            const QImage image(path);
            // Rounding comes after doubling: a height of 100.3 gives 201 pixels, whereas doubling
            // a rounded 100 would give 200.
            QCOMPARE(image.size(), QSize(qRound(laidOut.width() * 2), qRound(laidOut.height() * 2)));
            // The bool serves as the index, 0 for light and 1 for dark. The pixel next to the
            // corner stands for the background, whose lightness, on a scale of 0 to 255, is
            // checked after the loop.
            corners[dark] = image.pixelColor(1, 1);
        }
        QVERIFY(corners[0].lightness() > 200);
        QVERIFY(corners[1].lightness() < 60);
    }

    void aTallerSheetIsTaller()
    {
        const QSizeF small = chartexport::SheetPainter(qimenLike(), {false, kFooter}).size();
        const QSizeF tall = chartexport::SheetPainter(tallSheet(), {false, kFooter}).size();
        QCOMPARE(small.width(), chartexport::SheetPainter::kDefaultWidth);
        // Asks for at least 15 layout units per row, 2250 in all, so the painter's size must
        // report the full height and not one already shrunk to a page.
        QVERIFY(tall.height() > 150 * 15);
        QVERIFY(small.height() < tall.height());
    }

    // Each way a write can fail says why, and a file already at the target stays as it was.
    void failedWritesLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("where"); // "folder", "missing", "unwritable"
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("reason");
        for (const bool pdf : {false, true}) {
            // The extension only labels the row. The test uses paths ending in .pdf for both
            // writers.
            const char *ext = pdf ? "pdf" : "png";
            QTest::addRow("target is a folder %s", ext) << "folder" << pdf << "是一个文件夹";
            QTest::addRow("folder missing %s", ext) << "missing" << pdf << "不存在";
            QTest::addRow("folder not writable %s", ext) << "unwritable" << pdf << "";
        }
    }

    void failedWritesLeaveTheOldFile()
    {
        QFETCH(QString, where);
        QFETCH(bool, pdf);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path;
        if (where == QStringLiteral("folder")) {
            path = dir.filePath(QStringLiteral("chart.pdf"));
            // A folder now occupies the very name the export wants to write.
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("chart.pdf")));
        } else if (where == QStringLiteral("missing")) {
            path = dir.filePath(QStringLiteral("gone/chart.pdf"));
        } else if (geteuid() == 0) {
            // Permissions do not stop root; /proc refuses new files to everyone.
            path = QStringLiteral("/proc/tessory-chart.pdf");
        } else {
            const QString folder = dir.filePath(QStringLiteral("locked"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
            path = folder + QStringLiteral("/chart.pdf");
            writeFile(path, "old");
            // The folder can still be listed and its file read, but nothing in it can be created,
            // renamed or removed. The old file keeps its own write permission, so a writer that
            // opened it in place would succeed and fail this test; one that puts a new file in its
            // place is refused.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QByteArray before = readAll(path);
        QString error;
        const bool ok = pdf ? chartexport::writePdf({baziLike()}, path, kFooter, &error)
                            : chartexport::writePng(baziLike(), path, false, kFooter, &error);
        QVERIFY(!ok);
        QVERIFY2(!error.isEmpty() && error.contains(reason), qPrintable(error));
        QCOMPARE(readAll(path), before);
        // Counts plain and hidden files with "chart" in the name, so a temporary file left by the
        // failed write shows up if it is named after the target. The locked folder must still hold
        // exactly one; the other cases must hold none, since a folder at the target does not count
        // as a file.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("chart")).size(),
                 before.isEmpty() ? 0 : 1);
    }

    // A disk that fills while the file is written (the file-size limit stands in for it): the
    // reason names the disk, and the old chart is still there, whole.
    void aFullDiskLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        // Written before the limit is set, and at 3000 bytes shorter than the 4096 allowed later.
        const QByteArray old(3000, 'x');
        writeFile(path, old);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write return an error, which the exporter can then report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
        QString pdfError, pngError;
        // Both results are stored and checked only after the limit and the signal handler are
        // restored. A failing QVERIFY returns at once, and here it would leave the limit in force
        // for the tests that follow.
        const bool pdfOk = chartexport::writePdf({baziLike(), qimenLike()}, path, kFooter, &pdfError);
        const bool pngOk = chartexport::writePng(baziLike(), dir.filePath(QStringLiteral("chart.png")), false, kFooter, &pngError);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!pdfOk);
        QVERIFY(!pngOk);
        QVERIFY2(pdfError.contains(QStringLiteral("磁盘")), qPrintable(pdfError));
        QVERIFY2(pngError.contains(QStringLiteral("磁盘")) || pngError.contains(QStringLiteral("无法写入")), qPrintable(pngError));
        QCOMPARE(readAll(path), old);
        // The PNG had no old file to protect, so nothing of it may remain: neither a partial
        // chart.png nor a temporary file, hidden or not.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("chart.pdf")});
    }

    // The name a save dialog proposes: the person or the question, made safe for every
    // file system and kept short, then the chart's day; the kind when there is no text.
    void proposedFileName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        const QString day = QStringLiteral("2024-02-10 08:30:00");
        QTest::newRow("bazi name") << "bazi" << QVariantMap{{"name", "张三"}, {"date", day}} << "png" << "张三 2024-02-10.png";
        QTest::newRow("bazi empty name") << "bazi" << QVariantMap{{"name", "   "}, {"date", day}} << "pdf" << "八字 2024-02-10.pdf";
        QTest::newRow("bazi no name no date") << "bazi" << QVariantMap{} << "png" << "八字.png";
        // Each of the nine forbidden characters becomes one underscore, and the outer spaces are
        // trimmed rather than replaced.
        QTest::newRow("illegal characters") << "bazi" << QVariantMap{{"name", " a/b\\c:d*e?f\"g<h>i|j "}, {"date", day}} << "png"
                                            << "a_b_c_d_e_f_g_h_i_j 2024-02-10.png";
        // Line ends and tabs count as spacing and become spaces, while another control character,
        // here the bell, becomes an underscore.
        QTest::newRow("control characters and line ends") << "liuyao" << QVariantMap{{"question", "问\n事\t业\u0007"}, {"date", day}}
                                                          << "pdf" << "问 事 业_ 2024-02-10.pdf";
        QTest::newRow("hidden and trailing dots") << "qimen" << QVariantMap{{"question", "..问事业.."}, {"date", day}} << "pdf"
                                                  << "问事业 2024-02-10.pdf";
        // Stripping the dots leaves nothing, so the name falls back to the kind just as it does
        // for a blank name.
        QTest::newRow("only dots") << "qimen" << QVariantMap{{"question", "..."}, {"date", day}} << "pdf" << "奇门 2024-02-10.pdf";
        const QString longQuestion = QStringLiteral("今年下半年换工作是否顺利，新的公司能否长久发展，与同事相处如何，收入会不会增加，家里人是否支持这个决定呢");
        // The first 40 characters are kept and the ellipsis comes on top of them; here the cut
        // falls right after 增加，.
        QTest::newRow("long question") << "liuyao" << QVariantMap{{"question", longQuestion}, {"date", day}} << "pdf"
                                       << longQuestion.left(40) + QStringLiteral("… 2024-02-10.pdf");
        // A character outside the basic plane is never cut in half at the limit.
        const QString horses = QString(39, QLatin1Char('x')) + QStringLiteral("🐴🐴");
        // Each horse takes two UTF-16 units, so a plain cut at 40 units would keep half of the
        // first one. The expected name keeps it whole, 41 units, and drops the second. With no
        // date given, the extension follows the ellipsis directly.
        QTest::newRow("surrogate at the limit") << "qimen" << QVariantMap{{"question", horses}} << "png"
                                                << QString(39, QLatin1Char('x')) + QStringLiteral("🐴….png");
        QTest::newRow("qimen without question") << "qimen" << QVariantMap{{"date", "2024-01-01 12:00:00"}} << "pdf"
                                                << "奇门 2024-01-01.pdf";
    }

    void proposedFileName()
    {
        QFETCH(QString, kind);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        // Any kind other than bazi and liuyao is built as a Qimen record, so a row for a new kind
        // needs a branch of its own here.
        const AnyRecord record = kind == QStringLiteral("bazi")     ? AnyRecord(Bazi::fromVariantMap(fields))
                                 : kind == QStringLiteral("liuyao") ? AnyRecord(Liuyao::fromVariantMap(fields))
                                                                    : AnyRecord(Qimen::fromVariantMap(fields));
        QCOMPARE(ChartExporter::proposedFileName(record, extension), expected);
    }

    // Printing lives in a module loaded on first use: asking for the printers loads it (this
    // machine may well have none) without a warning, and App itself never links Qt Widgets.
    void printModuleLoadsOnDemand()
    {
        // Has to come before the exporter is used, since it only catches warnings issued after it;
        // any text matches.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The module is expected in the same folder as the App library. Checking that it exists
        // first tells a missing module apart from one that was not loaded.
        const QString module = QFileInfo(QString::fromLocal8Bit(appLibraryPath())).absoluteDir().filePath(QStringLiteral("tessory_print.so"));
        QVERIFY(QFileInfo::exists(module));
        ChartExporter exporter(nullptr);
        exporter.printers();
        // RTLD_NOLOAD returns a handle only if the library is already in the process, so this
        // check cannot itself cause the load it is testing for.
        QVERIFY2(dlopen(QFile::encodeName(module).constData(), RTLD_NOW | RTLD_NOLOAD) != nullptr, "module not loaded");
        QProcess ldd;
        // ldd lists what the library file is linked against, directly or through other libraries,
        // so whatever the print module has just brought into this process does not count.
        ldd.start(QStringLiteral("ldd"), {QString::fromLocal8Bit(appLibraryPath())});
        QVERIFY(ldd.waitForFinished());
        QVERIFY(!ldd.readAllStandardOutput().contains("Widgets"));
    }

    void replacingAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.png"));
        // These bytes are not an image, so QImage can only read the file afterwards if the export
        // really replaced them.
        writeFile(path, "old");
        QString error;
        QVERIFY2(chartexport::writePng(qimenLike(), path, false, kFooter, &error), qPrintable(error));
        QVERIFY(!QImage(path).isNull());
    }
};

// Laying out and painting text needs a GUI application object, which QTEST_MAIN creates; the
// guiless variant would provide only the core one.
QTEST_MAIN(ChartExportTest)
#include "tst_chart_export.moc"
