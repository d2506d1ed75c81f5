// tessory-import run as a user runs it: real workbooks, a real documents folder.
#include "store/record_store.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestImportCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    struct Run {
        int exitCode = -1;
        QList<QJsonObject> lines;
        QByteArray errors;
    };

    Run run(const QStringList &args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config")); // never the user's preferences
        env.insert("HOME", m_home.path());
        process.setProcessEnvironment(env);
        process.start(TESSORY_IMPORT, args);
        process.waitForFinished(60'000);
        Run result;
        result.exitCode = process.exitCode();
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
};

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_import_cli.moc"
