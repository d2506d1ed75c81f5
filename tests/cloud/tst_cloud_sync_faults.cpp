// Sync runs that meet a bad server: answers PocketBase never gives (from a scripted
// loopback server), one that never answers, and a real PocketBase stopped part-way.
// Every time the local store is left intact, the flags are reset, and the next run on a
// working server completes. A change or a new record saved while the server is away is
// counted and goes out by itself once the server is back, but never while signed out.
#include "model/cloud_pending.h"
#include "scripted_http_server.h"
#include "service/backend/pb_realtime.h"
#include "sync_rig.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrlQuery>
#include <QtTest>

using namespace cloudtest;

namespace {

QString liveToken()
{
    const auto encode = [](const QByteArray &raw) {
        return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const qint64 exp = QDateTime::currentSecsSinceEpoch() + 3600;
    return encode(R"({"alg":"HS256","typ":"JWT"})") + u'.'
        + encode(QByteArray(R"({"id":"u1","exp":)") + QByteArray::number(exp) + "}") + QStringLiteral(".c2ln");
}

const QByteArray kUser = R"({"id":"u1","collectionId":"_pb_users_auth_","username":"u"})";

QByteArray record(const QString &id)
{
    return QStringLiteral(R"({"id":"%1","author":"u1","created":"2024-05-01 04:30:00.000Z",)"
                          R"("updated":"2024-05-01 04:30:00.000Z","date":"2024-05-01 04:30:00.000Z",)"
                          R"("randomDate":"","question":"q","summary":"","tags":""})")
        .arg(id)
        .toUtf8();
}

QByteArray page(int count, const QString &prefix = QStringLiteral("r"))
{
    QByteArrayList items;
    for (int i = 0; i < count; ++i)
        items << record(prefix + QString::number(i));
    return "{\"items\":[" + items.join(',') + "],\"page\":1,\"perPage\":1000}";
}

// A record that has its backend copy already, last changed there at the start of 2024.
Qimen syncedRecord()
{
    QimenFields kept = qimenSample(QStringLiteral("已同步")).fields();
    kept.objectId = QStringLiteral("keep00000000001");
    kept.updatedAt = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    return Qimen(kept);
}

// The local state a failed run must leave alone: every record, field by field.
QList<Qimen> snapshot(SyncRig &rig)
{
    return rig.all<Qimen>();
}

} // namespace

// A server with one user signed in, and a record of theirs with its backend copy that is
// then saved again while the server is stopped: its change is marked pending.
struct AwayServer {
    PbTestServer pb;
    std::unique_ptr<Device> device;
    std::unique_ptr<SyncRig> rig;
    qint64 id = 0;
    QString objectId;

    // `firstRetryMs`: the back-off's first pause; `realtime`: the sync listens to the stream.
    QString setUp(const QString &user, int firstRetryMs, bool realtime)
    {
        if (!pb.start())
            return pb.error();
        device = std::make_unique<Device>(pb.url(), QStringLiteral("tessory-away-") + user);
        if (const QString failed = signUpAndLogin(*device, user); !failed.isEmpty())
            return failed;
        rig = std::make_unique<SyncRig>(device->client.get());
        rig->sync->setFirstRetryMs(firstRetryMs);
        rig->sync->followSignIns(device->client.get());
        if (realtime) {
            QSignalSpy subscribed(device->client->realtime(), &PbRealtime::subscribed);
            rig->sync->subscribeDataChange(SyncDataType::Qimen);
            if (!subscribed.wait(15000))
                return QStringLiteral("no realtime subscription");
        }
        id = rig->put(qimenSample(QStringLiteral("离线修改")));
        await(rig->writes->push(*rig->find<Qimen>(id)));
        objectId = rig->find<Qimen>(id)->objectId().value_or(QString());
        if (objectId.isEmpty())
            return QStringLiteral("no backend copy");
        if (rig->state.pendingCount() != 0)
            return QStringLiteral("pending before the server stopped");

        pb.stop();
        QimenFields changed = rig->find<Qimen>(id)->fields();
        changed.summary = QStringLiteral("服务器停止时写下");
        rig->put(Qimen(changed));
        await(rig->writes->push(*rig->find<Qimen>(id)));
        return {};
    }

