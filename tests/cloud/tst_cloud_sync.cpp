// Two-way sync against a real PocketBase: downloads, newer-wins, uploads, deletions,
// paging, a change of account, skipped runs, a failing kind in a full run, the pending
// writes of a signed-in user whose cloud write did not complete, and an account that the
// server no longer accepts.
#include "sync_rig.h"

#include "service/backend/pb_realtime.h"
#include "service/sync/cloud_pending_marks.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QtTest>

using namespace cloudtest;

namespace {

QDateTime backendTime(const QJsonObject &item, const char *key)
{
    return cloudform::instantFrom(item.value(QLatin1String(key)), key);
}

QJsonObject byId(const QList<QJsonObject> &items, const QString &id)
{
    for (const QJsonObject &item : items)
        if (item.value(QLatin1String("id")).toString() == id)
            return item;
    return {};
}

} // namespace

class TestCloudSync : public QObject {
    Q_OBJECT

    PbTestServer m_server;
    std::optional<LogCapture> m_log;
    int m_serial = 0;
    QStringList m_tokens;

    // A new user, signed in on a new device with an empty store.
    struct Session {
        std::unique_ptr<Device> device;
        std::unique_ptr<SyncRig> rig;
        QString error;
        PbClient *client() const { return device->client.get(); }
    };
    Session session(const QString &prefix = QStringLiteral("user"))
    {
        Session s;
        const QString name = prefix + QString::number(++m_serial);
        s.device = std::make_unique<Device>(m_server.url(), QStringLiteral("tessory-sync-") + name);
        s.error = signUpAndLogin(*s.device, name);
        m_tokens << s.client()->authStore().token;
        s.rig = std::make_unique<SyncRig>(s.client());
        return s;
    }
    qint64 pendingMarks(SyncRig &rig) { return rig.db().count<CloudPending>(); }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
        m_log.emplace();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    // Every test signs up and in afresh from 127.0.0.1; it starts with no count there.
    void init() { QVERIFY(m_server.forgetRateLimits()); }

    void cleanupTestCase()
    {
        // Every run above logged its steps and failures: none of them carries a token.
        const QStringList lines = LogCapture::allLines();
        QVERIFY(lines.size() > 50);
        for (const QString &token : std::as_const(m_tokens)) {
            QVERIFY(!token.isEmpty());
            for (const QString &line : lines)
                QVERIFY2(!line.contains(token), qPrintable(line));
        }
    }

