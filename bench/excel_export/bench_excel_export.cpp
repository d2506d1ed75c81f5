// Export of 10,000 records (a third of each kind, realistic field sizes) to a workbook,
// against python3-openpyxl writing the same rows in write-only mode, in one run. The
// export runs in a child process of its own, so its peak resident memory (VmHWM) counts
// the records and the writer only.
#include "service/excel_export/excel_export.h"
#include "xlsx/xlsx_workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// The three loops in makeRecords split this total exactly, and the 10k in the reported figure
// names refers to it, so the two must change together.
constexpr int kRecords = 10'000;
const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");

// stdout is fully buffered when piped, so the flush hands each figure to a reading process as soon
// as it is known.
void report(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

// bounded() excludes its upper end, so the code points run from 0x4e00 to 0x9dff. All lie in the
// basic plane, which makes `length` both the number of characters and of UTF-16 units.
QString chinese(QRandomGenerator &rng, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QChar(char16_t(0x4e00 + rng.bounded(0x5000))));
    return text;
}

// One draw from 0 to 59 picks both characters, as in the sixty-step cycle: 13 gives stem 3 and
// branch 1, 丁丑. Two separate draws would also produce pairs that the cycle does not contain.
QString pair(QRandomGenerator &rng)
{
    const int i = int(rng.bounded(60));
    return QString(kStems[i % 10]) + kBranches[i % 12];
}

// Gives 0 to 3 tags of 2 to 4 characters each; the count is drawn once, before the first tag.
QStringList tags(QRandomGenerator &rng)
{
    QStringList list;
    for (int n = int(rng.bounded(4)); n > 0; --n)
        list.append(chinese(rng, 2 + int(rng.bounded(3))));
    return list;
}

// Years run from 1950 to 2024. Days stop at 28 so that the date exists in every month, and about
// three in four times fall on a full minute.
WallClock clock(QRandomGenerator &rng)
{
    return WallClock(1950 + int(rng.bounded(75)), 1 + int(rng.bounded(12)), 1 + int(rng.bounded(28)),
                     int(rng.bounded(24)), int(rng.bounded(60)), rng.bounded(4) ? 0 : int(rng.bounded(60)));
}

// The base is 2024-01-01 00:00 UTC in milliseconds, and the offset reaches about 729 days, to late
// December 2025. The span does not fit in 32 bits, hence the floating-point form of bounded().
QDateTime created(QRandomGenerator &rng)
{
    return QDateTime::fromMSecsSinceEpoch(1'704'067'200'000LL + qint64(rng.bounded(6.3e10)), Qt::UTC);
}

// One generator with a fixed seed feeds all three loops in turn. Adding, removing or moving a draw
// therefore changes every record after it, and with them the file size and timings being compared.
excelexport::ExportRecords makeRecords()
{
    QRandomGenerator rng(20261215);
    excelexport::ExportRecords records;
    records.liuyao.emplace();
    records.bazi.emplace();
    records.qimen.emplace();
    // 10,000 / 3 rounds down to 3333; the first loop takes the remainder, 10,000 - 6666 = 3334, so
    // the sum stays exact.
    const int third = kRecords / 3;
    for (int i = 0; i < kRecords - 2 * third; ++i) {
        LiuyaoFields f;
        // Every fifth record, starting with the first, carries a pair of cycle names as text in
        // place of a clock date, so both forms get exported.
        if (i % 5)
            f.date = clock(rng);
        else
            f.ganZhiDate = pair(rng) + u'-' + pair(rng);
        f.question = chinese(rng, 8 + int(rng.bounded(20)));
        f.zhuaGua = QStringLiteral("天风姤");
        if (i % 2)
            f.bianGua = QStringLiteral("天山遁");
        f.summary = chinese(rng, 80 + int(rng.bounded(120)));
        for (int l = 0; l < 6; ++l)
            f.yaoList.append(YaoType(rng.bounded(4)));
        f.tags = tags(rng);
        f.createdAt = created(rng);
        records.liuyao->append(Liuyao(std::move(f)));
    }
    for (int i = 0; i < third; ++i) {
        BaziFields f;
        f.id = i + 1;
        f.name = chinese(rng, 2 + int(rng.bounded(2)));
        f.gender = rng.bounded(2);
        f.date = clock(rng);
        f.isLunar = rng.bounded(5) == 0;
        f.isSolar = rng.bounded(3) == 0;
        f.region = QStringLiteral("广东省 广州市 天河区");
        f.longitude = 113.36;
        f.summary = chinese(rng, 80 + int(rng.bounded(120)));
        f.tags = tags(rng);
        f.createdAt = created(rng);
        // The four pairs are drawn independently and do not follow from f.date; they only give the
        // field a realistic length.
        f.siZhu = QStringList{pair(rng), pair(rng), pair(rng), pair(rng)}.join(u' ');
        records.bazi->append(Bazi(std::move(f)));
    }
    for (int i = 0; i < third; ++i) {
        QimenFields f;
        f.date = clock(rng);
        if (rng.bounded(4) == 0)
            f.randomDate = clock(rng);
        f.question = chinese(rng, 8 + int(rng.bounded(20)));
        f.summary = chinese(rng, 80 + int(rng.bounded(120)));
        f.tags = tags(rng);
        f.createdAt = created(rng);
        records.qimen->append(Qimen(std::move(f)));
    }
    return records;
}

