// BENCH backend.*: how many devices one PocketBase of ours serves on this machine.
//
// Each simulated device has its own account and does what a signed-in app does against the
// server: it opens the realtime stream and subscribes to the three record collections, lists
// its records (1,000 of them), uploads 50 new ones and then changes one record a second until
// the step ends. Devices join over the first ten seconds of a step, as apps that start one
// after another would, and the step grows (10, 25, 50, 75, 100, 150, 200, …) until the 99th
// percentile of request times passes 500 ms, a request fails, or the time budget is spent.
//
// Accounts are made by a superuser in batch requests (their records go straight into the
// server's database file), and each device's token comes from the superuser's impersonate
// endpoint: the server allows ten password sign-ins a minute per address, and every
// simulated device shares 127.0.0.1. Seeding is not measured.
#include "pb_test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Must not exceed the perPage=1000 that download() asks for, or its count check would fail. After
// a step an account also holds its uploads, but the page size still cuts the answer to 1,000.
constexpr int kOwnRecords = 1000;
constexpr int kUploads = 50;
constexpr qint64 kRampMs = 10000;      // devices join spread over this long
constexpr qint64 kHoldMs = 20000;      // then all of them keep going this long
constexpr qint64 kDrainCapMs = 20000;  // requests still open this long after the step fail
constexpr int kRequestTimeoutMs = 30000;
constexpr double kP99LimitMs = 500.0;
constexpr qint64 kBudgetMs = 9 * 60 * 1000; // the whole run, seeding included
// Must ascend: each step keeps the devices of the step before and seeds the difference.
const int kSteps[] = {10, 25, 50, 75, 100, 150, 200, 300, 400, 600, 800};

const QString kSuperuser = QStringLiteral("bench@example.com");
const QString kSuperPassword = QStringLiteral("bench-password-123");

// The one time base for request times, step ends and the budget, so values taken in different
// places can be subtracted. main() starts it before any of them is read.
QElapsedTimer g_clock;
// TESSORY_LOAD_REALTIME=0 leaves the realtime streams out, to see what they cost the server.
bool g_realtime = true;

