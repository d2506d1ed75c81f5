// Import of a 10,000-row workbook (parse and store) against python3-openpyxl merely
// reading the same file (read-only mode, values only), in one run; and our peak memory.
#include "store/record_store.h"
#include "store/record_tables.h"
#include "store/wait_task.h"
#include "service/excel_import/excel_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace {

// Data rows over all three sheets, header rows not counted. The split in writeWorkbook must add up
// to exactly this, because main fails the run when the store holds any other number.
constexpr int kRows = 10'000;

// Each line is flushed at once, so figures already measured are out even if a later step crashes.
void report(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

// A third each of LiuYao, BaZi and QiMen rows, with the cell kinds people type: date
// cells, pillar texts, time texts, hexagram names, numbers and place names, tags.
void writeWorkbook(const QString &path)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy/m/d");
    lxw_worksheet *hs1 = workbook_add_worksheet(book, "hs1");
    lxw_worksheet *hs2 = workbook_add_worksheet(book, "hs2");
    lxw_worksheet *hs3 = workbook_add_worksheet(book, "hs3");
    // One header row serves all three sheets, although hs1 and hs3 hold other things in some of
    // these columns.
    const char *header[] = {"序号", "姓名", "性别", "出生日期", "出生时间", "经度或出生地", "备注", "标签"};
    for (int c = 0; c < 8; ++c) {
        worksheet_write_string(hs1, 0, c, header[c], nullptr);
        worksheet_write_string(hs2, 0, c, header[c], nullptr);
        // hs3 has only six columns, so headers 5, 6 and 7 all go to column 5. Each write replaces
        // the one before, and the cell ends up as the tag header.
        worksheet_write_string(hs3, 0, c < 6 ? c : 5, header[c], nullptr);
    }
    const char *places[] = {"北京市", "上海市", "广州市", "成都市"};
    const char *guas[] = {"乾", "姤", "遁", "否", "观", "剥", "晋", "大有"};
    const int third = kRows / 3;
    // hs1 takes what the integer division leaves over: with 10,000 rows a third is 3333, so hs1
    // gets 10,000 - 6666 = 3334 rows.
    for (int i = 1; i <= kRows - 2 * third; ++i) {
        worksheet_write_number(hs1, i, 0, i, nullptr);
        // Every fifth row carries pillar text instead of a date cell. The day stays within 1 to
        // 28, so it exists in every month.
        if (i % 5) {
            lxw_datetime cast = {2020 + i % 5, 1 + i % 12, 1 + i % 28, 0, 0, 0};
            worksheet_write_datetime(hs1, i, 1, &cast, date);
        } else {
            worksheet_write_string(hs1, i, 1, "丙寅甲子", nullptr);
        }
        worksheet_write_string(hs1, i, 2, "9:05", nullptr);
        worksheet_write_string(hs1, i, 3, guas[i % 8], nullptr);
        // Even rows leave this cell out altogether, so the reader also meets rows with a gap in
        // them.
        if (i % 2)
            worksheet_write_string(hs1, i, 4, guas[(i + 3) % 8], nullptr);
        worksheet_write_string(hs1, i, 5, QStringLiteral("问题%1：今年换工作是否顺利").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_string(hs1, i, 6, "备注", nullptr);
        worksheet_write_string(hs1, i, 7, "事业，工作", nullptr);
    }
    for (int i = 1; i <= third; ++i) {
        worksheet_write_number(hs2, i, 0, i, nullptr);
        worksheet_write_string(hs2, i, 1, QStringLiteral("测试%1").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_string(hs2, i, 2, i % 2 ? "男" : "女", nullptr);
        lxw_datetime born = {1950 + i % 60, 1 + i % 12, 1 + i % 28, 0, 0, 0};
        worksheet_write_datetime(hs2, i, 3, &born, date);
        // Hours and minutes are not zero-padded: row 61 gives "13:1".
        worksheet_write_string(hs2, i, 4, QStringLiteral("%1:%2").arg(i % 24).arg(i % 60).toUtf8().constData(), nullptr);
        // Two rows in three hold a number from 101 to 129; every third row holds a place name
        // instead.
        if (i % 3)
            worksheet_write_number(hs2, i, 5, 100 + (i % 30), nullptr);
        else
            worksheet_write_string(hs2, i, 5, places[i % 4], nullptr);
        worksheet_write_string(hs2, i, 6, "性格开朗，事业心强，适合从事管理工作。", nullptr);
        worksheet_write_string(hs2, i, 7, "朋友，同事", nullptr);

        worksheet_write_number(hs3, i, 0, i, nullptr);
        lxw_datetime cast = {2020 + i % 5, 1 + i % 12, 1 + i % 28, 0, 0, 0};
        worksheet_write_datetime(hs3, i, 1, &cast, date);
        worksheet_write_string(hs3, i, 2, "9:05", nullptr);
        worksheet_write_string(hs3, i, 3, QStringLiteral("问题%1：项目能否按期完成").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_string(hs3, i, 4, "备注", nullptr);
        worksheet_write_string(hs3, i, 5, "工作", nullptr);
    }
    // Cells are held in memory until here: closing writes the file and frees the book with its
    // sheets and formats.
    workbook_close(book);
}

// CPU time of the whole process, summed over its threads, so a difference of two readings can
// exceed the wall time when work runs in parallel.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The kernel's high-water mark of resident memory since the process started, so it never falls and
// includes writing the workbook. The value is in kB: "VmHWM: 204800 kB" gives 200. Returns 0 where
// the file or the line is absent.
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

// SQLite's bare cost for the rows the import stored: the same cells (copied out of our store
// beforehand), the same schema and indexes, the same durability, one transaction, no code
// of ours in between. What the import's store step costs beyond this is our own overhead.
struct Floor {
    double ms = 0;
    double cpuMs = 0;
};

Floor sqliteFloor(const QString &storePath, const QString &floorPath)
{
    sqlite3 *source = nullptr;
    sqlite3_open_v2(storePath.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    struct Table {
        QByteArray insert;
        int width = 0;
        // All rows end to end, `width` entries each, so column c of row r is at r * width + c. The
        // values are owned here and freed at the end of sqliteFloor.
        std::vector<sqlite3_value *> cells;
    };
    std::vector<Table> tables;
    for (const char *name : {"Liuyao", "Bazi", "Qimen"}) {
        Table table;
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(source, QByteArray("SELECT * FROM ").append(name).constData(), -1, &select, nullptr);
        table.width = sqlite3_column_count(select);
        table.insert = QByteArray("INSERT OR REPLACE INTO ").append(name).append(" VALUES(?");
        for (int c = 1; c < table.width; ++c)
            table.insert.append(", ?");
        table.insert.append(')');
        while (sqlite3_step(select) == SQLITE_ROW) {
            // The id is left for SQLite to choose, as the import's inserts do.
            table.cells.push_back(nullptr);
            // A column value is valid only until the statement moves on, so each is duplicated;
            // the copies also outlive the source connection.
            for (int c = 1; c < table.width; ++c)
                table.cells.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
        }
        sqlite3_finalize(select);
        tables.push_back(std::move(table));
    }
    sqlite3_close(source);

    sqlite3 *db = nullptr;
    sqlite3_open_v2(floorPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, currentSchemaSql().toUtf8().constData(), nullptr, nullptr, nullptr);
    // Set before the transaction begins, since SQLite does not let the journal mode change inside
    // one. A negative cache size counts KiB, here 16 MiB.
    for (const char *pragma : {"PRAGMA journal_mode = PERSIST", "PRAGMA synchronous = FULL", "PRAGMA cache_size = -16384"})
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);

    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const Table &table : tables) {
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, table.insert.constData(), -1, &insert, nullptr);
        // Steps one whole row at a time. Parameters are numbered from 1 and cells from 0, hence c
        // + 1 in the bind.
        for (std::size_t at = 0; at < table.cells.size(); at += std::size_t(table.width)) {
            sqlite3_bind_null(insert, 1);
            for (int c = 1; c < table.width; ++c)
                sqlite3_bind_value(insert, c + 1, table.cells[at + std::size_t(c)]);
            sqlite3_step(insert);
            // A stepped statement must be reset before its parameters can be bound again for the
            // next row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Read straight after COMMIT, so closing the database and freeing the copies are not counted.
    const Floor floor{timer.nsecsElapsed() / 1e6, cpuMs() - cpuStart};
    sqlite3_close(db);
    // The null entries standing for ids are passed too; freeing a null value does nothing.
    for (const Table &table : tables)
        for (sqlite3_value *cell : table.cells)
            sqlite3_value_free(cell);
    return floor;
}

// The script takes its own times after its imports, so interpreter start-up and module loading are
// not counted against openpyxl. It prints row count, wall ms and CPU ms on one line.
const char *kOpenpyxlRead = R"PY(
import sys, time, openpyxl
start = time.perf_counter()
cpu = time.process_time()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
n = 0
for ws in wb.worksheets:
    for row in ws.iter_rows(values_only=True):
        n += 1
wb.close()
print(n, (time.perf_counter() - start) * 1000.0, (time.process_time() - cpu) * 1000.0)
)PY";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString workbook = dir.filePath("import10k.xlsx");
    writeWorkbook(workbook);

    QElapsedTimer timer;
    timer.start();
    {
        // A separate pass that only reads the cells; the scope releases this workbook before the
        // import is timed.
        const double readCpu = cpuMs();
        const auto raw = xlsx::Workbook::open(workbook);
        qint64 cells = 0;
        for (const QString &sheet : raw.sheetNames())
            raw.readSheet(sheet, [&](const xlsx::Row &row) { cells += row.cells.size(); });
        report("xlsx.read_only_10k_ms", timer.nsecsElapsed() / 1e6, "ms");
        report("xlsx.read_only_10k_cpu_ms", cpuMs() - readCpu, "ms");
    }
    timer.restart();
    const double cpuStart = cpuMs();
    // Opened afresh, so the parse figure includes opening the file.
    const auto book = xlsx::Workbook::open(workbook);
    // A fixed moment keeps the import's input the same on every run.
    const auto import = excelimport::importWorkbook(book, QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    const double parseMs = timer.nsecsElapsed() / 1e6;
    const double parseCpuMs = cpuMs() - cpuStart;
    auto store = RecordStore::open(dir.filePath("default.vesk"));
    // Opening the store falls between the two phases: it counts in the total but in neither the
    // parse nor the store figure, so those two add up to less than the total.
    const double storeStart = timer.nsecsElapsed() / 1e6;
    const double storeCpuStart = cpuMs();
    taskwait::waitFor(excelimport::storeWorkbookImport(*store, import));
    const double ourMs = timer.nsecsElapsed() / 1e6;
    const double ourCpuMs = cpuMs() - cpuStart;
    const double storeMs = ourMs - storeStart;
    const double storeCpuMs = cpuMs() - storeCpuStart;
    const qint64 stored = store->count<Liuyao>() + store->count<Bazi>() + store->count<Qimen>();
    // Checked before any import figure is reported, so an incomplete import yields no timings.
    if (stored != kRows) {
        std::fprintf(stderr, "stored %lld records, expected %d\n", stored, kRows);
        return 1;
    }
    report("xlsx.import_10k_parse_ms", parseMs, "ms");
    report("xlsx.import_10k_parse_cpu_ms", parseCpuMs, "ms");
    report("xlsx.import_10k_parse_and_store_ms", ourMs, "ms");
    report("xlsx.import_10k_parse_and_store_cpu_ms", ourCpuMs, "ms");
    report("xlsx.import_10k_store_ms", storeMs, "ms");
    report("xlsx.import_10k_store_cpu_ms", storeCpuMs, "ms");
    // Must come before sqliteFloor, whose in-memory copy of all rows could raise the peak.
    report("xlsx.import_peak_rss_mb", peakRssMb(), "MB");
    const Floor floor = sqliteFloor(dir.filePath("default.vesk"), dir.filePath("floor.sqlite"));
    report("xlsx.sqlite_floor_10k_ms", floor.ms, "ms");
    report("xlsx.sqlite_floor_10k_cpu_ms", floor.cpuMs, "ms");

    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(kOpenpyxlRead), workbook});
    // Waits up to five minutes. A Python that cannot start also lands here, as does a missing
    // openpyxl, which makes the script exit with an error.
    if (!python.waitForFinished(300'000) || python.exitCode() != 0) {
        std::fprintf(stderr, "openpyxl read failed: %s\n", python.readAllStandardError().constData());
        return 1;
    }
    // Field 0 is the row count, 1 the wall time and 2 the CPU time. value() gives an empty array
    // for a missing field, which converts to 0.
    const QList<QByteArray> answer = python.readAllStandardOutput().trimmed().split(' ');
    const double openpyxlMs = answer.value(1).toDouble();
    const double openpyxlCpuMs = answer.value(2).toDouble();
    report("xlsx.openpyxl_read_10k_ms", openpyxlMs, "ms");
    report("xlsx.openpyxl_read_10k_cpu_ms", openpyxlCpuMs, "ms");
    // Wall time is what the user waits for; CPU time is steadier on a shared machine.
    report("xlsx.speedup_vs_openpyxl", openpyxlMs / ourMs, "x");
    // Above 1 means our parse and store together took less than openpyxl's reading alone: 3000 ms
    // against 1000 ms gives 3.00.
    report("xlsx.speedup_vs_openpyxl_cpu", openpyxlCpuMs / ourCpuMs, "x");
    return 0;
}
