// store_writer_helper <path>: commits 10 records, then opens a write transaction of 50
// more that never ends (prints READY inside it) until the test kills the process.
#include "store/record_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <cstdio>

namespace {

Bazi record(int i)
{
    BaziFields f;
    f.name = QStringLiteral("写入中%1").arg(i);
    f.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL + i * 1000LL);
    return Bazi(std::move(f));
}

QCoro::Task<void> run(std::shared_ptr<RecordStore> store)
{
    co_await store->write([](WriteTxn &txn) -> QCoro::Task<void> {
        for (int i = 0; i < 10; ++i)
            txn.put(record(i));
        co_return;
    });
    co_await store->write([](WriteTxn &txn) -> QCoro::Task<void> {
        for (int i = 10; i < 60; ++i)
            txn.put(record(i));
        std::puts("READY");
        std::fflush(stdout);
        QTimer never;
        never.start(3'600'000);
        co_await never;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    run(RecordStore::open(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
