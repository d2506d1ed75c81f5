// BENCH sync.*: the app's sync against the official JS SDK on one real PocketBase.
// Download: 10,000 records (10 pages of 1000) into an empty store, store writes included,
// against getFullList({batch: 1000}); median of three runs each. Upload: 1,000 new local
// records against 1,000 SDK creates, one run each (each run adds records).
#include "sync_rig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <vector>
#include <cstdio>

using namespace cloudtest;

namespace {

constexpr int kDownload = 10000;
constexpr int kUpload = 1000;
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

qint64 sdkMs(const QUrl &url, const QString &identity, const QString &mode, int count)
{
    QProcess node;
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.start(QStringLiteral("node"), {QStringLiteral(TESSORY_SDK_SIDE), QStringLiteral(TESSORY_SDK_MODULE),
                                        url.toString(), identity, kPassword, mode, QString::number(count)});
    if (!node.waitForFinished(600000) || node.exitCode() != 0)
        qFatal("the SDK side failed (run ./tessory.sh build to install backend/node_modules)");
    bool ok = false;
    const qint64 ms = QString::fromUtf8(node.readAllStandardOutput()).trimmed().toLongLong(&ok);
    if (!ok)
        qFatal("the SDK side printed no time");
    return ms;
}

qint64 appDownloadMs(const QUrl &url, const QString &identity, int run)
{
    Device device(url, QStringLiteral("tessory-bench-down-%1").arg(run));
    if (!await(device.auth->login(identity, kPassword)).success)
        qFatal("sign-in failed");
    SyncRig rig(device.client.get());
    rig.db(); // the store file exists before the clock starts, as it does in the app
    QElapsedTimer clock;
    clock.start();
    rig.run(SyncDataType::qimen);
    const qint64 ms = clock.elapsed();
    if (rig.db().count<Qimen>() != kDownload)
        qFatal("the app downloaded %lld records", rig.db().count<Qimen>());
    return ms;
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

    QList<qint64> app3, sdk3;
    for (int run = 0; run < 3; ++run) {
        app3.append(appDownloadMs(server.url(), QStringLiteral("bencher"), run));
        sdk3.append(sdkMs(server.url(), QStringLiteral("bencher"), QStringLiteral("download"), kDownload));
    }
    const qint64 appDown = median(app3);
    const qint64 sdkDown = median(sdk3);
    bench("sync.download_10k_ms", double(appDown), "ms");
    bench("sync.sdk_download_10k_ms", double(sdkDown), "ms");
    bench("sync.download_ratio", double(appDown) / double(sdkDown), "x");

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
    rig.run(SyncDataType::qimen);
    const qint64 appUp = clock.elapsed();
    if (rig.db().count<Qimen>(Condition::isPresent(QStringLiteral("objectId"))) != kUpload)
        qFatal("the app did not upload every record");

    Device sdkUser(server.url(), QStringLiteral("tessory-bench-sdk"));
    if (const QString error = signUpAndLogin(sdkUser, QStringLiteral("sdkuser")); !error.isEmpty())
        qFatal("%s", qPrintable(error));
    const qint64 sdkUp = sdkMs(server.url(), QStringLiteral("sdkuser"), QStringLiteral("upload"), kUpload);
    bench("sync.upload_1k_ms", double(appUp), "ms");
    bench("sync.sdk_upload_1k_ms", double(sdkUp), "ms");
    bench("sync.upload_ratio", double(appUp) / double(sdkUp), "x");
    return 0;
}