// The flush makes each line appear at once even when stdout is a pipe.
void bench(const char *name, double value, const char *unit)
{
    std::printf("BENCH %s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

void note(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Keeps the first three fields, the 1, 5 and 15 minute averages, and drops the rest of the line.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// User plus system CPU of another process, in milliseconds (all its threads).
double serverCpuMs(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    // The command name may hold spaces; the fields count from the closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Splitting after the parenthesis makes fields[0] the process state, which is field 3 in the
    // proc numbering. User and system time, fields 14 and 15, are therefore at indexes 11 and 12,
    // and 13 entries are needed.
    if (fields.size() < 13)
        return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    // Clock ticks to milliseconds: at 100 ticks a second, 250 ticks are 2,500 ms.
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The kernel gives VmRSS in kB, so a line with 51200 kB returns 50. An unreadable file or an
// absent line returns 0, which cannot raise the maximum the caller keeps.
double serverRssMb(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Takes its own copy, since sorting must not reorder the step's samples. It picks the nearest rank
// without interpolating: for 200 values and p = 0.99, 0.99 × 199 + 0.5 = 197.51, so index 197 is
// returned.
double percentile(std::vector<float> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// Runs the event loop for `ms`, or until `done` says so (asked every 50 ms), without
// spinning: a busy client would take CPU from the server on a two-core machine.
void runFor(qint64 ms, const std::function<bool()> &done = {})
{
    QEventLoop loop;
    // The loop is the timer's context, so an early return drops the timer together with the loop.
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    QTimer poll;
    if (done) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(50);
        // Asked once before exec(), because a condition that already holds should not cost a 50 ms
        // poll.
        if (done())
            return;
    }
    loop.exec();
}

// The status is 0 when no HTTP answer came.
struct Answer {
    int status = 0;
    QByteArray body;
    QString error;
};

// One request of the set-up (superuser work), waited for.
Answer call(QNetworkAccessManager &network, const QUrl &url, const QByteArray &verb, const QString &token,
            const QJsonObject &body = {}, int timeoutMs = 120000)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", token.toUtf8());
    request.setTransferTimeout(timeoutMs);
    // An empty object sends no body at all, not "{}".
    QNetworkReply *reply = network.sendCustomRequest(request, verb,
                                                     body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Other events of this thread run while this loop waits. The set-up calls fall before the
    // first step or between steps, when the devices are stopped and their streams closed.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // errorString() holds text even after a success, so callers judge by the status or by the
    // token in the body.
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->errorString()};
    reply->deleteLater();
    return answer;
}

// Always 15 characters for the counts used here: device 7 is u00000000000007.
QString userId(int device)
{
    return QStringLiteral("u%1").arg(device, 14, 10, QLatin1Char('0'));
}

// Built from the two numbers alone, so change() can name a seeded record without having kept the
// list. Device 7, record 42 is r000007x0000042, 15 characters again.
QString recordId(int device, int record)
{
    return QStringLiteral("r%1x%2").arg(device, 6, 10, QLatin1Char('0')).arg(record, 7, 10, QLatin1Char('0'));
}

// Carries no id, so the server assigns one and the same device can upload the same numbers again
// in a later step.
QJsonObject qimenBody(const QString &author, int n)
{
    return QJsonObject{
        {QStringLiteral("author"), author},
        {QStringLiteral("date"), QStringLiteral("2024-05-01T04:30:00.000Z")},
        {QStringLiteral("randomDate"), QStringLiteral("2024-05-01T04:30:00.000Z")},
        {QStringLiteral("question"), QStringLiteral("问题%1").arg(n)},
        {QStringLiteral("summary"), QStringLiteral("一段说明文字，长度与常见记录相近。").repeated(3)},
        {QStringLiteral("tags"), QStringLiteral("工作,出行")},
    };
}

// Accounts for devices [from, to) through the server (a superuser's batch requests, so the
// server hashes the passwords and checks every field), then their records straight into the
// server's SQLite file in one transaction: through the API, 1,000 records took the loaded
// machine one to two seconds per device, which left no time to measure. The server keeps no
// copy of record rows, and each device's first list checks that it sees all of its records.
QString seedDevices(QNetworkAccessManager &admin, const QUrl &base, const QString &superToken, const QString &dataDir,
                    int from, int to)
{
    // main() sets the server's maxRequests to 100 as well; a larger batch here needs a larger
    // limit there.
    constexpr int kPerBatch = 100;
    for (int first = from; first < to; first += kPerBatch) {
        QJsonArray requests;
        for (int index = first; index < std::min(to, first + kPerBatch); ++index) {
            const QString name = QStringLiteral("device%1").arg(index);
            requests.append(QJsonObject{
                {QStringLiteral("method"), QStringLiteral("POST")},
                {QStringLiteral("url"), QStringLiteral("/api/collections/users/records")},
                {QStringLiteral("body"), QJsonObject{{QStringLiteral("id"), userId(index)},
                                                     {QStringLiteral("username"), name},
                                                     {QStringLiteral("email"), name + QStringLiteral("@example.com")},
                                                     {QStringLiteral("password"), QStringLiteral("password123")},
                                                     {QStringLiteral("passwordConfirm"), QStringLiteral("password123")}}}});
        }
        const Answer made = call(admin, base.resolved(QUrl(QStringLiteral("/api/batch"))), "POST", superToken,
                                 QJsonObject{{QStringLiteral("requests"), requests}});
        if (made.status != 200)
            return QStringLiteral("making accounts %1… failed: %2 %3").arg(first).arg(made.status).arg(QString::fromUtf8(made.body.left(500)));
    }

    sqlite3 *db = nullptr;
    const QByteArray path = (dataDir + QStringLiteral("/data.db")).toUtf8();
    // Without the CREATE flag a wrong path is an error instead of a new, empty database.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails, so it is closed here too; closing
        // a null handle does nothing.
        sqlite3_close(db);
        return QStringLiteral("cannot open %1").arg(QString::fromUtf8(path));
    }
    // The running server has the same file open, so a lock it holds is waited for up to a minute
    // instead of failing the seeding at once.
    sqlite3_busy_timeout(db, 60000);
    sqlite3_stmt *insert = nullptr;
    QString error;
    const char *sql = "INSERT INTO qimen (id, author, date, randomDate, question, summary, tags, created, updated) "
                      "VALUES (?, ?, '2024-05-01 04:30:00.000Z', '2024-05-01 04:30:00.000Z', ?, ?, '工作,出行', "
                      "'2026-01-01 00:00:00.000Z', '2026-01-01 00:00:00.000Z')";
    // IMMEDIATE takes the write lock at the start, so a conflict with the server shows up here and
    // not after part of the rows has been inserted.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        const QByteArray summary = QStringLiteral("一段说明文字，长度与常见记录相近。").repeated(3).toUtf8();
        for (int index = from; index < to && error.isEmpty(); ++index) {
            const QByteArray author = userId(index).toUtf8();
            for (int r = 0; r < kOwnRecords; ++r) {
                const QByteArray id = recordId(index, r).toUtf8();
                const QByteArray question = QStringLiteral("问题%1").arg(r).toUtf8();
                // id and question die at the end of each pass while the statement keeps its
                // bindings, so SQLite must copy them. The summary outlives the loop and can be
                // bound as SQLITE_STATIC without a copy.
                sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, author.constData(), int(author.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, question.constData(), int(question.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 4, summary.constData(), int(summary.size()), SQLITE_STATIC);
                if (sqlite3_step(insert) != SQLITE_DONE) {
                    error = QString::fromUtf8(sqlite3_errmsg(db));
                    // Leaves the record loop only; the test of `error` in the outer loop then
                    // stops the remaining devices.
                    break;
                }
                // A stepped statement must be reset before its parameters can be bound again.
                sqlite3_reset(insert);
            }
        }
    }
    // Finalized before the close, since sqlite3_close() refuses a connection that still has
    // statements. After a failed prepare the pointer is null, which finalize accepts.
    sqlite3_finalize(insert);
    // A failure drops every row of this call, but the accounts made above stay in the server.
    sqlite3_exec(db, error.isEmpty() ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return error.isEmpty() ? QString() : QStringLiteral("seeding records failed: ") + error;
}

// What one step measured.
struct Step {
    // A successful request goes into `all` and into either `reads` or `writes`. Event delays stay
    // apart and do not count toward the p99 that decides whether the step held.
    std::vector<float> all, reads, writes, eventDelays;
    int failures = 0;
    QString firstFailure;
    // Raised when a request is sent and lowered when it finishes, whatever the outcome. The
    // realtime stream is not counted, or the drain could never reach 0.
    int inFlight = 0;
    qint64 changesDone = 0;
    qint64 eventsSeen = 0;
    qint64 lastCompletionMs = 0;

    // Later failures raise the count, but the text of the first one is kept, as the others often
    // follow from it.
    void fail(const QString &why)
    {
        if (failures++ == 0)
            firstFailure = why;
    }
};

// One simulated app, used again in each later step. Its work is a chain in which an answer starts
// the next stage: greeting, subscription, download, uploads, then timed changes. A step must call
// start(), stop(), abortOpen() and closeStream() in that order, because the device writes into a
// Step it does not own.
class SimDevice {
public:
    SimDevice(int index, const QUrl &base, const QString &token)
        : m_index(index), m_base(base), m_token(token)
    {
        m_network.setAutoDeleteReplies(false);
    }
    ~SimDevice() { closeStream(); }

    // Resets the per-step state, so each step uploads anew and changes records from number 0
    // again. Without streams no greeting would start the chain, so it begins with the download.
    void start(Step *step)
    {
        m_step = step;
        m_stopping = false;
        m_changes = 0;
        m_uploaded = 0;
        m_pending.clear();
        if (g_realtime)
            openStream();
        else
            download();
    }

    // No new requests; the stream stays open so that the events of the last changes arrive.
    void stop()
    {
        m_stopping = true;
        // Also cancels a first change still waiting for its random delay, because that single shot
        // has this timer as its context.
        m_changeTimer.reset();
    }

    void closeStream()
    {
        // A stream the server never greeted is a request that did not finish in the step.
        if (m_stream && !m_greeted && m_step)
            m_step->fail(QStringLiteral("device %1: no realtime greeting by the step's cap").arg(m_index));
        if (m_stream) {
            QNetworkReply *stream = m_stream;
            // Cleared and disconnected before abort(), which emits finished() itself; otherwise
            // this deliberate close would count as a stream failure.
            m_stream = nullptr;
            QObject::disconnect(stream, nullptr, nullptr, nullptr);
            stream->abort();
            stream->deleteLater();
        }
    }

    void abortOpen()
    {
        // Replies are children of their manager, and findChildren() returns a separate list, so
        // aborting while walking it is fine. Each abort runs the reply's finished handler, which
        // counts a failure and lowers inFlight. The stream is left to closeStream().
        for (QNetworkReply *reply : m_network.findChildren<QNetworkReply *>())
            if (reply != m_stream && reply->isRunning())
                reply->abort();
    }

private:
    enum Kind { Read, Write };

    // Sends one timed request and runs `then` after a 2xx answer. A failure ends the chain at that
    // point; the changes go on, since a timer drives them.
    void request(const QByteArray &verb, const QString &path, const QJsonObject &body, Kind kind,
                 std::function<void(const QByteArray &)> then)
    {
        // The single gate that ends every chain after stop(): answers still arriving are recorded,
        // but the next stage sends nothing.
        if (m_stopping)
            return;
        QNetworkRequest request(m_base.resolved(QUrl(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Authorization", m_token.toUtf8());
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setTransferTimeout(kRequestTimeoutMs);
        // Taken before the request is handed over, so time spent waiting for a free connection
        // counts as part of its duration.
        const qint64 sent = g_clock.nsecsElapsed();
        // Captured by value in the handler, so the answer is charged to the step that sent the
        // request.
        Step *step = m_step;
        ++step->inFlight;
        QNetworkReply *reply = m_network.sendCustomRequest(
            request, verb, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, sent, kind, step, verb, path,
                                                                   then = std::move(then)] {
            --step->inFlight;
            const float ms = float(g_clock.nsecsElapsed() - sent) / 1e6f;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray answer = reply->readAll();
            reply->deleteLater();
            // Failures move this mark too, since the step's wall time has to cover them.
            step->lastCompletionMs = g_clock.elapsed();
            if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
                step->fail(QStringLiteral("%1 %2: %3 %4").arg(QString::fromLatin1(verb), path).arg(status).arg(
                    reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("still open at the step's cap")
                                                                             : reply->errorString()));
                // A failed request leaves no time sample, so the percentiles describe successes
                // alone. held() makes up for that by demanding zero failures.
                return;
            }
            step->all.push_back(ms);
            (kind == Read ? step->reads : step->writes).push_back(ms);
            if (then)
                then(answer);
        });
    }

    void openStream()
    {
        QNetworkRequest request(m_base.resolved(QUrl(QStringLiteral("/api/realtime"))));
        request.setRawHeader("Accept", "text/event-stream");
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // Drops a partial event that the previous step's stream may have left behind.
        m_streamBuffer.clear();
        m_greeted = false;
        m_stream = m_network.get(request);
        const qint64 opened = g_clock.nsecsElapsed();
        QNetworkReply *stream = m_stream;
        Step *step = m_step;
        QObject::connect(stream, &QNetworkReply::readyRead, stream, [this, stream, step, opened] {
            m_streamBuffer += stream->readAll();
            qsizetype end;
            // A chunk from the network may end inside an event or hold several, so the buffer is
            // cut at each blank line and the remainder waits for more data.
            while ((end = m_streamBuffer.indexOf("\n\n")) >= 0) {
                const QByteArray event = m_streamBuffer.left(end);
                m_streamBuffer.remove(0, end + 2);
                onEvent(event, step, opened);
            }
        });
        QObject::connect(stream, &QNetworkReply::finished, stream, [this, stream, step] {
            // closeStream() clears m_stream first, so a match here means the stream ended without
            // being asked to.
            if (m_stream == stream)
                step->fail(QStringLiteral("the realtime stream closed: %1").arg(stream->errorString()));
        });
    }

    // Handles one event. The text after "event:" is compared as it stands, so the greeting must
    // have no space after the colon.
    void onEvent(const QByteArray &event, Step *step, qint64 opened)
    {
        QByteArray name, data;
        for (const QByteArray &line : event.split('\n')) {
            if (line.startsWith("event:"))
                name = line.mid(6);
            else if (line.startsWith("data:"))
                data = line.mid(5);
        }
        const QJsonObject json = QJsonDocument::fromJson(data).object();
        if (name == "PB_CONNECT") {
            m_greeted = true;
            // The stream's opening counts as a read: the time until the server said hello.
            const float ms = float(g_clock.nsecsElapsed() - opened) / 1e6f;
            step->all.push_back(ms);
            step->reads.push_back(ms);
            const QJsonObject subscribe{
                {QStringLiteral("clientId"), json.value(QStringLiteral("clientId")).toString()},
                {QStringLiteral("subscriptions"), QJsonArray{QStringLiteral("bazi/*"), QStringLiteral("liuyao/*"),
                                                             QStringLiteral("qimen/*")}}};
            // The download waits for this answer, so the subscriptions are in place before the
            // first change whose event is to be timed.
            request("POST", QStringLiteral("/api/realtime"), subscribe, Write, [this](const QByteArray &) { download(); });
            return;
        }
        const QString id = json.value(QStringLiteral("record")).toObject().value(QStringLiteral("id")).toString();
        // Just the ids that change() entered are timed; events for uploads or for other devices'
        // records find no entry and are ignored.
        const auto pending = m_pending.find(id);
        if (pending != m_pending.end()) {
            ++step->eventsSeen;
            // Measured from the sending of the change and not from its answer, so the event may
            // well arrive before that answer.
            step->eventDelays.push_back(float(g_clock.nsecsElapsed() - pending.value()) / 1e6f);
            m_pending.erase(pending);
        }
    }

    // Sends its three lists without waiting in between. The answer to the qimen list alone leads
    // on to upload().
    void download()
    {
        // All three kinds, as a sync does; only qimen holds this device's records.
        for (const char *kind : {"bazi", "liuyao"})
            request("GET", QStringLiteral("/api/collections/%1/records?perPage=1000&skipTotal=1").arg(QLatin1String(kind)),
                    {}, Read, {});
        Step *step = m_step;
        request("GET", QStringLiteral("/api/collections/qimen/records?perPage=1000&skipTotal=1"), {}, Read,
                [this, step](const QByteArray &page) {
                    // Every record carries its author once: a cheap count without parsing the page.
                    const qsizetype got = page.count("\"author\":");
                    if (got != kOwnRecords)
                        step->fail(QStringLiteral("device %1 listed %2 records, not %3").arg(m_index).arg(got).arg(kOwnRecords));
                    upload();
                });
    }

    // Sends one record and calls itself again on the answer, so a device never has two uploads
    // open. A failed upload stops the chain, and that device makes no changes in this step.
    void upload()
    {
        if (m_uploaded == kUploads) {
            startChanges();
            return;
        }
        const int n = m_uploaded++;
        request("POST", QStringLiteral("/api/collections/qimen/records"), qimenBody(userId(m_index), 100000 + n), Write,
                [this](const QByteArray &) { upload(); });
    }

    void startChanges()
    {
        // The last upload may be answered during the drain, after stop() has removed the timer; a
        // timer made then would go on ticking past the step.
        if (m_stopping)
            return;
        m_changeTimer = std::make_unique<QTimer>();
        m_changeTimer->setInterval(1000);
        QObject::connect(m_changeTimer.get(), &QTimer::timeout, [this] { change(); });
        // Devices that finished their sync together must not change in lockstep.
        QTimer::singleShot(QRandomGenerator::global()->bounded(1000), m_changeTimer.get(), [this] {
            change();
            m_changeTimer->start();
        });
    }

    // Does not wait for the previous change, so a slow server collects several open requests per
    // device.
    void change()
    {
        const QString id = recordId(m_index, m_changes % kOwnRecords);
        const int n = ++m_changes;
        // Noted before sending, because the event can overtake the answer. Changing a record again
        // before its event came would replace the older time.
        m_pending.insert(id, g_clock.nsecsElapsed());
        Step *step = m_step;
        request("PATCH", QStringLiteral("/api/collections/qimen/records/") + id,
                QJsonObject{{QStringLiteral("summary"), QStringLiteral("第%1次改动").arg(n)}}, Write,
                [step](const QByteArray &) { ++step->changesDone; });
    }

    int m_index;
    QUrl m_base;
    QString m_token;
    QNetworkAccessManager m_network;
    // Non-null while the stream is meant to be open; the finished handler relies on that.
    QNetworkReply *m_stream = nullptr;
    QByteArray m_streamBuffer;
    bool m_greeted = false;
    std::unique_ptr<QTimer> m_changeTimer;
    // Record id to the g_clock nanoseconds at which its change was sent. An entry whose event
    // never comes stays until the next start().
    QHash<QString, qint64> m_pending;
    // Not owned. It points to a local of main()'s step loop and must not be used after that step's
    // closeStream().
    Step *m_step = nullptr;
    bool m_stopping = true;
    int m_changes = 0;
    int m_uploaded = 0;
};

struct Result {
    int devices = 0;
    double p50 = 0, p99 = 0, readP99 = 0, writeP99 = 0, eventP99 = 0;
    double requestsPerS = 0, serverCpu = 0, clientCpu = 0, rssMb = 0;
    qint64 requests = 0, changes = 0, events = 0;
    int failures = 0;
    QString firstFailure;
    // Exactly 500 ms still holds; a single failure does not, however fast the rest was.
    bool held() const { return failures == 0 && p99 <= kP99LimitMs; }
};

} // namespace

int main(int argc, char **argv)
{
    // Hundreds of devices hold two or three sockets each; the server inherits the limit.
    rlimit files{};
    // Raises the soft limit to the hard one, which needs no privileges; it must happen before the
    // server process is started.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    QCoreApplication app(argc, argv);
    // Keeps the loopback traffic from going through a proxy configured on the machine.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    g_clock.start();
    // Anything but "0", an unset variable included, keeps the streams on.
    g_realtime = qEnvironmentVariable("TESSORY_LOAD_REALTIME") != QStringLiteral("0");
    if (!g_realtime)
        note(QStringLiteral("without realtime streams (TESSORY_LOAD_REALTIME=0)"));
    note(QStringLiteral("load average at start: %1 (%2 cores)").arg(loadAverage()).arg(sysconf(_SC_NPROCESSORS_ONLN)));

    PbTestServer server;
    if (!server.start())
        qFatal("%s", qPrintable(server.error()));
    const QUrl base = server.url();
    const qint64 pid = server.pid();

    // A superuser from the command line, while the server runs on the same database.
    QProcess cli;
    cli.setProcessChannelMode(QProcess::MergedChannels);
    cli.start(QStringLiteral(TESSORY_POCKETBASE),
              {QStringLiteral("superuser"), QStringLiteral("upsert"), kSuperuser, kSuperPassword,
               QStringLiteral("--dir=") + server.dataDir()});
    cli.waitForFinished(60000);
    // The command exits with 0 even when it fails: only its text tells.
    if (const QByteArray said = cli.readAll(); !said.contains("Successfully"))
        qFatal("no superuser: %s", said.constData());

    QNetworkAccessManager admin;
    const Answer signedIn = call(admin, base.resolved(QUrl(QStringLiteral("/api/collections/_superusers/auth-with-password"))),
                                 "POST", {},
                                 QJsonObject{{QStringLiteral("identity"), kSuperuser}, {QStringLiteral("password"), kSuperPassword}});
    const QString superToken = QJsonDocument::fromJson(signedIn.body).object().value(QStringLiteral("token")).toString();
    if (superToken.isEmpty())
        qFatal("superuser sign-in failed: %d %s", signedIn.status, signedIn.body.constData());
    // Batch requests are off on a fresh server; seeding needs them, the devices do not.
    const Answer batchOn = call(admin, base.resolved(QUrl(QStringLiteral("/api/settings"))), "PATCH", superToken,
                                QJsonObject{{QStringLiteral("batch"),
                                             QJsonObject{{QStringLiteral("enabled"), true},
                                                         {QStringLiteral("maxRequests"), 100},
                                                         {QStringLiteral("timeout"), 120},
                                                         {QStringLiteral("maxBodySize"), 256 * 1024 * 1024}}}});
    if (batchOn.status != 200)
        qFatal("cannot turn batch requests on: %d %s", batchOn.status, batchOn.body.constData());

    // Grows from step to step, and its size is the index of the next device to seed. It is
    // declared after the server, so the devices are destroyed first.
    std::vector<std::unique_ptr<SimDevice>> devices;
    double seedMs = 0;
    qint64 seeded = 0;
    std::vector<Result> results;
    for (const int count : kSteps) {
        // A step costs its seeding (at the rate seen so far), its run and its drain.
        const double seedGuess = seeded ? seedMs / double(seeded) * double(count - int(devices.size())) : 0;
        // The fixed part is 10 + 20 + 20 = 50 s. For the seeding, 10 devices made in 2,000 ms give
        // a guess of 3,000 ms for the 15 more that step 25 needs; the first step has no rate yet
        // and guesses 0.
        if (g_clock.elapsed() + qint64(seedGuess) + kRampMs + kHoldMs + kDrainCapMs > kBudgetMs) {
            note(QStringLiteral("step %1: skipped, it would pass the run's time budget").arg(count));
            break;
        }
        QElapsedTimer seedClock;
        seedClock.start();
        if (const QString error = seedDevices(admin, base, superToken, server.dataDir(), int(devices.size()), count);
            !error.isEmpty())
            qFatal("%s", qPrintable(error));
        for (int index = int(devices.size()); index < count; ++index) {
            // The duration is in seconds, one day, so no token expires during the run.
            const Answer as = call(admin, base.resolved(QUrl(QStringLiteral("/api/collections/users/impersonate/") + userId(index))),
                                   "POST", superToken, QJsonObject{{QStringLiteral("duration"), 86400}});
            const QString token = QJsonDocument::fromJson(as.body).object().value(QStringLiteral("token")).toString();
            if (token.isEmpty())
                qFatal("impersonating device %d failed: %d %s", index, as.status, as.body.constData());
            devices.push_back(std::make_unique<SimDevice>(index, base, token));
            ++seeded;
        }
        seedMs += double(seedClock.elapsed());
        note(QStringLiteral("step %1: seeded, %2 accounts with %3 records each so far (%4 s seeding in all)")
                 .arg(count).arg(seeded).arg(kOwnRecords).arg(seedMs / 1000.0, 0, 'f', 1));

        // The devices and the timers below keep its address, so all requests and streams must have
        // ended before this pass of the loop does.
        Step step;
        const qint64 began = g_clock.elapsed();
        // Read after the seeding, so the CPU spent on making accounts and rows is left out of the
        // step's figures.
        const double serverCpuBefore = serverCpuMs(pid);
        const double clientCpuBefore = processCpuMs();
        double rss = 0;
        QTimer rssProbe;
        QObject::connect(&rssProbe, &QTimer::timeout, [&] { rss = std::max(rss, serverRssMb(pid)); });
        rssProbe.start(250);
        // Spreads the joins evenly: with 50 devices one starts every 200 ms, the last at 9,800 ms.
        // All of them fire within the runFor() below, while `step` is alive.
        for (int i = 0; i < count; ++i) {
            SimDevice *device = devices[size_t(i)].get();
            QTimer::singleShot(int(kRampMs * i / count), [device, &step] { device->start(&step); });
        }
        runFor(kRampMs + kHoldMs);
        for (int i = 0; i < count; ++i)
            devices[size_t(i)]->stop();
        // Ends as soon as nothing is in flight; the cap matters just when answers are overdue.
        runFor(kDrainCapMs, [&] { return step.inFlight == 0; });
        for (int i = 0; i < count; ++i)
            devices[size_t(i)]->abortOpen();
        // Gives aborted requests the chance to run their handlers while `step` still exists; with
        // none in flight it returns at once.
        runFor(2000, [&] { return step.inFlight == 0; });
        for (int i = 0; i < count; ++i)
            devices[size_t(i)]->closeStream();
        rssProbe.stop();
        rss = std::max(rss, serverRssMb(pid));
        // At least the 30 s of ramp and hold, and longer when answers came during the drain. If
        // the last came 34 s after the start, the rates are taken over 34 s.
        const double wallMs = double(std::max(step.lastCompletionMs, began + kRampMs + kHoldMs) - began);

        Result r;
        r.devices = count;
        r.requests = qint64(step.all.size());
        r.p50 = percentile(step.all, 0.50);
        r.p99 = percentile(step.all, 0.99);
        r.readP99 = percentile(step.reads, 0.99);
        r.writeP99 = percentile(step.writes, 0.99);
        r.eventP99 = percentile(step.eventDelays, 0.99);
        r.requestsPerS = double(r.requests) * 1000.0 / wallMs;
        // 100 is one core fully used, so a server busy on two cores shows 200.
        r.serverCpu = (serverCpuMs(pid) - serverCpuBefore) * 100.0 / wallMs;
        r.clientCpu = (processCpuMs() - clientCpuBefore) * 100.0 / wallMs;
        r.rssMb = rss;
        r.changes = step.changesDone;
        r.events = step.eventsSeen;
        r.failures = step.failures;
        r.firstFailure = step.firstFailure;
        results.push_back(r);
        // Each arg() fills the lowest placeholder left, so the calls must stay in the order %1 to
        // %17.
        note(QStringLiteral("step %1 devices: %2 requests in %3 s = %4 req/s; p50 %5 ms, p99 %6 ms (reads %7, writes %8); "
                            "failures %9%10; %11 changes, %12 realtime events back (p99 %13 ms after sending); "
                            "server CPU %14%, client CPU %15%, server RSS %16 MB; load %17")
                 .arg(count).arg(r.requests).arg(wallMs / 1000.0, 0, 'f', 1).arg(r.requestsPerS, 0, 'f', 0)
                 .arg(r.p50, 0, 'f', 1).arg(r.p99, 0, 'f', 1).arg(r.readP99, 0, 'f', 1).arg(r.writeP99, 0, 'f', 1)
                 .arg(r.failures).arg(r.failures ? QStringLiteral(" (first: %1)").arg(r.firstFailure) : QString())
                 .arg(r.changes).arg(r.events).arg(r.eventP99, 0, 'f', 1)
                 .arg(r.serverCpu, 0, 'f', 0).arg(r.clientCpu, 0, 'f', 0).arg(r.rssMb, 0, 'f', 1).arg(loadAverage()));
        // More devices would only add load, so the first step that does not hold is the last one
        // run.
        if (!r.held())
            break;
    }

    // The top step that stayed within 500 ms at the 99th percentile without a failure.
    Result top;
    // Results are in ascending order, so the last that held is the largest. If none held, `top`
    // keeps its defaults and the figures below are 0.
    for (const Result &r : results)
        if (r.held())
            top = r;
    // The metric's name states the limit in words, so it has to change along with kP99LimitMs.
    bench("backend.devices_at_p99_500ms", top.devices, "devices");
    bench("backend.requests_per_s", top.requestsPerS, "req/s");
    bench("backend.server_rss_mb", top.rssMb, "MB");
    note(QStringLiteral("load average at the end: %1; whole run %2 s").arg(loadAverage()).arg(g_clock.elapsed() / 1000));
    return 0;
}