    // The times shown are read on the China Standard Time clock whatever the machine's
    // zone (the suite also runs in New York); the year is shown when it is not this one.
    void shownTimeIsChinaStandardTime_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("shown");
        const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(13, 30), Qt::UTC);
        QTest::newRow("evening") << QDateTime(QDate(2026, 12, 14), QTime(13, 5), Qt::UTC) << now
                                 << QStringLiteral("12月14日 21:05");
        QTest::newRow("past midnight in China") << QDateTime(QDate(2026, 12, 13), QTime(16, 30), Qt::UTC) << now
                                                << QStringLiteral("12月14日 00:30");
        QTest::newRow("new year in China only") << QDateTime(QDate(2026, 12, 31), QTime(16, 30), Qt::UTC)
                                                << QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC)
                                                << QStringLiteral("1月1日 00:30");
        QTest::newRow("another year") << QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC) << now
                                      << QStringLiteral("2025年6月1日 08:00");
    }
    void shownTimeIsChinaStandardTime()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QDateTime, now);
        QFETCH(QString, shown);
        QCOMPARE(SyncState::shownTime(instant, now), shown);
    }

    // Each kind keeps its own outcome; the summary shows the newest success and the newest
    // failure a later success of its kind has not cleared.
    void stateKeepsEachKindsOutcome()
    {
        SyncState state;
        QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(13, 0), Qt::UTC);
        state.setClock([&now] { return now; });
        QSignalSpy changed(&state, &SyncState::changed);
        QCOMPARE(state.lastSyncText(), QString());
        QCOMPARE(state.lastFailure(), QString());

        state.succeeded(SyncDataType::Qimen);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(state.lastSuccess(SyncDataType::Qimen), now);
        QCOMPARE(state.lastSyncText(), QStringLiteral("12月14日 21:00"));
        QCOMPARE(state.lastSuccessText(RecordKind::Qimen), QStringLiteral("12月14日 21:00"));
        QCOMPARE(state.lastSuccessText(RecordKind::Liuyao), QString());

        now = now.addSecs(300);
        state.failed(SyncDataType::Liuyao, QStringLiteral("登录已失效，请重新登录"));
        QCOMPARE(state.lastFailure(), QStringLiteral("登录已失效，请重新登录"));
        QCOMPARE(state.failureText(RecordKind::Liuyao), QStringLiteral("登录已失效，请重新登录"));
        QCOMPARE(state.failureText(RecordKind::Qimen), QString());
        QCOMPARE(state.lastSyncText(), QStringLiteral("12月14日 21:00"));

        now = now.addSecs(300);
        state.failed(SyncDataType::Bazi, QStringLiteral("bazi 第 1 页下载失败"));
        QCOMPARE(state.lastFailure(), QStringLiteral("bazi 第 1 页下载失败")); // the newest
        now = now.addSecs(300);
        state.succeeded(SyncDataType::Bazi);
        QCOMPARE(state.lastFailure(), QStringLiteral("登录已失效，请重新登录")); // liuyao's stands
        QCOMPARE(state.lastSyncText(), QStringLiteral("12月14日 21:15"));
        state.succeeded(SyncDataType::Liuyao);
        QCOMPARE(state.lastFailure(), QString());
        // An outcome leaves the running flag alone: a full run keeps every kind to its end.
        state.startSync(SyncDataType::Qimen);
        state.succeeded(SyncDataType::Qimen);
        QVERIFY(state.isSyncing(SyncDataType::Qimen));
        QVERIFY(state.isRunning(RecordKind::Qimen));
        QVERIFY(!state.isRunning(RecordKind(7)));
        QCOMPARE(state.failureText(RecordKind(-1)), QString());
    }

    void emptyBackendChangesNothing()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        s.rig->run(SyncDataType::Qimen);
        QVERIFY(s.rig->all<Qimen>().isEmpty());
        QVERIFY(s.rig->ranWell(SyncDataType::Qimen));
        QVERIFY(s.rig->idle());
    }

    void downloadsAndNewerWins()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        const QString remoteId = createOnBackend(s.client(), qimenSample(QStringLiteral("远端新建")));
        QVERIFY(!remoteId.isEmpty());
        // The list and the count are on screen: they follow the sync's writes by the store's
        // report alone, nobody tells them.
        QSignalSpy counted(rig.qimenCount.get(), &RecordCount::valueChanged);
        rig.qimenList.status();
        QTRY_COMPARE(rig.qimenList.status(), RecordListBase::Data);
        QCOMPARE(rig.qimenList.count(), 0);

        // A backend record missing locally arrives with the backend's id and times.
        rig.run(SyncDataType::Qimen);
        QCOMPARE(rig.all<Qimen>().size(), 1);
        QTRY_COMPARE(rig.qimenList.status(), RecordListBase::Data);
        QTRY_COMPARE(rig.qimenList.count(), 1);
        QCOMPARE(rig.qimenList.records().first().objectId(), std::optional(remoteId));
        QTRY_COMPARE(rig.qimenCount->value(), 1);
        Qimen arrived = rig.all<Qimen>().first();
        const QJsonObject first = byId(backendItems(s.client(), QStringLiteral("qimen")), remoteId);
        QCOMPARE(arrived.objectId(), std::optional(remoteId));
        QCOMPARE(arrived.createdAt(), backendTime(first, "created"));
        QCOMPARE(arrived.updatedAt(), std::optional(backendTime(first, "updated")));
        QCOMPARE(arrived.date(), std::optional(WallClock(2024, 5, 1, 12, 30)));
        QCOMPARE(arrived.tags(), std::optional(QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));

        // Edited on another device (later "updated"): its content replaces the local copy;
        // the local id and creation time stay.
        const QDateTime localCreated = QDateTime(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
        QimenPatch older;
        older.createdAt = localCreated;
        rig.put(arrived.copyWith(older));
        QVERIFY(await(s.client()->updateRecord(QStringLiteral("qimen"), remoteId,
                                               {{QStringLiteral("summary"), QStringLiteral("别处改过")}}))
                    .ok());
        rig.run(SyncDataType::Qimen);
        const Qimen replaced = rig.all<Qimen>().first();
        QCOMPARE(replaced.id(), arrived.id());
        QCOMPARE(replaced.summary(), std::optional(QStringLiteral("别处改过")));
        QCOMPARE(replaced.createdAt(), localCreated);
        const QJsonObject second = byId(backendItems(s.client(), QStringLiteral("qimen")), remoteId);
        QCOMPARE(replaced.updatedAt(), std::optional(backendTime(second, "updated")));

        // Edited locally while signed out: at least as new as the backend copy (equal,
        // then later) keeps the local copy, and the edit does not reach the backend.
        struct Case {
            const char *summary;
            qint64 secondsAfterBackend;
        };
        for (const Case &c : {Case{"本地同时", 0}, Case{"本地更新", 60}}) {
            QimenPatch edit;
            edit.summary = QString::fromUtf8(c.summary);
            edit.updatedAt = backendTime(second, "updated").addSecs(c.secondsAfterBackend);
            rig.put(rig.all<Qimen>().first().copyWith(edit));
            rig.run(SyncDataType::Qimen);
            QCOMPARE(rig.all<Qimen>().first().summary(), std::optional(QString::fromUtf8(c.summary)));
            QCOMPARE(byId(backendItems(s.client(), QStringLiteral("qimen")), remoteId).value(QLatin1String("summary")),
                     QJsonValue(QStringLiteral("别处改过")));
        }
    }

    void newerLiuyaoIsRebuiltWhole()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        LiuyaoFields f;
        f.question = QStringLiteral("问事");
        f.zhuaGua = QStringLiteral("乾为天");
        f.yaoList = QList<YaoType>(6, YaoType::shaoyang);
        f.date = WallClock(2024, 5, 1, 9, 0);
        f.createdAt = QDateTime::currentDateTimeUtc();
        const QString remoteId = createOnBackend(s.client(), Liuyao(f));
        const QJsonObject item = byId(backendItems(s.client(), QStringLiteral("liuyao")), remoteId);

        LiuyaoFields stale = f;
        stale.question = QStringLiteral("旧问");
        stale.objectId = remoteId;
        stale.createdAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        stale.updatedAt = backendTime(item, "updated").addSecs(-60);
        const qint64 id = s.rig->put(Liuyao(stale));
        s.rig->run(SyncDataType::Liuyao);
        const LiuyaoFields now = s.rig->find<Liuyao>(id)->fields();
        QCOMPARE(now.question, QStringLiteral("问事"));
        QCOMPARE(now.createdAt, backendTime(item, "created")); // unlike BaZi and QiMen
        QCOMPARE(s.rig->all<Liuyao>().size(), 1);
    }

    void uploadsAndDeletions()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        // Created while signed out: uploaded, then it has a backend id and time.
        const qint64 offline = rig.put(qimenSample(QStringLiteral("离线新建")));
        // Synced earlier, then deleted on another device: deleted here too.
        const QString goneId = createOnBackend(s.client(), qimenSample(QStringLiteral("别处删除")));
        // Synced earlier, then deleted here while signed out: downloaded again.
        const QString backId = createOnBackend(s.client(), qimenSample(QStringLiteral("本地删除")));
        rig.run(SyncDataType::Qimen);
        QCOMPARE(rig.all<Qimen>().size(), 3);
        const QList<Qimen> synced = rig.all<Qimen>();
        const qint64 backLocal = std::find_if(synced.begin(), synced.end(), [&](const Qimen &q) {
                                     return q.objectId() == std::optional(backId);
                                 })->id();

        const Qimen uploaded = *rig.find<Qimen>(offline);
        QVERIFY(uploaded.objectId());
        const QJsonObject remote = byId(backendItems(s.client(), QStringLiteral("qimen")), *uploaded.objectId());
        QCOMPARE(remote.value(QLatin1String("question")), QJsonValue(QStringLiteral("离线新建")));
        QCOMPARE(remote.value(QLatin1String("author")), QJsonValue(s.client()->userId()));
        QCOMPARE(uploaded.updatedAt(), std::optional(backendTime(remote, "updated")));

        QCOMPARE(await(s.client()->deleteRecord(QStringLiteral("qimen"), goneId)).status, 204);
        rig.remove<Qimen>(backLocal);
        rig.run(SyncDataType::Qimen);
        QStringList questions;
        for (const Qimen &q : rig.all<Qimen>())
            questions << *q.question();
        QCOMPARE(questions, (QStringList{QStringLiteral("离线新建"), QStringLiteral("本地删除")}));
        QCOMPARE(rig.all<Qimen>().last().objectId(), std::optional(backId));
        QCOMPARE(backendItems(s.client(), QStringLiteral("qimen")).size(), 2);
    }

    void pagesOfTheBackendList_data()
    {
        QTest::addColumn<int>("records");
        QTest::newRow("none") << 0;
        QTest::newRow("one short page") << 2;
        QTest::newRow("exactly two full pages") << 6;
        QTest::newRow("two pages and a short one") << 7;
    }
    void pagesOfTheBackendList()
    {
        QFETCH(int, records);
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        s.rig->sync->setPageSize(3);
        QSet<QString> ids;
        for (int i = 0; i < records; ++i)
            ids.insert(createOnBackend(s.client(), qimenSample(QStringLiteral("第%1条").arg(i))));
        s.rig->run(SyncDataType::Qimen);
        QSet<QString> local;
        for (const Qimen &q : s.rig->all<Qimen>())
            local.insert(*q.objectId());
        QCOMPARE(local, ids);
        QVERIFY(s.rig->ranWell(SyncDataType::Qimen));
    }

    void signingInAsAnotherUser()
    {
        Session s = session(QStringLiteral("first"));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        rig.sync->followSignIns(s.client());
        const QString firstsId = createOnBackend(s.client(), qimenSample(QStringLiteral("第一位的")));
        rig.run();
        QCOMPARE(rig.all<Qimen>().size(), 1);
        const qint64 unsynced = rig.put(qimenSample(QStringLiteral("未上传")));

        // The sign-in itself starts the full run.
        const QString second = QStringLiteral("second%1").arg(++m_serial);
        const AuthResult made = await(s.device->auth->signUp(second + QStringLiteral("@example.com"),
                                                             QStringLiteral("password123"), second));
        QVERIFY(made.success);
        rig.markRun();
        QVERIFY(await(s.device->auth->login(second, QStringLiteral("password123"))).success);
        QTRY_VERIFY(rig.ranWell());

        const QList<Qimen> left = rig.all<Qimen>();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id(), unsynced);
        const QList<QJsonObject> seconds = backendItems(s.client(), QStringLiteral("qimen"));
        QCOMPARE(seconds.size(), 1);
        QCOMPARE(seconds.first().value(QLatin1String("id")).toString(), *left.first().objectId());
        QVERIFY(seconds.first().value(QLatin1String("id")).toString() != firstsId);
    }

    // A kind that cannot be downloaded fails, and the full run stops there; the next run
    // completes. (A record the app cannot read no longer fails its kind: see
    // tst_cloud_sync_faults.) Here one LiuYao record is larger than the client takes in,
    // even in a page of its own.
    void failingKindStopsTheFullRun()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        LiuyaoFields f;
        f.question = QStringLiteral("长备注");
        f.zhuaGua = QStringLiteral("乾为天");
        f.yaoList = QList<YaoType>(6, YaoType::shaoyang);
        f.summary = QString(20000, QLatin1Char('x'));
        QVERIFY(!createOnBackend(s.client(), Liuyao(f)).isEmpty());
        createOnBackend(s.client(), qimenSample(QStringLiteral("排在后面")));
        s.client()->setMaxAnswerBytes(10000);
        rig.run();
        QVERIFY(rig.failed());
        QVERIFY2(rig.state.lastFailure().contains(QStringLiteral("liuyao 第 1 页下载失败")), qPrintable(rig.state.lastFailure()));
        QVERIFY(rig.all<Qimen>().isEmpty());
        QVERIFY(rig.all<Liuyao>().isEmpty());
        QVERIFY(rig.idle());

        s.client()->setMaxAnswerBytes(PbClient::kMaxAnswerBytes);
        rig.run();
        QCOMPARE(rig.all<Qimen>().size(), 1);
        QCOMPARE(rig.all<Liuyao>().size(), 1);
        QVERIFY(rig.ranWell());
    }

    // A page answer larger than the client takes in is asked for again in smaller pages,
    // down to one record: the run completes with every record, whether the first page is
    // too large or a later one (with a long note among ordinary records).
    void largePagesAreAskedForInSmallerOnes_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("ordinary");
        QTest::addColumn<int>("longAt");    // where the record with a long note goes; -1: none
        QTest::addColumn<int>("capRecords"); // the limit, in ordinary records' answers
        QTest::addColumn<int>("overPage");   // the first page over the limit
        QTest::newRow("every page of ordinary records") << DataSync::kPageSize << 20 << -1 << 3 << 1;
        QTest::newRow("a long note on a later page") << 4 << 12 << 4 << 4 << 2;
    }
    void largePagesAreAskedForInSmallerOnes()
    {
        QFETCH(int, pageSize);
        QFETCH(int, ordinary);
        QFETCH(int, longAt);
        QFETCH(int, capRecords);
        QFETCH(int, overPage);
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        constexpr int kNote = 600;
        const auto sample = [](int i, int noteLength) {
            QimenFields f = qimenSample(QStringLiteral("第%1条").arg(i)).fields();
            f.summary = QString(noteLength, QLatin1Char('y'));
            return Qimen(f);
        };
        // The ordinary records before the long one (all of them when there is none), in
        // the order the server lists them; then the long one; then the rest.
        QSet<QString> ids;
        const int before = longAt >= 0 ? longAt : ordinary;
        for (int i = 0; i < before; ++i)
            ids.insert(createOnBackend(s.client(), sample(i, kNote)));
        qsizetype recordBytes = 0; // the largest ordinary record's answer
        for (const QJsonObject &item : backendItems(s.client(), QStringLiteral("qimen")))
            recordBytes = std::max(recordBytes, QJsonDocument(item).toJson(QJsonDocument::Compact).size());
        QVERIFY(recordBytes > kNote);
        const qint64 cap = capRecords * recordBytes + 400;
        if (longAt >= 0) {
            // Alone it fits into the limit, with one more record it does not.
            ids.insert(createOnBackend(s.client(), sample(before, int((capRecords - 1.5) * recordBytes) + 1000)));
            for (int i = before; i < ordinary; ++i)
                ids.insert(createOnBackend(s.client(), sample(i + 1, kNote)));
        }
        QVERIFY(!ids.contains(QString()));
        s.client()->setMaxAnswerBytes(cap);
        s.rig->sync->setPageSize(pageSize);
        LogCapture::clear();
        s.rig->run(SyncDataType::Qimen);
        QVERIFY2(s.rig->ranWell(SyncDataType::Qimen), qPrintable(s.rig->state.failure(SyncDataType::Qimen)));
        QSet<QString> local;
        for (const Qimen &q : s.rig->all<Qimen>())
            local.insert(*q.objectId());
        QCOMPARE(local, ids);
        QVERIFY(logHas(QStringLiteral("qimen 第 %1 页的应答过大，改为每页").arg(overPage)));
    }

    // The server's text maxima and the client's answer limit go together: the largest
    // record the server takes (LiuYao, every text at its maximum, of the character the
    // server writes longest, "<" as "\u003c") can be sent, and its answer fits in a
    // quarter of the limit. One character more is refused.
    void recordAtTheServersMaximaFitsOneAnswer()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        constexpr int kLong = 1000000, kShort = 50000;
        const QString lt = QStringLiteral("<");
        LiuyaoFields f;
        f.question = lt.repeated(kLong);
        f.summary = lt.repeated(kLong);
        f.ganZhiDate = lt.repeated(kShort);
        f.zhuaGua = lt.repeated(kShort);
        f.bianGua = lt.repeated(kShort);
        f.tags = QStringList{lt.repeated(kShort)};
        f.yaoList = QList<YaoType>(6, YaoType::shaoyang);
        f.date = WallClock(2200, 12, 31, 23, 59, 59);
        QVERIFY(!createOnBackend(s.client(), Liuyao(f)).isEmpty());

        s.client()->setMaxAnswerBytes(PbClient::kMaxAnswerBytes / 4);
        LogCapture::clear();
        s.rig->run(SyncDataType::Liuyao);
        QVERIFY2(s.rig->ranWell(SyncDataType::Liuyao), qPrintable(s.rig->state.failure(SyncDataType::Liuyao)));
        const QList<Liuyao> local = s.rig->all<Liuyao>();
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().fields().summary, f.summary);
        QCOMPARE(local.first().fields().tags, f.tags);
        QVERIFY(!logHas(QStringLiteral("的应答过大")));

        for (const auto &[key, length] : {std::pair{"question", kLong}, {"summary", kLong}, {"tags", kShort}, {"zhuaGua", kShort}}) {
            const PbResponse refused = await(s.client()->createRecord(
                QStringLiteral("liuyao"), {{QStringLiteral("author"), s.client()->userId()},
                                           {QString::fromLatin1(key), QStringLiteral("x").repeated(length + 1)}}));
            QCOMPARE(refused.status, 400);
            QVERIFY2(refused.rejectedField(QString::fromLatin1(key)), qPrintable(refused.describe().left(300)));
        }
    }

    void overlappingRunsAreSkipped()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        rig.markRun();
        // Two pull-to-refresh gestures in quick succession, then a full run and a run of
        // another kind while the first is still under way.
        QCoro::Task<void> first = rig.sync->syncData(SyncDataType::Qimen);
        QVERIFY(rig.state.isSyncing(SyncDataType::Qimen));
        await(rig.sync->syncData(SyncDataType::Qimen));
        await(rig.sync->syncData());
        QVERIFY(rig.state.isSyncing(SyncDataType::Qimen) && !rig.ranWell(SyncDataType::Qimen)); // skipped: the first is still on
        QVERIFY(!rig.ranWell(SyncDataType::Liuyao)); // the full run was skipped
        await(rig.sync->syncData(SyncDataType::Bazi)); // other kinds are not blocked
        QVERIFY(rig.ranWell(SyncDataType::Bazi));
        await(std::move(first));
        QVERIFY(rig.idle());

        // A full run blocks a run of one kind.
        rig.markRun();
        QCoro::Task<void> full = rig.sync->syncData();
        await(rig.sync->syncData(SyncDataType::Liuyao));
        QVERIFY(rig.state.isSyncing(SyncDataType::Liuyao) && !rig.ranWell(SyncDataType::Liuyao));
        await(std::move(full));
        QVERIFY(rig.idle());
    }

    void pullToRefreshWaitsForTheRun()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        createOnBackend(s.client(), qimenSample(QStringLiteral("刷新")));
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("calls"), 0);
        const QJSValue done = engine.evaluate(QStringLiteral("(function() { calls += 1; })"));
        s.rig->sync->syncKind(2, done); // the QiMen list
        QVERIFY(s.rig->state.isSyncing(SyncDataType::Qimen));
        QCOMPARE(engine.globalObject().property(QStringLiteral("calls")).toInt(), 0);
        QTRY_COMPARE(engine.globalObject().property(QStringLiteral("calls")).toInt(), 1);
        QCOMPARE(s.rig->all<Qimen>().size(), 1); // the run had ended when the indicator went
        QVERIFY(s.rig->idle());

        // A skipped run still ends the indicator, after the call has returned.
        s.client()->setClock([] { return QDateTime::currentDateTimeUtc().addDays(8); });
        s.rig->sync->syncKind(2, done);
        QCOMPARE(engine.globalObject().property(QStringLiteral("calls")).toInt(), 1);
        QTRY_COMPARE(engine.globalObject().property(QStringLiteral("calls")).toInt(), 2);
    }

    void signedOutRunIsSkipped()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        const qint64 id = s.rig->put(qimenSample(QStringLiteral("留在本地")));
        // Eight days on, the seven-day token has expired.
        s.client()->setClock([] { return QDateTime::currentDateTimeUtc().addDays(8); });
        s.rig->run();
        QVERIFY(s.rig->state.lastSyncText().isEmpty() && s.rig->state.lastFailure().isEmpty()); // nothing ran
        QVERIFY(s.rig->idle());
        QVERIFY(!s.rig->find<Qimen>(id)->objectId());
    }

    void pendingChangeGoesOutBeforeTheDownload()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        const qint64 id = rig.put(qimenSample(QStringLiteral("待改")));
        await(rig.writes->push(*rig.find<Qimen>(id)));
        const QString remoteId = *rig.find<Qimen>(id)->objectId();

        // Saved while the server is down: the change is marked, not lost.
        m_server.stop();
        QimenPatch edit;
        edit.summary = QStringLiteral("断网时改");
        await(rig.qimenList.add(rig.find<Qimen>(id)->copyWith(edit)));
        QTRY_COMPARE(pendingMarks(rig), 1);
        QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
        QCOMPARE(m_server.url(), s.client()->baseUrl());

        // Another device changes the backend copy meanwhile; the pending local change
        // still goes out first and wins.
        QVERIFY(await(s.client()->updateRecord(QStringLiteral("qimen"), remoteId,
                                               {{QStringLiteral("summary"), QStringLiteral("别处改")}}))
                    .ok());
        rig.run(SyncDataType::Qimen);
        QCOMPARE(pendingMarks(rig), 0);
        QCOMPARE(rig.find<Qimen>(id)->summary(), std::optional(QStringLiteral("断网时改")));
        const QJsonObject remote = byId(backendItems(s.client(), QStringLiteral("qimen")), remoteId);
        QCOMPARE(remote.value(QLatin1String("summary")), QJsonValue(QStringLiteral("断网时改")));
        QCOMPARE(rig.find<Qimen>(id)->updatedAt(), std::optional(backendTime(remote, "updated")));
    }

    void refusedPendingChangeKeepsTheLocalCopy()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        const qint64 id = rig.put(qimenSample(QStringLiteral("过长")));
        await(rig.writes->push(*rig.find<Qimen>(id)));
        const QString remoteId = *rig.find<Qimen>(id)->objectId();

        // The server takes at most 1,000,000 characters; it is down when this is saved.
        m_server.stop();
        QimenPatch edit;
        edit.summary = QString(1000001, QLatin1Char('x'));
        rig.put(rig.find<Qimen>(id)->copyWith(edit));
        await(rig.writes->push(*rig.find<Qimen>(id)));
        QCOMPARE(pendingMarks(rig), 1);
        QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
        QVERIFY(await(s.client()->updateRecord(QStringLiteral("qimen"), remoteId,
                                               {{QStringLiteral("summary"), QStringLiteral("别处改")}}))
                    .ok());
        rig.run(SyncDataType::Qimen);
        // Refused again: the mark stays and the newer backend copy does not replace it.
        QCOMPARE(pendingMarks(rig), 1);
        QCOMPARE(rig.find<Qimen>(id)->summary()->size(), 1000001);
        QVERIFY(rig.ranWell(SyncDataType::Qimen));
    }

    void pendingDeleteIsNotDownloadedAgain()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        const qint64 id = rig.put(qimenSample(QStringLiteral("待删")));
        await(rig.writes->push(*rig.find<Qimen>(id)));
        const Qimen synced = *rig.find<Qimen>(id);

        m_server.stop();
        rig.remove<Qimen>(id);
        await(rig.writes->drop(synced));
        QCOMPARE(pendingMarks(rig), 1);
        QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.all<Qimen>().isEmpty());
        QVERIFY(backendItems(s.client(), QStringLiteral("qimen")).isEmpty());
        QCOMPARE(pendingMarks(rig), 0);
    }

    // With every category on (Qt's own included), a whole visit to the cloud (sign-up,
    // a wrong password, sign-in, a sync both ways, a realtime change, sign-out) leaves no
    // line with the e-mail address, the password or the token the server handed out.
    void noAccountSecretInAnyLogLine()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true")); });
        const QString name = QStringLiteral("privy%1").arg(++m_serial);
        const QString email = name + QStringLiteral(".person@example.com");
        const QString password = QStringLiteral("Unlikely-Pass-4711");
        LogCapture::clear();

        Device device(m_server.url(), QStringLiteral("tessory-sync-") + name);
        QVERIFY(await(device.auth->signUp(email, password, name)).success);
        QVERIFY(!await(device.auth->login(email, password + QStringLiteral("x"))).success);
        QVERIFY(await(device.auth->login(email, password)).success);
        const QString token = device.client->authStore().token;
        QVERIFY(!token.isEmpty());
        QCOMPARE(device.auth->email(), email);
        m_tokens << token;
        {
            SyncRig rig(device.client.get());
            rig.put(qimenSample(QStringLiteral("本机新建")));
            QVERIFY(!createOnBackend(device.client.get(), qimenSample(QStringLiteral("远端新建"))).isEmpty());
            rig.run();
            QVERIFY(rig.ranWell());
            QCOMPARE(rig.all<Qimen>().size(), 2);
            // A change from another device arrives over the realtime stream.
            QSignalSpy subscribed(device.client->realtime(), &PbRealtime::subscribed);
            rig.sync->subscribeDataChange(SyncDataType::Qimen);
            QTRY_VERIFY_WITH_TIMEOUT(subscribed.count() >= 1, 15000);
            QVERIFY(!createOnBackend(device.client.get(), qimenSample(QStringLiteral("再来一条"))).isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(rig.all<Qimen>().size(), 3, 15000);
            QTRY_VERIFY(rig.idle());
            device.auth->logout();
        }

        const QStringList lines = LogCapture::lines();
        QVERIFY(lines.filter(QStringLiteral("auth changed:")).size() >= 2);
        const QString signature = token.section(QLatin1Char('.'), 2);
        QVERIFY(!signature.isEmpty());
        for (const QString &line : lines) {
            QVERIFY2(!line.contains(email, Qt::CaseInsensitive), qPrintable(line));
            QVERIFY2(!line.contains(name + QStringLiteral(".person"), Qt::CaseInsensitive), qPrintable(line));
            QVERIFY2(!line.contains(password), qPrintable(line));
            QVERIFY2(!line.contains(signature), qPrintable(line));
        }
    }

    void revokedAccountKeepsLocalRecords()
    {
        Session s = session();
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        SyncRig &rig = *s.rig;
        createOnBackend(s.client(), qimenSample(QStringLiteral("一")));
        createOnBackend(s.client(), qimenSample(QStringLiteral("二")));
        rig.run(SyncDataType::Qimen);
        QCOMPARE(rig.all<Qimen>().size(), 2);

        // The account is deleted on another device: this device's token is still unexpired
        // but the server now treats it as a guest, whose lists are empty.
        Device other(m_server.url(), QStringLiteral("tessory-sync-other"));
        QVERIFY(await(other.auth->login(s.client()->authStore().model.value(QLatin1String("username")).toString(),
                                        QStringLiteral("password123")))
                    .success);
        await(other.auth->deleteAccount());
        QTRY_VERIFY(!await(s.client()->viewUser(s.client()->userId())).ok());

        rig.run(SyncDataType::Qimen);
        QVERIFY(rig.failed(SyncDataType::Qimen));
        QVERIFY2(rig.state.failure(SyncDataType::Qimen).startsWith(QStringLiteral("登录已失效，请重新登录")),
                 qPrintable(rig.state.failure(SyncDataType::Qimen)));
        QCOMPARE(rig.all<Qimen>().size(), 2);
        QVERIFY(rig.idle());
    }
};

QTEST_GUILESS_MAIN(TestCloudSync)
#include "tst_cloud_sync.moc"
