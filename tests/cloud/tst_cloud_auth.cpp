// Sign-up, sign-in, the persisted sign-in in a real Secret Service, expiry and the
// access rules, against a real PocketBase started by the test.
#include "cloud_test_support.h"

#include "service/account/jwt_expiry.h"
#include "service/backend/backend_messages.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace cloudtest;

namespace {

// Builds a token in JWT form with a fixed third piece instead of a real signature, which is enough
// for checks that read only the expiry. With `parts` at 2 the last piece is cut off and
// `header.payload` remains.
QString makeToken(const QByteArray &payloadJson, int parts = 3)
{
    const auto encode = [](const QByteArray &raw) {
        return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    QStringList pieces{encode(R"({"alg":"HS256","typ":"JWT"})"), encode(payloadJson), QStringLiteral("c2ln")};
    return pieces.mid(0, parts).join(QLatin1Char('.'));
}

// Files below `root` whose bytes contain `needle`.
QStringList filesContaining(const QString &root, const QByteArray &needle)
{
    QStringList found;
    // Hidden entries are included, because settings and keyrings usually live in folders whose
    // names start with a dot.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is passed over and does not count as a find.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found << path;
    }
    return found;
}

} // namespace

// One server and its data serve all the tests, so each test signs up names that no other test
// uses. QtTest runs the private slots in the order of their declaration, with initTestCase first
// and init before each test and each data row.
class TestCloudAuth : public QObject {
    Q_OBJECT

    PbTestServer m_server;
    // Optional so that the capture can begin later than the test object does: its constructor
    // installs the message handler at once.
    std::optional<LogCapture> m_log;
    QTemporaryDir m_prefs;
    int m_serial = 0;

    // A service name per test, so one test's keychain entry never reaches another.
    QString service() { return QStringLiteral("tessory-test-%1").arg(++m_serial); }
    // Uses the current number without raising it: after the third call of service() the file is
    // `prefs-3.ini`.
    QString prefsFile() { return m_prefs.filePath(QStringLiteral("prefs-%1.ini").arg(m_serial)); }
    // Whether a keyring is there is told by the environment, and the variable counts as set even
    // when its value is empty. Without it, the tests expect a sign-in to be lost at a restart.
    bool keychainExpected() const { return qEnvironmentVariableIsSet("TESSORY_TEST_KEYRING"); }

private slots:
    void initTestCase()
    {
        // Lets the debug lines of these categories through as well, since later tests look for
        // particular lines in the log.
        QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
        // After QtTest installed its own handler, which this one forwards to.
        m_log.emplace();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    // Each test signs in and up a few times from 127.0.0.1; it starts with no count there.
    void init() { QVERIFY(m_server.forgetRateLimits()); }

    // The rows are built around a fixed instant that the test then passes in as the present, so
    // the machine's clock plays no part.
    void signedInFollowsTheTokensExpiry_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("signedIn");
        // Must stay equal to the instant given to isTokenLive in the test below, or the one-second
        // rows lose their meaning.
        const qint64 now = 1'800'000'000;
        QTest::newRow("one second left") << makeToken(QByteArray(R"({"exp":)") + QByteArray::number(now + 1) + "}") << true;
        QTest::newRow("one second past") << makeToken(QByteArray(R"({"exp":)") + QByteArray::number(now - 1) + "}") << false;
        // The second of expiry already counts as expired: a token is live only while `exp` is
        // later than the present.
        QTest::newRow("exactly now") << makeToken(QByteArray(R"({"exp":)") + QByteArray::number(now) + "}") << false;
        // An expiry written as a string of digits is read like a number, while the word in a later
        // row is not.
        QTest::newRow("exp as text") << makeToken(QByteArray(R"({"exp":")") + QByteArray::number(now + 60) + "\"}") << true;
        QTest::newRow("no exp") << makeToken(R"({"id":"x"})") << false;
        QTest::newRow("exp not a number") << makeToken(R"({"exp":"soon"})") << false;
        // The payload is valid and its expiry far ahead, so only the absent third part can make
        // this token count as dead.
        QTest::newRow("two parts") << makeToken(R"({"exp":9999999999})", 2) << false;
        QTest::newRow("payload not base64url") << QStringLiteral("a.%%%.c") << false;
        QTest::newRow("payload not an object") << makeToken("[1,2]") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void signedInFollowsTheTokensExpiry()
    {
        QFETCH(QString, token);
        QFETCH(bool, signedIn);
        QCOMPARE(isTokenLive(token, QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC)), signedIn);
    }

