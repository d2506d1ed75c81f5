// BENCH sync.*: the app's sync against the official JS SDK on one real PocketBase.
// Download: 10,000 records (10 pages of 1000) into an empty store, store writes included,
// against getFullList({batch: 1000}); median of five runs each, wall-clock and CPU time. Upload: 1,000 new local
// records against 1,000 SDK creates, one run each (each run adds records).
#include "sync_rig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <vector>
#include <cstdio>
#include <ctime>

using namespace cloudtest;

namespace {

constexpr int kDownload = 10000;
constexpr int kUpload = 1000;
constexpr int kRuns = 5;
const QString kPassword = QStringLiteral("password123");

QCoro::Task<void> seedLane(PbClient *client, int lane, int lanes, int count)
{
    for (int i = lane; i < count; i += lanes) {
        QJsonObject body = toCloud(qimenSample(QStringLiteral("记录%1").arg(i)));
        body.insert(QStringLiteral("author"), client->userId());
        body.insert(QStringLiteral("summary"), QStringLiteral("一段说明文字，长度与常见记录相近。").repeated(3));
        const PbResponse made = co_await client->createRecord(QStringLiteral("qimen"), body);
        if (!made.ok())
            qFatal("seeding failed: %s", qPrintable(made.describe()));
    }
}

// Six requests at a time, as many as Qt opens to one host.
void seed(PbClient *client, int count)
{
    std::vector<QCoro::Task<void>> lanes;
    for (int lane = 0; lane < 6; ++lane)
        lanes.push_back(seedLane(client, lane, 6, count));
    for (QCoro::Task<void> &lane : lanes)
        await(std::move(lane));
}

// Wall-clock and CPU milliseconds of one side's step. CPU time counts this side's own work
// (all its threads), not the server's, and moves less than wall time when other work
// loads the machine.
struct Took {
    qint64 wallMs = 0;
    qint64 cpuMs = 0;
};

qint64 processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

Took sdkSide(const QUrl &url, const QString &identity, const QString &mode, int count)
{
    QProcess node;
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.start(QStringLiteral("node"), {QStringLiteral(TESSORY_SDK_SIDE), QStringLiteral(TESSORY_SDK_MODULE),
                                        url.toString(), identity, kPassword, mode, QString::number(count)});
    if (!node.waitForFinished(600000) || node.exitCode() != 0)
        qFatal("the SDK side failed (run ./tessory.sh build to install backend/node_modules)");
    const QStringList printed = QString::fromUtf8(node.readAllStandardOutput()).split(QLatin1Char(' '));
    bool wallOk = false, cpuOk = false;
    const Took took{printed.value(0).trimmed().toLongLong(&wallOk), printed.value(1).trimmed().toLongLong(&cpuOk)};
    if (!wallOk || !cpuOk)
        qFatal("the SDK side printed no times");
    return took;
}

Took appDownload(const QUrl &url, const QString &identity, int run)
{
    Device device(url, QStringLiteral("tessory-bench-down-%1").arg(run));
    if (!await(device.auth->login(identity, kPassword)).success)
        qFatal("sign-in failed");
    SyncRig rig(device.client.get());
    rig.db(); // the store file exists before the clock starts, as it does in the app
    QElapsedTimer clock;
    clock.start();
    const qint64 cpuBefore = processCpuMs();
    rig.run(SyncDataType::Qimen);
    const Took took{clock.elapsed(), processCpuMs() - cpuBefore};
    if (rig.db().count<Qimen>() != kDownload)
        qFatal("the app downloaded %lld records", rig.db().count<Qimen>());
    return took;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void bench(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Keep any real keyring of the machine out of it: the sign-ins stay in memory.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QCoreApplication app(argc, argv);
    PbTestServer server;
    if (!server.start())
        qFatal("%s", qPrintable(server.error()));

    Device owner(server.url(), QStringLiteral("tessory-bench-owner"));
    if (const QString error = signUpAndLogin(owner, QStringLiteral("bencher")); !error.isEmpty())
        qFatal("%s", qPrintable(error));
    seed(owner.client.get(), kDownload);

    QList<qint64> appWall, appCpu, sdkWall, sdkCpu;
    for (int run = 0; run < kRuns; ++run) {
        const Took app = appDownload(server.url(), QStringLiteral("bencher"), run);
        const Took sdk = sdkSide(server.url(), QStringLiteral("bencher"), QStringLiteral("download"), kDownload);
        appWall.append(app.wallMs);
        appCpu.append(app.cpuMs);
        sdkWall.append(sdk.wallMs);
        sdkCpu.append(sdk.cpuMs);
    }
    const qint64 appDown = median(appWall);
    const qint64 sdkDown = median(sdkWall);
    bench("sync.download_10k_ms", double(appDown), "ms");
    bench("sync.sdk_download_10k_ms", double(sdkDown), "ms");
    bench("sync.download_ratio", double(appDown) / double(sdkDown), "x");
    bench("sync.download_10k_cpu_ms", double(median(appCpu)), "ms");
    bench("sync.sdk_download_10k_cpu_ms", double(median(sdkCpu)), "ms");

    Device uploader(server.url(), QStringLiteral("tessory-bench-up"));
    if (const QString error = signUpAndLogin(uploader, QStringLiteral("uploader")); !error.isEmpty())
        qFatal("%s", qPrintable(error));
    SyncRig rig(uploader.client.get());
    QList<Qimen> fresh;
    for (int i = 0; i < kUpload; ++i)
        fresh.append(qimenSample(QStringLiteral("上传%1").arg(i)));
    await(rig.db().write([&](WriteTxn &txn) -> QCoro::Task<void> {
        txn.putAll(fresh);
        co_return;
    }));
    QElapsedTimer clock;
    clock.start();
    const qint64 cpuBefore = processCpuMs();
    rig.run(SyncDataType::Qimen);
    const Took appUp{clock.elapsed(), processCpuMs() - cpuBefore};
    if (rig.db().count<Qimen>(Condition::isPresent(QStringLiteral("objectId"))) != kUpload)
        qFatal("the app did not upload every record");

    Device sdkUser(server.url(), QStringLiteral("tessory-bench-sdk"));
    if (const QString error = signUpAndLogin(sdkUser, QStringLiteral("sdkuser")); !error.isEmpty())
        qFatal("%s", qPrintable(error));
    const Took sdkUp = sdkSide(server.url(), QStringLiteral("sdkuser"), QStringLiteral("upload"), kUpload);
    bench("sync.upload_1k_ms", double(appUp.wallMs), "ms");
    bench("sync.sdk_upload_1k_ms", double(sdkUp.wallMs), "ms");
    bench("sync.upload_ratio", double(appUp.wallMs) / double(sdkUp.wallMs), "x");
    bench("sync.upload_1k_cpu_ms", double(appUp.cpuMs), "ms");
    bench("sync.sdk_upload_1k_cpu_ms", double(sdkUp.cpuMs), "ms");
    return 0;
}
