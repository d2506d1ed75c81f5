// tessory-import run as a user runs it: real workbooks, a real documents folder.
#include "xlsx_test_support.h"

#include "../store/store_test_support.h"
#include "store/record_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The ways a store refuses a write, each made real for the run of the tool.
enum class Refusal { Locked, ReadOnly, FullDisk };

// A small filesystem of its own for the store, so that it can be filled to the last byte
// (root only; elsewhere the test limits the file size the tool may write instead).
class SmallDisk {
public:
    explicit SmallDisk(const QString &at) : m_at(at)
    {
        if (geteuid() != 0)
            return;
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=2m,mode=0755", "tmpfs", at}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_at});
    }
    bool mounted() const { return m_mounted; }

    // Writes a filler file until the filesystem has no byte left.
    bool fill() const
    {
        QFile filler(QDir(m_at).filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        return true;
    }

private:
    QString m_at;
    bool m_mounted = false;
};

// A workbook of `rows` BaZi rows with long notes: more than the small disk holds.
void writeBigWorkbook(const QString &path, int rows)
{
    xlsxtest::Book book(path, true);
    lxw_worksheet *s = book.sheet("hs2");
    const char *header[] = {"序号", "姓名", "性别", "出生日期", "出生时间", "经度或出生地", "备注", "标签"};
    for (int c = 0; c < 8; ++c)
        xlsxtest::text(s, 0, c, header[c]);
    const QString note(300, QChar(u'记'));
    for (int r = 1; r <= rows; ++r) {
        xlsxtest::text(s, r, 1, QStringLiteral("批量%1").arg(r));
        xlsxtest::text(s, r, 6, note);
        xlsxtest::text(s, r, 7, QStringLiteral("导入"));
    }
}

} // namespace

Q_DECLARE_METATYPE(Refusal)

class TestImportCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    struct Run {
        int exitCode = -1;
        QList<QJsonObject> lines;
        QByteArray errors;
    };

    Run run(const QStringList &args, const std::function<void()> &inChild = {}, const QString &program = TESSORY_IMPORT)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config")); // never the user's preferences
        env.insert("HOME", m_home.path());
        process.setProcessEnvironment(env);
        if (inChild)
            process.setChildProcessModifier(inChild);
        process.start(program, args);
        Run result;
        if (!process.waitForFinished(60'000)) {
            // The tool hangs: say so rather than read a half-finished run.
            process.kill();
            process.waitForFinished();
            result.errors = "did not finish within 60 s";
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                result.lines.append(QJsonDocument::fromJson(line).object());
        result.errors = process.readAllStandardError();
        return result;
    }

    static QList<QJsonObject> where(const QList<QJsonObject> &lines, const char *key)
    {
        QList<QJsonObject> out;
        for (const auto &l : lines)
            if (l.contains(key))
                out.append(l);
        return out;
    }

private slots:
    void dryRunWritesNothing()
    {
        QTemporaryDir docs;
        const Run r = run({QFINDTESTDATA("../data/xlsx/openpyxl_import.xlsx"), "--documents", docs.path(), "--dry-run",
                           "--records"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        const auto sheets = where(r.lines, "kind");
        QCOMPARE(sheets.size(), 3);
        QCOMPARE(sheets[0]["sheet"].toString(), QString("hs1"));
        QCOMPARE(sheets[0]["kind"].toString(), QString("liuyao"));
        QCOMPARE(sheets[0]["imported"].toInt(), 3);
        QCOMPARE(sheets[0]["skipped"].toInt(), 1);
        QCOMPARE(sheets[1]["sheet"].toString(), QString("hs2"));
        QCOMPARE(sheets[1]["imported"].toInt(), 3);
        QVERIFY(sheets[1]["error"].isNull());
        QCOMPARE(sheets[2]["sheet"].toString(), QString("hs3"));
        QCOMPARE(sheets[2]["imported"].toInt(), 2);
        QCOMPARE(sheets[2]["skipped"].toInt(), 1);
        const auto skipped = where(r.lines, "skipped");
        QVERIFY(std::any_of(skipped.begin(), skipped.end(), [](const QJsonObject &o) {
            return o["sheet"] == "hs3" && o["row"] == 4 && o["skipped"].isString();
        }));
        auto records = where(r.lines, "record");
        QCOMPARE(records.size(), 8);
        const QJsonObject pillars = records[1]["record"].toObject();
        QCOMPARE(records[1]["sheet"].toString(), QString("hs1"));
        QCOMPARE(records[1]["row"].toInt(), 3);
        QVERIFY(pillars["date"].isNull());
        QCOMPARE(pillars["ganZhiDate"].toString(), QString("寅-甲子"));
        QCOMPARE(pillars["zhuaGua"].toString(), QString("坤"));
        QCOMPARE(pillars["yaoList"].toVariant().toStringList(), QStringList(6, "shaoyin"));
        records.remove(0, 3);
        const QJsonObject first = records[0]["record"].toObject();
        QCOMPARE(records[0]["row"].toInt(), 2);
        QCOMPARE(first["name"].toString(), QString("张三"));
        QCOMPARE(first["date"].toString(), QString("1990-05-20 08:30:00"));
        QCOMPARE(first["tags"].toVariant().toStringList(), QStringList({"朋友"}));
        QVERIFY(first["objectId"].isNull());
    }

    void importsIntoTheCurrentStore()
    {
        QTemporaryDir docs;
        // "dbname" names a store that exists: the import goes there, as in the app.
        QSettings prefs(m_home.filePath("config/Tessory/Tessory.conf"), QSettings::IniFormat);
        prefs.setValue("dbname", "1700000000000");
        prefs.sync();
        const Run first = run({QFINDTESTDATA("../data/xlsx/libreoffice_hs2.xlsx"), "--documents", docs.path()});
        QCOMPARE(first.exitCode, 0);
        QVERIFY(QFile::exists(docs.filePath("default.vesk"))); // the named file did not exist yet
        QFile::copy(docs.filePath("default.vesk"), docs.filePath("1700000000000.vesk"));
        const Run second = run({QFINDTESTDATA("../data/xlsx/libreoffice_hs2.xlsx"), "--documents", docs.path()});
        QCOMPARE(where(second.lines, "kind").value(0)["imported"].toInt(), 2);
        QCOMPARE(RecordStore::open(docs.filePath("1700000000000.vesk"))->count<Bazi>(), 4);
        QCOMPARE(RecordStore::open(docs.filePath("default.vesk"))->count<Bazi>(), 2);
        prefs.remove("dbname");
        prefs.sync();
    }

    void unreadableWorkbookExitsOne()
    {
        QTemporaryDir docs;
        QFile bad(docs.filePath("bad.xlsx"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("PK not really");
        bad.close();
        const Run r = run({bad.fileName(), "--documents", docs.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.lines.isEmpty());
        QVERIFY(QString::fromUtf8(r.errors).contains("xlsx"));
        QCOMPARE(run({"--documents", docs.path()}).exitCode, 2);
    }

    // A store that refuses the write (another program's write transaction holds it, the
    // file is read-only, the disk is full) ends the tool within the store's busy time-out:
    // exit 1, the reason on stderr, every sheet reporting it, the store as it was.
    void refusedStoreExitsOneAndKeepsTheStore_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("locked by another process") << Refusal::Locked << "数据库正被其他程序写入";
        QTest::newRow("read-only file") << Refusal::ReadOnly << "只读";
        QTest::newRow("full disk") << Refusal::FullDisk << "磁盘";
    }

    void refusedStoreExitsOneAndKeepsTheStore()
    {
        QFETCH(Refusal, refusal);
        QFETCH(QString, reason);
        QTemporaryDir scratch;
        // Open to everyone: the read-only run may be another user (below).
        QFile::setPermissions(scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString docs = scratch.filePath("docs");
        QVERIFY(QDir().mkpath(docs));
        std::optional<SmallDisk> disk;
        if (refusal == Refusal::FullDisk)
            disk.emplace(docs);

        const QString seed = scratch.filePath("seed.xlsx");
        QVERIFY(QFile::copy(QFINDTESTDATA("../data/xlsx/libreoffice_hs2.xlsx"), seed));
        QCOMPARE(run({seed, "--documents", docs}).exitCode, 0);
        const QString store = QDir(docs).filePath("default.vesk");
        QCOMPARE(RecordStore::open(store)->count<Bazi>(), 2);
        const QByteArray before = storetest::fileHash(store);

        const QString workbook = scratch.filePath("import.xlsx");
        writeBigWorkbook(workbook, refusal == Refusal::FullDisk ? 4000 : 20);
        QString program = TESSORY_IMPORT;
        std::function<void()> inChild;
        std::unique_ptr<sqlite3, int (*)(sqlite3 *)> holder(nullptr, sqlite3_close);
        switch (refusal) {
        case Refusal::Locked: {
            // Another process's write transaction: this test's own connection, as any
            // program holding the file would.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            holder.reset(db);
            QCOMPARE(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            break;
        }
        case Refusal::ReadOnly:
            QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            if (geteuid() == 0) {
                // Root writes to any file whatever its mode: the tool runs as nobody, from
                // a copy that user may run.
                program = scratch.filePath("tessory-import");
                QVERIFY(QFile::copy(TESSORY_IMPORT, program));
                inChild = [] {
                    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                        _exit(99);
                };
            }
            break;
        case Refusal::FullDisk:
            if (disk->mounted()) {
                QVERIFY(disk->fill());
            } else {
                // No filesystem of our own: the same refusal through the size limit of the
                // files the tool writes (the store may not grow by a byte).
                const rlim_t limit = rlim_t(QFileInfo(store).size());
                inChild = [limit] {
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit size{limit, limit};
                    if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                        _exit(99);
                };
            }
            break;
        }

        QElapsedTimer timer;
        timer.start();
        const Run r = run({workbook, "--documents", docs}, inChild, program);
        qInfo("the tool ended after %lld ms", timer.elapsed());
        holder.reset(); // ends its transaction
        QFile::remove(QDir(docs).filePath("filler"));

        QVERIFY2(r.exitCode == 1, qPrintable(QString("exit %1: %2").arg(r.exitCode).arg(QString::fromUtf8(r.errors))));
        const QString errors = QString::fromUtf8(r.errors);
        QVERIFY2(errors.contains("导入失败") && errors.contains(reason), qPrintable(errors));
        const auto sheets = where(r.lines, "kind");
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets[0]["imported"].toInt(), 0);
        QVERIFY2(sheets[0]["error"].toString().contains(reason), qPrintable(sheets[0]["error"].toString()));
        QCOMPARE(storetest::fileHash(store), before);
        QCOMPARE(RecordStore::open(store)->count<Bazi>(), 2);
    }
};

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_import_cli.moc"