    void persistedFormReadsBackOrGivesSignedOut()
    {
        const AuthSession store{QStringLiteral("t.o.k"),
                              QJsonObject{{QStringLiteral("id"), QStringLiteral("u1")},
                                          {QStringLiteral("collectionName"), QStringLiteral("users")}}};
        QCOMPARE(AuthSession::fromPersisted(store.persisted()), store);
        // Signed out is stored as empty text, and in the other direction text that is not JSON
        // reads back as signed out, so damaged storage costs the user no more than a new sign-in.
        QCOMPARE(AuthSession().persisted(), QString());
        QCOMPARE(AuthSession::fromPersisted(QStringLiteral("{not json")), AuthSession());
        // A model that is no user record the backend sent is dropped; the token stays.
        const AuthSession odd = AuthSession::fromPersisted(QStringLiteral(R"({"token":"a.b.c","model":{"foo":1}})"));
        QCOMPARE(odd.token, QStringLiteral("a.b.c"));
        QVERIFY(odd.model.isEmpty());
    }

    void signUpReportsTakenNameAndEmail()
    {
        Device device(m_server.url(), service());
        const AuthResult first = await(device.auth->signUp(QStringLiteral("carol@example.com"),
                                                            QStringLiteral("password123"), QStringLiteral("Carol")));
        QVERIFY2(first.success, qPrintable(first.message));
        QVERIFY2(!device.auth->signedIn(), "signing up does not sign in");
        // The sign-up request itself leads to a mail to the new address. The server prints from
        // another process, so the line has to be waited for.
        QVERIFY(m_server.waitForOutput(QStringLiteral("MAILSINK to=carol@example.com")));

        struct Case { const char *email, *name, *message; };
        // Names and addresses are matched without regard to case. In the third row both are taken,
        // and the message about the name wins.
        const Case cases[] = {
            {"other@example.com", "CAROL", "用户名已被占用，如已注册请直接登录"},
            {"Carol@Example.com", "carol2", "邮箱已被占用，如已注册请直接登录"},
            {"carol@example.com", "carol", "用户名已被占用，如已注册请直接登录"},
        };
        for (const Case &c : cases) {
            const AuthResult result = await(device.auth->signUp(QString::fromLatin1(c.email),
                                                                 QStringLiteral("password123"),
                                                                 QString::fromLatin1(c.name)));
            QVERIFY2(!result.success, c.name);
            QCOMPARE(result.message, QString::fromUtf8(c.message));
        }
        // Any other rejection passes the backend's own message through.
        const AuthResult shortPassword = await(device.auth->signUp(QStringLiteral("dan@example.com"),
                                                                    QStringLiteral("short"), QStringLiteral("dan")));
        QVERIFY(!shortPassword.success);
        QCOMPARE(shortPassword.message, QStringLiteral("Failed to create record."));
    }

    void signInByNameOrEmailInAnyCase()
    {
        Device device(m_server.url(), service());
        QVERIFY(await(device.auth->signUp(QStringLiteral("erin@example.com"), QStringLiteral("password123"),
                                          QStringLiteral("Erin")))
                    .success);
        for (const char *identity : {"Erin", "erin", "ERIN@example.com"}) {
            // Signs out before each round, so that a success cannot be left over from the round
            // before.
            device.auth->logout();
            QVERIFY(!device.auth->signedIn());
            const AuthResult result = await(device.auth->login(QString::fromLatin1(identity), QStringLiteral("password123")));
            QVERIFY2(result.success, identity);
            QVERIFY(device.auth->signedIn());
            // The name comes back as it was typed at sign-up, whichever spelling or address was
            // used to sign in.
            QCOMPARE(device.auth->username(), QStringLiteral("Erin"));
            QCOMPARE(device.auth->email(), QStringLiteral("erin@example.com"));
            QCOMPARE(device.auth->verified(), false);
        }
        // Kept for comparison: a refused sign-in must leave the current one as it was, so a
        // mistyped password does not sign anybody out.
        const AuthSession before = device.client->authStore();
        const AuthResult wrong = await(device.auth->login(QStringLiteral("erin"), QStringLiteral("wrongpass1")));
        QVERIFY(!wrong.success);
        QCOMPARE(wrong.message, QStringLiteral("Failed to authenticate."));
        QCOMPARE(device.client->authStore(), before);
    }