// The kernel's line looks like "VmHWM:   51200 kB": the label is cut off, the first word is taken,
// and 51200 / 1024 gives 50 MB. Returns 0 if the file cannot be opened or has no such line.
double peakRssMb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Counts the CPU time of all threads of the process, so work handed to other threads would show
// here even where it shortens the wall time.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The child: make the records, export them, print "<ms> <cpu ms> <peak MB>".
int exportChild(const QString &out)
{
    // Built before the clocks start: making the records is not timed, though their memory does
    // count towards the peak.
    const excelexport::ExportRecords records = makeRecords();
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuMs();
    excelexport::writeWorkbook(out, records);
    std::printf("%f %f %f\n", timer.nsecsElapsed() / 1e6, cpuMs() - cpu, peakRssMb());
    return 0;
}

// The cells of our workbook, sheet by sheet, as JSON for openpyxl to write the same rows:
// texts as they are, numbers as numbers, dates as {"d": "YYYY-MM-DD"}.
QByteArray rowsJson(const QString &workbook)
{
    // QJsonObject keeps its keys sorted, so openpyxl may write the sheets in another order than
    // the workbook has; the rows within a sheet keep theirs.
    const auto book = xlsx::Workbook::open(workbook);
    QJsonObject sheets;
    for (const QString &name : book.sheetNames()) {
        QJsonArray rows;
        book.readSheet(name, [&](const xlsx::Row &row) {
            QJsonArray cells;
            for (const xlsx::Cell &cell : row.cells) {
                switch (cell.kind) {
                case xlsx::Cell::Kind::Text: cells.append(cell.text); break;
                case xlsx::Cell::Kind::Number: cells.append(cell.number); break;
                case xlsx::Cell::Kind::Date: cells.append(QJsonObject{{"d", cell.date.toString(Qt::ISODate)}}); break;
                // A null holds the place of any other cell, so the cells after it stay in their
                // columns.
                default: cells.append(QJsonValue()); break;
                }
            }
            rows.append(cells);
        });
        sheets.insert(name, rows);
    }
    return QJsonDocument(sheets).toJson(QJsonDocument::Compact);
}

// Importing openpyxl and parsing the JSON come before the clocks start; turning the dates back,
// filling the sheets and saving are timed. It prints wall and CPU milliseconds, separated by a
// space, in the order main reads them.
const char *kOpenpyxlWrite = R"PY(
import datetime, json, sys, time, openpyxl
sheets = json.load(open(sys.argv[1], encoding="utf-8"))
def value(v):
    if isinstance(v, dict):
        return datetime.date.fromisoformat(v["d"])
    return v
start = time.perf_counter()
cpu = time.process_time()
wb = openpyxl.Workbook(write_only=True)
for name, rows in sheets.items():
    ws = wb.create_sheet(name)
    for row in rows:
        ws.append([value(v) for v in row])
wb.save(sys.argv[2])
print((time.perf_counter() - start) * 1000.0, (time.process_time() - cpu) * 1000.0)
)PY";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The benchmark starts its own executable again with --child and the output path; this branch
    // must come before any of the parent's work.
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return exportChild(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.xlsx");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", ours});
    if (!child.waitForFinished(300'000) || child.exitCode() != 0) {
        std::fprintf(stderr, "export failed: %s\n", child.readAllStandardError().constData());
        return 1;
    }
    // The order is that of exportChild's printf. value() yields an empty array for a missing
    // field, which converts to 0 and is caught by the ratio guards below.
    const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
    const double ourMs = answer.value(0).toDouble();
    const double ourCpuMs = answer.value(1).toDouble();
    const double peakMb = answer.value(2).toDouble();

    QFile json(dir.filePath("rows.json"));
    // Reads back the finished workbook, so it has to follow the child's successful exit.
    if (!json.open(QIODevice::WriteOnly) || json.write(rowsJson(ours)) < 0)
        return 1;
    // Closing flushes the rows to disk before Python opens the file.
    json.close();
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(kOpenpyxlWrite), json.fileName(), dir.filePath("openpyxl.xlsx")});
    if (!python.waitForFinished(600'000) || python.exitCode() != 0) {
        std::fprintf(stderr, "openpyxl write failed: %s\n", python.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> times = python.readAllStandardOutput().trimmed().split(' ');
    const double openpyxlMs = times.value(0).toDouble();
    const double openpyxlCpuMs = times.value(1).toDouble();

    report("excel_export.export_10k_ms", ourMs, "ms");
    report("excel_export.openpyxl_write_only_10k_ms", openpyxlMs, "ms");
    report("excel_export.export_10k_cpu_ms", ourCpuMs, "ms");
    report("excel_export.openpyxl_write_only_10k_cpu_ms", openpyxlCpuMs, "ms");
    // Wall times swing with what else the machine runs; the CPU ratio much less.
    report("excel_export.openpyxl_over_ours", ourMs > 0 ? openpyxlMs / ourMs : 0, "x");
    // Above 1 means openpyxl needed more: 3000 ms against 500 ms gives 6. A zero divisor reports
    // 0.
    report("excel_export.openpyxl_over_ours_cpu", ourCpuMs > 0 ? openpyxlCpuMs / ourCpuMs : 0, "x");
    report("excel_export.export_peak_rss_mb", peakMb, "MB");
    report("excel_export.file_10k_kb", QFileInfo(ours).size() / 1024.0, "kB");
    return 0;
}
