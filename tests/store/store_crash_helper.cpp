// Opens a store and writes until killed, so the test can check that a killed write
// leaves all of a transaction or none of it.
//   store_crash_helper <path> open    one committed transaction of 10 records, then a
//                                     big one that never commits (prints READY inside it)
//   store_crash_helper <path> loop    transactions of 100 records, back to back, forever
#include "store/record_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <cstdio>

namespace {

Bazi record(int i, int summaryChars)
{
    BaziFields f;
    f.name = QStringLiteral("崩溃测试%1").arg(i);
    f.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL + i * 1000LL);
    f.summary = QString(summaryChars, QChar(u'记'));
    f.tags = QStringList{QStringLiteral("崩溃")};
    return Bazi(std::move(f));
}

QCoro::Task<void> putMany(RecordStore &store, int from, int count, int summaryChars, bool hang)
{
    co_await store.write([=](WriteTxn &txn) -> QCoro::Task<void> {
        for (int i = 0; i < count; ++i)
            txn.put(record(from + i, summaryChars));
        if (hang) {
            std::puts("READY");
            std::fflush(stdout);
            QTimer never;
            never.start(3'600'000);
            co_await never;
        }
    });
}

QCoro::Task<void> run(std::shared_ptr<RecordStore> store, bool loop)
{
    if (!loop) {
        co_await putMany(*store, 0, 10, 20, false);
        // Far more than the page cache holds, so SQLite must spill uncommitted pages
        // into the file itself before the kill.
        co_await putMany(*store, 10, 20000, 1000, true);
        co_return;
    }
    std::puts("READY");
    std::fflush(stdout);
    for (int batch = 0;; ++batch)
        co_await putMany(*store, batch * 100, 100, 200, false);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    std::shared_ptr<RecordStore> store;
    try {
        store = RecordStore::open(QString::fromLocal8Bit(argv[1]));
    } catch (const StoreError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    run(store, qstrcmp(argv[2], "loop") == 0);
    return app.exec();
}