    // Ten password sign-ins a minute from one address: the eleventh is refused with 429, and
    // so is the right password after it, so guessing stops there; the user reads why.
    void signInsBeyondTenAMinuteAreRefused()
    {
        Device device(m_server.url(), service());
        QVERIFY(await(device.auth->signUp(QStringLiteral("mia@example.com"), QStringLiteral("password123"),
                                          QStringLiteral("mia")))
                    .success);
        // Each of the ten has to fail as an ordinary wrong password. The sign-up above does not
        // use up one of them, because it is counted separately.
        for (int attempt = 1; attempt <= 10; ++attempt) {
            const AuthResult wrong = await(device.auth->login(QStringLiteral("mia"), QStringLiteral("wrongpass%1").arg(attempt)));
            QVERIFY(!wrong.success);
            QCOMPARE(wrong.message, QStringLiteral("Failed to authenticate."));
        }
        // Empties the captured lines, so the count below sees only what the eleventh attempt
        // logged.
        LogCapture::clear();
        const AuthResult eleventh = await(device.auth->login(QStringLiteral("mia"), QStringLiteral("wrongpass11")));
        QVERIFY(!eleventh.success);
        QCOMPARE(eleventh.message, QStringLiteral("尝试次数过多，请稍后再试"));
        QCOMPARE(LogCapture::lines().filter(QStringLiteral("login error: status 429")).size(), 1);

        const AuthResult right = await(device.auth->login(QStringLiteral("mia"), QStringLiteral("password123")));
        QVERIFY(!right.success);
        QCOMPARE(right.message, QStringLiteral("尝试次数过多，请稍后再试"));
        QVERIFY(!device.auth->signedIn());
        // Goes to the client directly, because an AuthResult is checked here only for its message,
        // while the bare answer shows the status behind it.
        const PbResponse raw = await(device.client->authWithPassword(QStringLiteral("mia"), QStringLiteral("password123")));
        QCOMPARE(raw.status, 429);
        QCOMPARE(backend_messages::describeFailure(raw), QStringLiteral("尝试次数过多，请稍后再试"));
    }