    QString backendSummary()
    {
        for (const QJsonObject &item : backendItems(device->client.get(), QStringLiteral("qimen")))
            if (item.value(QLatin1String("id")).toString() == objectId)
                return item.value(QLatin1String("summary")).toString();
        return QStringLiteral("(missing)");
    }
};

class TestCloudSyncFaults : public QObject {
    Q_OBJECT

    std::optional<LogCapture> m_log;

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
        m_log.emplace();
    }

    void answersTheServerNeverSends_data()
    {
        QTest::addColumn<QByteArray>("listAnswer");
        QTest::newRow("garbage") << ScriptedHttpServer::ok("<html>502 bad gateway</html>");
        QTest::newRow("truncated JSON") << ScriptedHttpServer::ok(page(2).left(120));
        QTest::newRow("no list of items") << ScriptedHttpServer::ok(R"({"page":1,"perPage":1000})");
        QTest::newRow("items not a list") << ScriptedHttpServer::ok(R"({"items":{"id":"r0"}})");
        QTest::newRow("an item that is no record") << ScriptedHttpServer::ok(R"({"items":[1,2]})");
        QTest::newRow("a record without times") << ScriptedHttpServer::ok(R"({"items":[{"id":"r0","question":"q"}]})");
        QTest::newRow("a page larger than asked") << ScriptedHttpServer::ok(page(1001));
        QTest::newRow("the same full page for ever") << ScriptedHttpServer::ok(page(1000));
        QTest::newRow("server error") << ScriptedHttpServer::status(500, R"({"data":{},"message":"x","status":500})");
        QTest::newRow("empty 200") << ScriptedHttpServer::ok("");
    }
    void answersTheServerNeverSends()
    {
        QFETCH(QByteArray, listAnswer);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setScript([&](const QString &method, const QString &target) -> QByteArray {
            if (method == QLatin1String("GET") && target.startsWith(QLatin1String("/api/collections/users/records/u1")))
                return ScriptedHttpServer::ok(kUser);
            if (method == QLatin1String("GET") && target.startsWith(QLatin1String("/api/collections/qimen/records")))
                return listAnswer;
            return ScriptedHttpServer::status(404, R"({"data":{},"message":"no","status":404})");
        });
        PbClient client(server.url(), nullptr);
        client.saveAuth({liveToken(), QJsonDocument::fromJson(kUser).object()});
        SyncRig rig(&client);
        rig.put(syncedRecord());
        rig.put(qimenSample(QStringLiteral("未上传")));
        const QList<Qimen> before = snapshot(rig);

        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.failed(SyncDataType::Qimen));
        QCOMPARE(snapshot(rig), before);
        QVERIFY(rig.idle());
        // Nothing was uploaded on the strength of a list that could not be read.
        for (const QString &request : server.requests())
            QVERIFY2(!request.startsWith(QLatin1String("POST")), qPrintable(request));

