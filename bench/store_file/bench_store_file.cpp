// A store of 100,000 records (realistic field sizes): whole-file backup through SQLite's
// online backup API, and the restore's check of the chosen file (copy, header, quick
// check of every page, open).
#include "store/record_store.h"
#include "store/store_file_exchange.h"
#include "store/wait_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRecords = 100'000;

QString chinese(QRandomGenerator &rng, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QChar(char16_t(0x4e00 + rng.bounded(0x5000))));
    return text;
}

// Generates and stores all records inside a single write transaction. `store` is held by reference
// across the suspension, so it must outlive the task; main ensures that by waiting for it.
QCoro::Task<void> fill(RecordStore &store)
{
    co_await store.write([](WriteTxn &txn) -> QCoro::Task<void> {
        QRandomGenerator rng(14);
        QList<Bazi> batch;
        for (int i = 0; i < kRecords; ++i) {
            BaziFields f;
            f.name = chinese(rng, 3);
            // Adds 0 to 24,999 days, giving births from 1950 to mid-2018. Working through QDate
            // keeps every result a real calendar day.
            const QDate born = QDate(1950, 1, 1).addDays(rng.bounded(25000));
            f.date = WallClock(born.year(), born.month(), born.day(), int(rng.bounded(24)));
            f.region = QStringLiteral("广东省 广州市 天河区");
            f.longitude = 113.36;
            f.summary = chinese(rng, 80 + int(rng.bounded(120)));
            f.tags = QStringList{chinese(rng, 2)};
            f.createdAt = QDateTime(QDate(2024, 1, 1).addDays(rng.bounded(700)), QTime(12, 0));
            f.siZhu = QStringLiteral("甲子 丙寅 戊辰 庚申");
            batch.append(Bazi(std::move(f)));
        }
        txn.putAll(batch);
        co_return;
    });
}

void report(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString docs = dir.filePath("docs");
    QDir().mkpath(docs);
    const QString storePath = QDir(docs).filePath("default.vesk");
    {
        // The inner scope lets go of the store before its file is measured and backed up.
        auto store = RecordStore::open(storePath);
        taskwait::waitFor(fill(*store));
    }
    report("store_file.size_mb", QFileInfo(storePath).size() / 1048576.0, "MB");

    const QString backup = dir.filePath("backup.vesk");
    QElapsedTimer timer;
    timer.start();
    backupStoreFile(storePath, backup);
    report("store_file.backup_100k_ms", timer.nsecsElapsed() / 1e6, "ms");

    timer.restart();
    // Works on the backup just written, so the order of the steps matters. The returned name has
    // no extension; the next step adds ".vesk" to find the imported file in `docs`.
    const QString name = importStoreFile(backup, docs, 1'734'000'000'000);
    report("store_file.restore_check_100k_ms", timer.nsecsElapsed() / 1e6, "ms");

    timer.restart();
    // Repeats only the page check, on the imported copy, to show how much of the restore time
    // above it accounts for.
    quickCheckStoreFile(QDir(docs).filePath(name + ".vesk"));
    report("store_file.quick_check_alone_100k_ms", timer.nsecsElapsed() / 1e6, "ms");
    return 0;
}