    // Sign-up and the requests that send a mail to an address of the caller's choosing have
    // limits of their own, per address too.
    void accountRequestsHaveLimits_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("perMinute");
        QTest::newRow("sign-up") << QStringLiteral("signUp") << 10;
        QTest::newRow("password reset") << QStringLiteral("reset") << 5;
        QTest::newRow("verification") << QStringLiteral("verification") << 5;
        QTest::newRow("e-mail change") << QStringLiteral("emailChange") << 5;
    }
    void accountRequestsHaveLimits()
    {
        QFETCH(QString, request);
        QFETCH(int, perMinute);
        const QString tag = request.toLower();
        Device device(m_server.url(), service());
        QCOMPARE(signUpAndLogin(device, QStringLiteral("limit_") + tag), QString());
        // The set-up has already sent one sign-up. Without a fresh count, the sign-up row would be
        // refused at its tenth request instead of its eleventh.
        QVERIFY(m_server.forgetRateLimits());
        // Sends one request of the row's kind through the client, so that the raw status can be
        // read. The number makes each new address and name differ, since a repeated sign-up would
        // be refused as taken and not because of the limit.
        const auto send = [&](int n) {
            const QString address = QStringLiteral("limit_%1_%2@example.com").arg(tag).arg(n);
            if (request == QLatin1String("signUp"))
                return await(device.client->createUser(address, QStringLiteral("password123"),
                                                       QStringLiteral("limit_%1_%2").arg(tag).arg(n)));
            if (request == QLatin1String("reset"))
                return await(device.client->requestPasswordReset(device.auth->email()));
            if (request == QLatin1String("verification"))
                return await(device.client->requestVerification(device.auth->email()));
            return await(device.client->requestEmailChange(address));
        };
        for (int n = 1; n <= perMinute; ++n) {
            const PbResponse answer = send(n);
            QVERIFY2(answer.ok(), qPrintable(QStringLiteral("#%1: %2").arg(n).arg(answer.describe())));
        }
        // For a limit of 5, requests 1 to 5 have passed and number 6 is the first to be refused.
        const PbResponse refused = send(perMinute + 1);
        QCOMPARE(refused.status, 429);
        QCOMPARE(backend_messages::describeFailure(refused), QStringLiteral("尝试次数过多，请稍后再试"));
        if (request == QLatin1String("signUp")) {
            // The name and address are new, so the message can come only from the limit. This
            // checks that Auth does not report it as a name already taken.
            const AuthResult viaAuth = await(device.auth->signUp(QStringLiteral("late@example.com"),
                                                                  QStringLiteral("password123"), QStringLiteral("late")));
            QCOMPARE(viaAuth.message, QStringLiteral("尝试次数过多，请稍后再试"));
        }
        // Each kind of request has its own count: signing in still works meanwhile.
        QVERIFY(await(device.auth->login(QStringLiteral("limit_") + tag, QStringLiteral("password123"))).success);
    }

    // The three devices share one service name, which makes each a restart of the same app.
    // Leaving a block destroys its device, and that waits for pending keychain writes, so the next
    // device reads the final state.
    void signInIsKeptAcrossRestartUntilSignOut()
    {
        const QString name = service();
        QString token;
        {
            Device device(m_server.url(), name);
            QCOMPARE(signUpAndLogin(device, QStringLiteral("frank")), QString());
            token = device.client->authStore().token;
        }
        {
            Device restarted(m_server.url(), name);
            // Without a keyring the sign-in lived only in the first device's memory, so the second
            // one starts signed out.
            QCOMPARE(restarted.auth->signedIn(), keychainExpected());
            if (keychainExpected()) {
                QCOMPARE(restarted.client->authStore().token, token);
                QCOMPARE(restarted.auth->username(), QStringLiteral("frank"));
            }
            restarted.auth->logout();
        }
        // Made after the sign-out has been written, so a token found here would mean that the
        // stored entry outlived it.
        Device afterSignOut(m_server.url(), name);
        QVERIFY(!afterSignOut.auth->signedIn());
        QVERIFY(afterSignOut.client->authStore().token.isEmpty());
    }

    // Covers a sign-in found in the preference file: a device takes it over at its start and
    // removes it from there, whether or not a keyring is present to receive it.
    void preferenceSignInMovesIntoTheSecretService()
    {
        const QString name = service();
        QString persisted;
        {
            Device device(m_server.url(), name);
            QCOMPARE(signUpAndLogin(device, QStringLiteral("grace")), QString());
            persisted = device.client->authStore().persisted();
            // Signing out clears the stored entry after its text was copied, so the next device
            // can get the sign-in from the preference file alone.
            device.auth->logout();
        }
        const QString prefs = prefsFile();
        // The temporary settings object writes the file when it is destroyed at the end of this
        // statement, before the next device reads it.
        QSettings(prefs, QSettings::IniFormat).setValue(QStringLiteral("pb_auth"), persisted);
        {
            // Has to be signed in even without a keyring, because the token read from the file is
            // used in this run in any case.
            Device moved(m_server.url(), name, prefs);
            QVERIFY(moved.auth->signedIn());
            QCOMPARE(moved.auth->username(), QStringLiteral("grace"));
        }
        QVERIFY2(!QSettings(prefs, QSettings::IniFormat).contains(QStringLiteral("pb_auth")),
                 "the token must not stay in the preference file");
        // Gets no preference file, so only the keychain can supply the sign-in now.
        Device again(m_server.url(), name);
        QCOMPARE(again.auth->signedIn(), keychainExpected());
    }

    void expiredTokenCountsAsSignedOutAndIsNotSent()
    {
        Device device(m_server.url(), service());
        QCOMPARE(signUpAndLogin(device, QStringLiteral("heidi")), QString());
        // This record is the probe for what follows: its owner sees it in a list and a guest does
        // not.
        const PbResponse made = await(device.client->createRecord(
            QStringLiteral("qimen"), QJsonObject{{QStringLiteral("author"), device.client->userId()},
                                                 {QStringLiteral("question"), QStringLiteral("问")}}));
        QVERIFY2(made.ok(), qPrintable(made.describe()));

        const qint64 exp = *tokenExpiry(device.client->authStore().token);
        // Moves only the client's clock, to the very second of expiry, which is the first moment
        // the token no longer counts.
        device.client->setClock([exp] { return QDateTime::fromSecsSinceEpoch(exp, Qt::UTC); });
        QVERIFY(!device.auth->signedIn());
        const PbResponse list = await(device.client->listPage(QStringLiteral("qimen"), 1, 1000));
        QVERIFY(list.ok());
        // The request succeeds as a guest's and the access rules hide the record. By the server's
        // own clock the token is still good, so a record in this list would show that it had been
        // sent.
        QCOMPARE(list.body.value(QLatin1String("items")).toArray().size(), 0);

        // An empty clock brings back the real time. The token was kept all along, so the same
        // sign-in is live again without a new login.
        device.client->setClock({});
        QVERIFY(device.auth->signedIn());
        const PbResponse own = await(device.client->listPage(QStringLiteral("qimen"), 1, 1000));
        QCOMPARE(own.body.value(QLatin1String("items")).toArray().size(), 1);
    }

    // Tries each kind of access to one user's record, first as another signed-in user and then as
    // a guest who never signs in.
    void otherUsersAndGuestsSeeAndChangeNothing()
    {
        Device alice(m_server.url(), service());
        QCOMPARE(signUpAndLogin(alice, QStringLiteral("ivan")), QString());
        Device bob(m_server.url(), service());
        QCOMPARE(signUpAndLogin(bob, QStringLiteral("judy")), QString());
        Device guest(m_server.url(), service());

        const QJsonObject body{{QStringLiteral("author"), alice.client->userId()},
                               {QStringLiteral("name"), QStringLiteral("甲")}};
        const PbResponse made = await(alice.client->createRecord(QStringLiteral("bazi"), body));
        QVERIFY2(made.ok(), qPrintable(made.describe()));
        const QString id = made.body.value(QLatin1String("id")).toString();

        for (Device *other : {&bob, &guest}) {
            const PbResponse list = await(other->client->listPage(QStringLiteral("bazi"), 1, 1000));
            QVERIFY(list.ok());
            // Listing is not refused: the rules filter the records, so an outsider gets a good
            // answer with nothing in it.
            QCOMPARE(list.body.value(QLatin1String("items")).toArray().size(), 0);
            // Asking for a hidden record by its id answers 404, the same as for an id that does
            // not exist; changing and deleting it do so too.
            QCOMPARE(await(other->client->send("GET", QStringLiteral("/api/collections/bazi/records/") + id)).status, 404);
            QCOMPARE(await(other->client->updateRecord(QStringLiteral("bazi"), id,
                                                        QJsonObject{{QStringLiteral("name"), QStringLiteral("乙")}}))
                         .status,
                     404);
            QCOMPARE(await(other->client->deleteRecord(QStringLiteral("bazi"), id)).status, 404);
            // Writing a record in someone else's name is refused too.
            QCOMPARE(await(other->client->createRecord(QStringLiteral("bazi"), body)).status, 400);
        }
        // An owner cannot hand a record to another user.
        QCOMPARE(await(alice.client->updateRecord(QStringLiteral("bazi"), id,
                                                   QJsonObject{{QStringLiteral("author"), bob.client->userId()}}))
                     .status,
                 404);
        // Read back by the owner, to show that the refused changes and deletions left the record
        // as it was.
        const PbResponse still = await(alice.client->send("GET", QStringLiteral("/api/collections/bazi/records/") + id));
        QCOMPARE(still.body.value(QLatin1String("name")).toString(), QStringLiteral("甲"));
    }

    void deletingTheAccountRemovesItsRecordsAndSignsOut()
    {
        Device device(m_server.url(), service());
        QCOMPARE(signUpAndLogin(device, QStringLiteral("ken")), QString());
        // Gives the account a record of each kind, so the deletion is tried with all three
        // collections in use.
        for (const char *kind : {"bazi", "liuyao", "qimen"})
            QVERIFY(await(device.client->createRecord(QString::fromLatin1(kind),
                                                       QJsonObject{{QStringLiteral("author"), device.client->userId()}}))
                        .ok());
        QVERIFY(await(device.auth->deleteAccount()).success);
        QVERIFY(!device.auth->signedIn());
        // The text that would be stored must be empty as well, or a restart could bring back a
        // sign-in for an account that is gone.
        QVERIFY(device.client->authStore().persisted().isEmpty());

        // The same name signs up afresh and finds none of the old records.
        QCOMPARE(signUpAndLogin(device, QStringLiteral("ken")), QString());
        for (const char *kind : {"bazi", "liuyao", "qimen"}) {
            const PbResponse list = await(device.client->listPage(QString::fromLatin1(kind), 1, 1000));
            QCOMPARE(list.body.value(QLatin1String("items")).toArray().size(), 0);
        }
    }

    // Takes one device through a sign-in, two failing requests and a sign-out, and then searches
    // the places where its token could have been left: the log, the files and the server's output.
    void tokenAppearsInNoLogLineOrFile()
    {
        QString token;
        {
            Device device(m_server.url(), service(), prefsFile());
            QCOMPARE(signUpAndLogin(device, QStringLiteral("leo")), QString());
            // Has to be read before the sign-out below, which empties the session.
            token = device.client->authStore().token;
            // Failures log the request's outcome: none of it may carry the token.
            await(device.auth->login(QStringLiteral("leo"), QStringLiteral("wrongpass1")));
            await(device.client->updateRecord(QStringLiteral("bazi"), QStringLiteral("missing"), {}));
            device.auth->logout();
        }
        QVERIFY(!token.isEmpty());
        // Sections count from 0, so 2 takes the third part, as `c` in `a.b.c`. The search uses the
        // signature alone, so a token that was logged or stored without its first parts is found
        // too.
        const QByteArray signature = token.section(QLatin1Char('.'), 2).toLatin1();
        const QStringList lines = LogCapture::lines();
        // Proves that the capture was working: with no lines at all, the loop below would pass
        // without having checked anything.
        QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("auth changed:")));
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QString::fromLatin1(signature)), qPrintable(line));
        // Not in the preference file, nor anywhere under HOME (the keyring file is encrypted).
        QVERIFY(filesContaining(m_prefs.path(), signature).isEmpty());
        QCOMPARE(filesContaining(QDir::homePath(), signature), QStringList());
        // The server's own printed output is searched too, since the token reaches it with the
        // requests.
        QVERIFY(!m_server.output().contains(QString::fromLatin1(signature)));
    }

    void plainHttpOffTheMachineIsRefused()
    {
        QVERIFY(PbClient::isAllowedBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:8090"))));
        QVERIFY(PbClient::isAllowedBaseUrl(QUrl(QStringLiteral("http://[::1]:8090"))));
        QVERIFY(PbClient::isAllowedBaseUrl(QUrl(QStringLiteral("https://pb.example.com"))));
        QVERIFY(!PbClient::isAllowedBaseUrl(QUrl(QStringLiteral("http://pb.example.com"))));
        // An address in a private network is still another machine, so plain http is refused there
        // as well.
        QVERIFY(!PbClient::isAllowedBaseUrl(QUrl(QStringLiteral("http://192.168.1.2:8090"))));
        PbClient client(QUrl(QStringLiteral("http://pb.example.com")), nullptr);
        const PbResponse answer = await(client.authWithPassword(QStringLiteral("a"), QStringLiteral("b")));
        // The refusal comes back as an ordinary answer and not as an exception. 0 is no HTTP
        // status, so a caller that checks ok() sees a failure.
        QCOMPARE(answer.status, 0);
        QVERIFY(!answer.ok());
    }
};

// Runs the tests under a QCoreApplication, so they need no display but still have the event loop
// that networking depends on.
QTEST_GUILESS_MAIN(TestCloudAuth)
#include "tst_cloud_auth.moc"