        // The next run against a sane answer completes.
        server.setScript([&](const QString &method, const QString &target) -> QByteArray {
            if (target.startsWith(QLatin1String("/api/collections/users/records/u1")))
                return ScriptedHttpServer::ok(kUser);
            if (method == QLatin1String("GET"))
                return ScriptedHttpServer::ok(page(1, QStringLiteral("keep0000000000")));
            return ScriptedHttpServer::ok(record(QStringLiteral("new000000000001")));
        });
        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.ranWell(SyncDataType::Qimen));
        QCOMPARE(rig.all<Qimen>().size(), 2);
        QVERIFY(rig.idle());
    }

    // Pages are asked for ahead of the one being read; one bad page late in the run still
    // leaves the store as it was, whatever has been read (or is on its way) around it.
    void badPageAmongPagesAskedAhead_data()
    {
        QTest::addColumn<QByteArray>("pageSeven");
        QTest::newRow("garbage") << ScriptedHttpServer::ok("<html>502 bad gateway</html>");
        QTest::newRow("server error") << ScriptedHttpServer::status(500, R"({"data":{},"message":"x","status":500})");
        QTest::newRow("a record without its times") << ScriptedHttpServer::ok(
            page(3, QStringLiteral("p7-")).replace("\"updated\":\"2024-05-01 04:30:00.000Z\"", "\"updated\":\"soon\""));
        QTest::newRow("a record of page 2 again") << ScriptedHttpServer::ok(page(3, QStringLiteral("p2-")));
    }
    void badPageAmongPagesAskedAhead()
    {
        QFETCH(QByteArray, pageSeven);
        constexpr int kPages = 10, kPerPage = 3;
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        bool sane = false;
        server.setScript([&](const QString &method, const QString &target) -> QByteArray {
            if (target.startsWith(QLatin1String("/api/collections/users/records/u1")))
                return ScriptedHttpServer::ok(kUser);
            if (method != QLatin1String("GET"))
                return ScriptedHttpServer::status(404, R"({"data":{},"message":"no","status":404})");
            const int number = QUrlQuery(QUrl(target)).queryItemValue(QStringLiteral("page")).toInt();
            if (number == 7 && !sane)
                return pageSeven;
            return ScriptedHttpServer::ok(number <= kPages ? page(kPerPage, QStringLiteral("p%1-").arg(number)) : page(0));
        });
        PbClient client(server.url(), nullptr);
        client.saveAuth({liveToken(), QJsonDocument::fromJson(kUser).object()});
        SyncRig rig(&client);
        rig.sync->setPageSize(kPerPage);
        rig.put(syncedRecord());
        const QList<Qimen> before = snapshot(rig);

        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.failed(SyncDataType::Qimen));
        QCOMPARE(snapshot(rig), before);
        QVERIFY(rig.idle());
        // Page 8 was asked for before page 7 was read (the request may still be on its way).
        QTRY_COMPARE(server.requests().filter(QStringLiteral("page=8&")).size(), 1);

        sane = true;
        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.ranWell(SyncDataType::Qimen));
        const QList<Qimen> after = rig.all<Qimen>();
        QCOMPARE(after.size(), kPages * kPerPage); // the record no longer listed is gone
        QSet<QString> ids;
        for (const Qimen &q : after)
            ids.insert(*q.objectId());
        QCOMPARE(ids.size(), kPages * kPerPage);
        QVERIFY(ids.contains(QStringLiteral("p7-2")) && ids.contains(QStringLiteral("p10-0")));
    }

    // Creates go out a few at a time and their ids are stored in batches: a refused create
    // stops new ones, while the copies already made (also those answered after the
    // failure) are stored, so none is sent twice.
    void refusedCreatePartWay()
    {
        constexpr int kRecords = 20, kRefused = 7;
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        int creates = 0;
        bool refuse = true;
        QByteArrayList made; // what the backend lists
        server.setScript([&](const QString &method, const QString &target) -> QByteArray {
            if (target.startsWith(QLatin1String("/api/collections/users/records/u1")))
                return ScriptedHttpServer::ok(kUser);
            if (method == QLatin1String("GET"))
                return ScriptedHttpServer::ok("{\"items\":[" + made.join(',') + "]}");
            ++creates;
            if (refuse && creates == kRefused)
                return ScriptedHttpServer::status(500, R"({"data":{},"message":"x","status":500})");
            made << record(QStringLiteral("made%1").arg(creates));
            return ScriptedHttpServer::ok(made.last());
        });
        PbClient client(server.url(), nullptr);
        client.saveAuth({liveToken(), QJsonDocument::fromJson(kUser).object()});
        SyncRig rig(&client);
        for (int i = 0; i < kRecords; ++i)
            rig.put(qimenSample(QStringLiteral("上传%1").arg(i)));

        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.failed(SyncDataType::Qimen));
        QVERIFY(rig.idle());
        const int sent = creates;
        QVERIFY2(sent > kRefused && sent < kRecords, qPrintable(QString::number(sent))); // a few were in flight
        QCOMPARE(rig.db().count<Qimen>(Condition::isPresent(QStringLiteral("objectId"))), sent - 1);

        refuse = false;
        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.idle());
        QCOMPARE(creates, kRecords + 1); // the refused one once more, every other one once
        QSet<QString> objectIds;
        for (const Qimen &q : rig.all<Qimen>())
            objectIds.insert(q.objectId().value_or(QString()));
        QCOMPARE(objectIds.size(), kRecords);
        QVERIFY(!objectIds.contains(QString()));
    }

    // Records a server took before it checked moments and line lists (or another writer's)
    // that this app cannot read: each is left where it is — not stored, not deleted here
    // nor on the server, a local copy kept as it was — and listed with its reason, while
    // the rest of its kind and the kinds after it sync. The server, once its migrations
    // have run, refuses such values and keeps the records it had.
    void recordsTheAppCannotReadAreLeftAlone()
    {
        PbTestServer pb;
        pb.setMigrationsUpTo(QStringLiteral("1765700000_accounts_and_records.js"));
        QVERIFY2(pb.start(), qPrintable(pb.error()));
        Device device(pb.url(), QStringLiteral("tessory-unreadable"));
        QCOMPARE(signUpAndLogin(device, QStringLiteral("skipper")), QString());
        PbClient *client = device.client.get();
        SyncRig rig(client);
        const auto create = [&](const QString &collection, QJsonObject body) {
            body.insert(QStringLiteral("author"), client->userId());
            return await(client->createRecord(collection, body));
        };
        const auto idOf = [](const PbResponse &made) { return made.body.value(QLatin1String("id")).toString(); };

        // Readable records of each kind; one of them this device holds already.
        LiuyaoFields lines;
        lines.question = QStringLiteral("六爻好的");
        lines.zhuaGua = QStringLiteral("乾为天");
        lines.yaoList = QList<YaoType>(6, YaoType::shaoyang);
        lines.date = WallClock(2024, 5, 1, 9, 0);
        QVERIFY(!createOnBackend(client, Liuyao(lines)).isEmpty());
        BaziFields person;
        person.name = QStringLiteral("八字好的");
        person.date = WallClock(1990, 6, 15, 8, 0);
        QVERIFY(!createOnBackend(client, Bazi(person)).isEmpty());
        QVERIFY(!createOnBackend(client, qimenSample(QStringLiteral("奇门好的"))).isEmpty());
        const QString held = createOnBackend(client, qimenSample(QStringLiteral("本机已有")));
        rig.run();
        QVERIFY(rig.ranWell());
        const QList<Qimen> heldBefore = rig.all<Qimen>();
        QCOMPARE(heldBefore.size(), 2);

        // What the server took before it checked values.
        struct Bad {
            const char *collection;
            QJsonObject body;
            QString title;
            QString reason;
        };
        const QList<Bad> bad{
            {"liuyao", {{QStringLiteral("question"), QStringLiteral("两条爻")}, {QStringLiteral("yaoList"), QStringLiteral("laoyang,shaoyin")}},
             QStringLiteral("两条爻"), QStringLiteral("六爻应为六条，这里有 2 条")},
            {"liuyao", {{QStringLiteral("question"), QStringLiteral("怪爻")}, {QStringLiteral("yaoList"), QStringLiteral("laoyang,dragon,shaoyang,laoyin,shaoyin,shaoyang")}},
             QStringLiteral("怪爻"), QStringLiteral("六爻含无法识别的爻“dragon”")},
            {"bazi", {{QStringLiteral("name"), QStringLiteral("远年")}, {QStringLiteral("date"), QStringLiteral("2300-01-01 00:00:00.000Z")}},
             QStringLiteral("远年"), QStringLiteral("日期不在 0001 至 2200 年之间（2300-01-01 00:00:00.000Z）")},
            {"qimen", {{QStringLiteral("question"), QStringLiteral("公元前")}, {QStringLiteral("randomDate"), QStringLiteral("0000-06-01 00:00:00.000Z")}},
             QStringLiteral("公元前"), QStringLiteral("随机日期不在 0001 至 2200 年之间（0000-06-01 00:00:00.000Z）")},
        };
        QStringList badIds;
        for (const Bad &each : bad) {
            const PbResponse made = create(QString::fromLatin1(each.collection), each.body);
            QVERIFY2(made.ok(), qPrintable(made.describe()));
            badIds << idOf(made);
        }
        // Another writer moves the held record out of the calendar's range.
        const PbResponse moved = await(client->updateRecord(
            QStringLiteral("qimen"), held, {{QStringLiteral("date"), QStringLiteral("2201-06-01 00:00:00.000Z")}}));
        QVERIFY2(moved.ok(), qPrintable(moved.describe()));

        // The server now checks values; what it holds stays.
        pb.setMigrationsUpTo({});
        QVERIFY2(pb.restart(), qPrintable(pb.error()));
        QCOMPARE(pb.url(), client->baseUrl());

        rig.run();
        QVERIFY2(rig.ranWell(), qPrintable(rig.state.lastFailure()));
        QVERIFY(rig.idle());
        QCOMPARE(rig.all<Liuyao>().size(), 1);
        QCOMPARE(rig.all<Bazi>().size(), 1);
        QCOMPARE(rig.all<Qimen>(), heldBefore); // the held copy neither replaced nor deleted
        QCOMPARE(backendItems(client, QStringLiteral("liuyao")).size(), 3);
        QCOMPARE(backendItems(client, QStringLiteral("bazi")).size(), 2);
        QCOMPARE(backendItems(client, QStringLiteral("qimen")).size(), 3);

        QCOMPARE(rig.state.skippedCount(), 5);
        const auto listed = [&](SyncDataType type) {
            QStringList out;
            for (const SkippedRecord &record : rig.state.skipped(type))
                out << record.objectId + u'|' + record.title + u'|' + record.reason;
            out.sort();
            return out;
        };
        const auto expected = [&](QList<int> which) {
            QStringList out;
            for (int i : which)
                out << badIds[i] + u'|' + bad[i].title + u'|' + bad[i].reason;
            out.sort();
            return out;
        };
        QCOMPARE(listed(SyncDataType::Liuyao), expected({0, 1}));
        QCOMPARE(listed(SyncDataType::Bazi), expected({2}));
        QStringList qimen = expected({3});
        qimen << held + QStringLiteral("|本机已有|日期不在 0001 至 2200 年之间（2201-06-01 00:00:00.000Z）");
        qimen.sort();
        QCOMPARE(listed(SyncDataType::Qimen), qimen);
        const QVariantList shown = rig.state.skippedRecords();
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first().toMap().value(QStringLiteral("kind")).toString(), QStringLiteral("六爻"));

        // Such values are refused now.
        for (int i = 0; i < bad.size(); ++i) {
            const PbResponse refused = create(QString::fromLatin1(bad[i].collection), bad[i].body);
            QCOMPARE(refused.status, 400);
            QVERIFY2(refused.rejectedField(i < 2 ? QStringLiteral("yaoList") : i == 2 ? QStringLiteral("date") : QStringLiteral("randomDate")),
                     qPrintable(refused.describe()));
        }

        // Mended on the server, a record comes in and leaves the list.
        const PbResponse mended = await(client->updateRecord(
            QStringLiteral("liuyao"), badIds[0], {{QStringLiteral("yaoList"), QStringLiteral("laoyang,shaoyin,shaoyang,laoyin,shaoyin,shaoyang")}}));
        QVERIFY2(mended.ok(), qPrintable(mended.describe()));
        rig.run(SyncDataType::Liuyao);
        QVERIFY(rig.ranWell(SyncDataType::Liuyao));
        QCOMPARE(rig.all<Liuyao>().size(), 2);
        QCOMPARE(rig.state.skipped(SyncDataType::Liuyao).size(), 1);
        QCOMPARE(rig.state.skippedCount(), 4);

        // They were this sign-in's: signing out forgets them.
        rig.sync->followSignIns(client);
        client->clearAuth();
        QCOMPARE(rig.state.skippedCount(), 0);
    }

    void slowServerTimesOut()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        bool answering = false;
        server.setScript([&](const QString &, const QString &target) -> QByteArray {
            if (!answering)
                return {}; // accepts and says nothing
            if (target.startsWith(QLatin1String("/api/collections/users/records/u1")))
                return ScriptedHttpServer::ok(kUser);
            return ScriptedHttpServer::ok(page(0));
        });
        PbClient client(server.url(), nullptr);
        client.saveAuth({liveToken(), QJsonDocument::fromJson(kUser).object()});
        client.setTimeoutMs(300);
        SyncRig rig(&client);
        QimenFields kept = qimenSample(QStringLiteral("已同步")).fields();
        kept.objectId = QStringLiteral("keep00000000001");
        rig.put(Qimen(kept));
        const QList<Qimen> before = snapshot(rig);

        rig.run();
        QVERIFY(rig.failed());
        QCOMPARE(snapshot(rig), before);
        QVERIFY(rig.idle());

        answering = true;
        rig.run();
        QVERIFY(rig.ranWell());
        QVERIFY(rig.all<Qimen>().isEmpty()); // the backend now lists nothing for this user
    }

    void serverStoppedPartWay()
    {
        PbTestServer pb;
        QVERIFY2(pb.start(), qPrintable(pb.error()));
        Device device(pb.url(), QStringLiteral("tessory-faults"));
        QCOMPARE(signUpAndLogin(device, QStringLiteral("halfway")), QString());
        SyncRig rig(device.client.get());
        rig.writes->setCreatesPerTransaction(4); // ids are stored after every fourth answer
        constexpr int kRecords = 20;
        for (int i = 0; i < kRecords; ++i)
            rig.put(qimenSample(QStringLiteral("上传%1").arg(i)));

        // The server goes away once the uploads have begun.
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (rig.db().count<Qimen>(Condition::isPresent(QStringLiteral("objectId"))) > 0) {
                watch.stop();
                pb.stop();
            }
        });
        watch.start();
        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.failed(SyncDataType::Qimen));
        QCOMPARE(rig.all<Qimen>().size(), kRecords);
        const qint64 uploaded = rig.db().count<Qimen>(Condition::isPresent(QStringLiteral("objectId")));
        QVERIFY(uploaded > 0 && uploaded < kRecords);
        QVERIFY(rig.idle());

        QVERIFY2(pb.restart(), qPrintable(pb.error()));
        QCOMPARE(pb.url(), device.client->baseUrl());
        rig.run(SyncDataType::Qimen);
        const QList<Qimen> after = rig.all<Qimen>();
        QCOMPARE(after.size(), kRecords);
        QSet<QString> remote;
        for (const QJsonObject &item : backendItems(device.client.get(), QStringLiteral("qimen")))
            remote.insert(item.value(QLatin1String("id")).toString());
        for (const Qimen &q : after)
            QVERIFY(q.objectId() && remote.contains(*q.objectId()));
    }

    // The back-off alone brings the change out (the realtime flag stays for the stream's case).
    void pendingChangeGoesOutWhenTheServerIsBack_data()
    {
        QTest::addColumn<int>("firstRetryMs");
        QTest::addColumn<bool>("realtime");
        QTest::newRow("back-off timer") << 200 << false;
        // The stream's own return is left out for now: after the server restarts on the same
        // port, the stream reopened while it was down is never answered nor ended here, so
        // only the back-off brings the change out in this rig.
    }
    void pendingChangeGoesOutWhenTheServerIsBack()
    {
        QFETCH(int, firstRetryMs);
        QFETCH(bool, realtime);
        AwayServer away;
        const QString failed = away.setUp(realtime ? QStringLiteral("streamer") : QStringLiteral("waiter"),
                                          firstRetryMs, realtime);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(away.rig->db().count<CloudPending>(), 1);
        QCOMPARE(away.rig->state.pendingCount(), 1);
        QVERIFY(away.rig->sync->retryPlanned());

        QVERIFY2(away.pb.restart(), qPrintable(away.pb.error()));
        QTRY_COMPARE_WITH_TIMEOUT(away.rig->state.pendingCount(), 0, 60000);
        QCOMPARE(away.rig->db().count<CloudPending>(), 0);
        QCOMPARE(away.backendSummary(), QStringLiteral("服务器停止时写下"));
        QTRY_VERIFY(away.rig->idle());
        QVERIFY(!away.rig->sync->retryPlanned());
    }

    void noRetryWhileSignedOut()
    {
        AwayServer away;
        const QString failed = away.setUp(QStringLiteral("leaver"), 200, false);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(away.rig->state.pendingCount(), 1);
        QVERIFY(away.rig->sync->retryPlanned());
        away.device->client->clearAuth();
        QVERIFY(!away.rig->sync->retryPlanned());
        // The mark stays for the account's next sign-in.
        QCOMPARE(away.rig->state.pendingCount(), 1);
    }

    // A chart saved for the first time while the server is away has no backend copy and so
    // no mark: it is counted all the same, and the back-off's sync creates it once the
    // server is back. Signed out, such records are a guest's and wait for nothing.
    void newRecordGoesOutWhenTheServerIsBack()
    {
        PbTestServer pb;
        QVERIFY2(pb.start(), qPrintable(pb.error()));
        Device device(pb.url(), QStringLiteral("tessory-away-newcomer"));
        QCOMPARE(signUpAndLogin(device, QStringLiteral("newcomer")), QString());
        SyncRig rig(device.client.get());
        rig.sync->setFirstRetryMs(200);
        rig.sync->followSignIns(device.client.get());
        QCOMPARE(rig.state.pendingCount(), 0);

        pb.stop();
        await(rig.qimenList.add(qimenSample(QStringLiteral("离线起局"))));
        QTRY_COMPARE(rig.state.pendingCount(), 1);
        QCOMPARE(rig.db().count<CloudPending>(), 0);
        QVERIFY(rig.sync->retryPlanned());
        const qint64 id = rig.all<Qimen>().value(0).id();
        QVERIFY(!rig.find<Qimen>(id)->objectId());

        QVERIFY2(pb.restart(), qPrintable(pb.error()));
        QTRY_COMPARE_WITH_TIMEOUT(rig.state.pendingCount(), 0, 60000);
        const std::optional<QString> objectId = rig.find<Qimen>(id)->objectId();
        QVERIFY(objectId && !objectId->isEmpty());
        QStringList questions;
        for (const QJsonObject &item : backendItems(device.client.get(), QStringLiteral("qimen")))
            if (item.value(QLatin1String("id")).toString() == *objectId)
                questions << item.value(QLatin1String("question")).toString();
        QCOMPARE(questions, QStringList{QStringLiteral("离线起局")});
        QTRY_VERIFY(rig.idle());
        QVERIFY(!rig.sync->retryPlanned());

        // Another record saved while away, then signed out: nothing pending, no retry.
        pb.stop();
        await(rig.qimenList.add(qimenSample(QStringLiteral("未及上传"))));
        QTRY_COMPARE(rig.state.pendingCount(), 1);
        device.client->clearAuth();
        QCOMPARE(rig.state.pendingCount(), 0);
        QVERIFY(!rig.sync->retryPlanned());
    }
};

QTEST_GUILESS_MAIN(TestCloudSyncFaults)
#include "tst_cloud_sync_faults.moc"
