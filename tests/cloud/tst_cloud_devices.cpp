// Two devices of one user, each a process with its own machine zone and store, converge
// on the same records with the same wall-clock moments through the backend.
#include "cloud_test_support.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace cloudtest;

class TestCloudDevices : public QObject {
    Q_OBJECT

    PbTestServer m_server;

    // Runs the device program in `zone` on the store in `folder`; its printed lines.
    QStringList device(const QString &zone, const QString &folder, const QStringList &steps, int *exitCode)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), zone);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TESSORY_CLOUD_DEVICE),
                      QStringList{m_server.url().toString(), folder, QStringLiteral("traveller"),
                                  QStringLiteral("password123")}
                          + steps);
        process.waitForFinished(120000);
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        Device setup(m_server.url(), QStringLiteral("tessory-devices-setup"));
        QVERIFY(await(setup.auth->signUp(QStringLiteral("traveller@example.com"), QStringLiteral("password123"),
                                         QStringLiteral("traveller")))
                    .success);
    }
    // Every device signs in with the password: more sign-ins than the server lets one
    // address make in a minute.
    void init() { QVERIFY(m_server.forgetRateLimits()); }

    void twoZonesSeeTheSameMoments()
    {
        QTemporaryDir shanghai, newYork;
        int code = -1;
        device(QStringLiteral("Asia/Shanghai"), shanghai.path(),
               {QStringLiteral("add-qimen"), QStringLiteral("午时问"), QStringLiteral("2024-05-01 12:30:00"),
                QStringLiteral("sync")},
               &code);
        QCOMPARE(code, 0);

        const QStringList seenInNewYork =
            device(QStringLiteral("America/New_York"), newYork.path(), {QStringLiteral("sync"), QStringLiteral("dump")}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(seenInNewYork, QStringList{QStringLiteral("qimen|午时问|2024-05-01 12:30:00")});

        // Moments inside China's summer time and before standard time, entered in New York.
        device(QStringLiteral("America/New_York"), newYork.path(),
               {QStringLiteral("add-bazi"), QStringLiteral("夏令时"), QStringLiteral("1988-06-01 10:00:00"),
                QStringLiteral("add-bazi"), QStringLiteral("清末"), QStringLiteral("1900-06-01 12:00:00"),
                QStringLiteral("sync")},
               &code);
        QCOMPARE(code, 0);
        const QStringList seenInShanghai =
            device(QStringLiteral("Asia/Shanghai"), shanghai.path(), {QStringLiteral("sync"), QStringLiteral("dump")}, &code);
        QCOMPARE(code, 0);
        // New records go up a few at a time, so the backend may list them in another order.
        QStringList seenSorted = seenInShanghai;
        seenSorted.sort();
        QStringList expected{QStringLiteral("qimen|午时问|2024-05-01 12:30:00"),
                             QStringLiteral("bazi|夏令时|1988-06-01 10:00:00"),
                             QStringLiteral("bazi|清末|1900-06-01 12:00:00")};
        expected.sort();
        QCOMPARE(seenSorted, expected);

        // The backend holds each reading at UTC+08:00, whoever wrote it.
        Device reader(m_server.url(), QStringLiteral("tessory-devices-reader"));
        QVERIFY(await(reader.auth->login(QStringLiteral("traveller"), QStringLiteral("password123"))).success);
        QStringList dates;
        for (const QJsonValue &item :
             await(reader.client->listPage(QStringLiteral("bazi"), 1, 10)).body.value(QLatin1String("items")).toArray())
            dates << item.toObject().value(QLatin1String("date")).toString();
        dates.sort();
        QCOMPARE(dates, (QStringList{QStringLiteral("1900-06-01 04:00:00.000Z"), QStringLiteral("1988-06-01 02:00:00.000Z")}));
    }

    // The ends of the calendar's range and its switch from Julian to Gregorian days, entered
    // on one device, read on the other and written back from there after a change: each
    // device keeps the moment, whichever zone entered it. (The first two days of year 1 are
    // still year 0 in UTC.)
    void edgeMomentsSurviveBothDevices_data()
    {
        QTest::addColumn<QString>("enteredIn");
        QTest::addColumn<QString>("otherZone");
        QTest::newRow("entered in Shanghai") << QStringLiteral("Asia/Shanghai") << QStringLiteral("America/New_York");
        QTest::newRow("entered in New York") << QStringLiteral("America/New_York") << QStringLiteral("Asia/Shanghai");
    }
    void edgeMomentsSurviveBothDevices()
    {
        QFETCH(QString, enteredIn);
        QFETCH(QString, otherZone);
        const QStringList moments{QStringLiteral("0001-01-01 00:00:00"), QStringLiteral("0001-01-02 23:59:59"),
                                  QStringLiteral("0001-01-03 08:00:00"), QStringLiteral("1582-10-04 23:59:59"),
                                  QStringLiteral("1582-10-15 00:00:00"), QStringLiteral("2200-12-31 23:59:59")};
        const QString tag = QStringLiteral("边界") + enteredIn.section(u'/', 1); // 边界Shanghai
        QStringList add;
        QStringList expected;
        for (int i = 0; i < moments.size(); ++i) {
            const QString name = tag + QString::number(i);
            add << QStringLiteral("add-bazi") << name << moments[i];
            expected << QStringLiteral("bazi|%1|%2").arg(name, moments[i]);
        }
        QTemporaryDir first, second;
        int code = -1;
        device(enteredIn, first.path(), add << QStringLiteral("sync"), &code);
        QCOMPARE(code, 0);

        QStringList touch;
        for (int i = 0; i < moments.size(); ++i)
            touch << QStringLiteral("note-bazi") << tag + QString::number(i) << QStringLiteral("另一台改过");
        const QStringList seenThere = device(otherZone, second.path(),
                                             QStringList{QStringLiteral("sync"), QStringLiteral("dump")} + touch, &code);
        QCOMPARE(code, 0);
        // New records go up a few at a time, so the other device may list them in another order.
        const auto sorted = [&](const QStringList &lines) {
            QStringList mine = lines.filter(u'|' + tag);
            mine.sort();
            return mine;
        };
        expected.sort();
        QCOMPARE(sorted(seenThere), expected);

        const QStringList seenBack =
            device(enteredIn, first.path(), {QStringLiteral("sync"), QStringLiteral("dump")}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(sorted(seenBack), expected);
    }
};

QTEST_GUILESS_MAIN(TestCloudDevices)
#include "tst_cloud_devices.moc"
