#include "random_records.h"

#include "../store/store_test_support.h"
#include "service/excel_export/excel_export.h"
#include "service/excel_import/excel_import.h"
#include "service/excel_import/sheet_layout.h"
#include "store/record_store.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace excelexport;
using namespace excelimport;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);

// The fields that differ, by name: all but the local id and the backend's own.
template<typename Fields>
QStringList differences(const Fields &a, const Fields &b)
{
    QStringList out;
    forEachField<Fields>([&](const auto &field) {
        if (field.cloud == CloudRule::local || field.cloud == CloudRule::backendId || field.cloud == CloudRule::backendUpdated)
            return;
        if (!(a.*field.member == b.*field.member))
            out.append(QString::fromLatin1(field.name));
    });
    return out;
}

template<typename Record>
void compareAll(const QList<Record> &written, const QList<Record> &read, const char *kind)
{
    QCOMPARE(read.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QStringList fields = differences(written[i].fields(), read[i].fields());
        QVERIFY2(fields.isEmpty(), qPrintable(QStringLiteral("%1 record %2 (row %3): %4 differ")
                                                  .arg(QLatin1String(kind))
                                                  .arg(i)
                                                  .arg(i + 2)
                                                  .arg(fields.join(u", "))));
    }
}

ExportRecords randomRecords(quint32 seed, int perKind)
{
    randomrecords::Generator gen(seed);
    ExportRecords records;
    records.liuyao.emplace();
    records.bazi.emplace();
    records.qimen.emplace();
    for (int i = 0; i < perKind; ++i) {
        records.liuyao->append(gen.liuyao());
        records.bazi->append(gen.bazi());
        records.qimen->append(gen.qimen());
    }
    return records;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

Bazi baziWithSummary(qint64 id, const QString &summary)
{
    BaziFields f;
    f.id = id;
    f.name = QStringLiteral("张三");
    f.summary = summary;
    f.createdAt = kNow;
    return Bazi(std::move(f));
}

struct Run {
    int exitCode = -1;
    QList<QJsonObject> lines;
    QString err;
};

} // namespace

class TestExcelExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Several hundred records of each kind, exported and imported into an empty store,
    // come back field for field.
    void roundTripThroughStore()
    {
        const ExportRecords written = randomRecords(20261215, 300);
        const QString file = path("roundtrip.xlsx");
        writeWorkbook(file, written);

        const WorkbookImport import = importWorkbook(xlsx::Workbook::open(file), kNow);
        for (const auto *error : {&import.liuyao.error, &import.bazi.error, &import.qimen.error})
            QVERIFY2(!*error, qPrintable(error->value_or(QString())));
        QVERIFY(import.liuyao.parsed.skipped.isEmpty());
        QVERIFY(import.bazi.parsed.skipped.isEmpty());
        QVERIFY(import.qimen.parsed.skipped.isEmpty());

        QTemporaryDir storeDir;
        auto store = RecordStore::open(storeDir.filePath("empty.vesk"));
        QVERIFY(!storetest::run(storeWorkbookImport(*store, import)));
        const ExportRecords read = readRecords(*store, {});
        compareAll(*written.liuyao, *read.liuyao, "liuyao");
        compareAll(*written.bazi, *read.bazi, "bazi");
        compareAll(*written.qimen, *read.qimen, "qimen");
    }

    // Texts a cell must carry unchanged; NUL characters are taken out, as the import does.
    void cellTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line breaks") << u"一\n二\r\n三\r"_s << u"一\n二\r\n三\r"_s;
        QTest::newRow("quotes") << u"\"他说\" '好'"_s << u"\"他说\" '好'"_s;
        QTest::newRow("emoji") << u"😀🀄️👍🏽"_s << u"😀🀄️👍🏽"_s;
        QTest::newRow("formula") << u"=1+1"_s << u"=1+1"_s;
        QTest::newRow("escape look-alike") << u"_x0041_ _x005F_ _xZZZZ_"_s << u"_x0041_ _x005F_ _xZZZZ_"_s;
        QTest::newRow("xml") << u"<a href=\"x\">&amp;</a>]]>"_s << u"<a href=\"x\">&amp;</a>]]>"_s;
        QTest::newRow("spaces kept") << u"  两头有空格\t "_s << u"  两头有空格\t "_s;
        QTest::newRow("control characters") << u"a\x01" "b\x1f"_s << u"a\x01" "b\x1f"_s;
        QTest::newRow("NUL taken out") << QStringLiteral("前") + QChar(u'\0') + QStringLiteral("后") << u"前后"_s;
        QTest::newRow("only NUL: empty") << QString(QChar(u'\0')) << QString();
    }
    void cellTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ExportRecords records;
        records.bazi = QList<Bazi>{baziWithSummary(1, text)};
        const QString file = path("texts.xlsx");
        writeWorkbook(file, records);
        const WorkbookImport import = importWorkbook(xlsx::Workbook::open(file), kNow);
        QVERIFY(!import.bazi.error);
        QCOMPARE(import.bazi.parsed.records.size(), 1);
        QCOMPARE(import.bazi.parsed.records[0].summary(), std::optional<QString>(expected));
    }

    // Excel holds 32,767 characters in a cell: a longer text is refused with the record
    // named (cut, it would come back shorter), and nothing is left behind; a file already at
    // the target stays as it was.
    void tooLongTextIsRefused()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath("records.xlsx");
        ExportRecords fits;
        fits.bazi = QList<Bazi>{baziWithSummary(7, QString(kMaxCellText, u'长'))};
        writeWorkbook(file, fits);
        const QByteArray before = storetest::fileHash(file);
        const auto back = importWorkbook(xlsx::Workbook::open(file), kNow);
        QCOMPARE(back.bazi.parsed.records.value(0).summary()->size(), kMaxCellText);

        ExportRecords tooLong;
        tooLong.bazi = QList<Bazi>{baziWithSummary(3, u"短"_s), baziWithSummary(17, QString(kMaxCellText, u'长') + u'尾')};
        try {
            writeWorkbook(file, tooLong);
            QFAIL("a text over the cell limit was written");
        } catch (const ExportError &e) {
            QVERIFY2(e.message().contains(u"八字记录（第 2 条，编号 17）的“备注”有 32768 个字符"), qPrintable(e.message()));
            QVERIFY(e.message().contains(u"32767"));
        }
        QCOMPARE(storetest::fileHash(file), before);
        QCOMPARE(filesIn(folder.path()), QStringList{"records.xlsx"});
    }

    // The workbook cannot be written: a reason in Chinese, nothing at the target.
    void unwritableTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << path("missing/records.xlsx") << u"不存在"_s;
        QTest::newRow("a folder") << m_dir.path() << u"是一个文件夹"_s;
        QTest::newRow("folder refuses files") << u"/proc/records.xlsx"_s << u"无法在文件夹"_s;
    }
    void unwritableTarget()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        try {
            writeWorkbook(target, randomRecords(1, 3));
            QFAIL("written");
        } catch (const ExportError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo(target).isFile());
    }

    // Another reader (openpyxl) sees the three sheets, the template's header row and the
    // added columns, the dates as dates and the numbers as numbers.
    void openpyxlReadsTheWorkbook()
    {
        const QString file = path("openpyxl.xlsx");
        ExportRecords records;
        BaziFields f;
        f.name = QStringLiteral("张三");
        f.date = WallClock(1990, 5, 20, 8, 30);
        f.createdAt = kNow;
        records.bazi = QList<Bazi>{Bazi(f)};
        records.liuyao = QList<Liuyao>{};
        records.qimen = QList<Qimen>{};
        writeWorkbook(file, records);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSORY_OPENPYXL_CHECK), file});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonObject seen = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        QCOMPARE(seen.value("sheets").toVariant().toStringList(), (QStringList{"hs1", "hs2", "hs3"}));
        const QStringList hs2 = seen.value("headers").toObject().value("hs2").toVariant().toStringList();
        QStringList expected;
        for (const auto &column : sheetlayout::kBazi)
            expected.append(QString::fromUtf8(column.header));
        QCOMPARE(hs2.mid(0, expected.size()), expected);
        QVERIFY(hs2.contains(QString::fromUtf8(sheetlayout::kCreatedAt)));
        QVERIFY(hs2.contains(QString::fromUtf8(sheetlayout::kSolar)));
        QCOMPARE(seen.value("hs2_row2").toVariant().toStringList(),
                 (QStringList{"1", "张三", "男", "1990-05-20 00:00:00", "8:30"}));
    }

    // The template's columns alone (the added ones taken out by another program) import by
    // the template's rules: what they hold comes back, the rest as a new import makes it.
    void templateColumnsAloneImportAsBefore()
    {
        const QString full = path("full.xlsx");
        const QString bare = path("bare.xlsx");
        ExportRecords records;
        QimenFields q;
        q.date = WallClock(2024, 3, 15, 14, 20, 30); // seconds: held by the exact column only
        q.randomDate = WallClock(2024, 3, 16);
        q.question = QStringLiteral("项目能否按期完成");
        q.tags = QStringList{QStringLiteral("项目"), QStringLiteral("工作")};
        q.createdAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        records.qimen = QList<Qimen>{Qimen(q)};
        writeWorkbook(full, records);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSORY_OPENPYXL_CHECK), full, bare});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

        const auto import = importWorkbook(xlsx::Workbook::open(bare), kNow);
        QVERIFY(!import.qimen.error);
        QCOMPARE(import.qimen.parsed.records.size(), 1);
        const QimenFields &back = import.qimen.parsed.records[0].fields();
        QCOMPARE(back.date, std::optional(WallClock(2024, 3, 15, 14, 20)));
        QCOMPARE(back.question, q.question);
        QCOMPARE(back.tags, q.tags);
        QVERIFY(!back.randomDate);
        QCOMPARE(back.createdAt, kNow);
    }

    // tessory-export on a store: its report, exit codes, and nothing left after a failure.
    void commandLine()
    {
        QTemporaryDir home;
        const QString docs = home.filePath("docs");
        QDir().mkpath(docs);
        {
            auto store = RecordStore::open(QDir(docs).filePath("default.vesk"));
            const ExportRecords records = randomRecords(5, 4);
            QVERIFY(!storetest::run(store->write([records](WriteTxn &txn) -> QCoro::Task<void> {
                txn.putAll(*records.liuyao);
                txn.putAll(*records.bazi);
                txn.putAll(*records.qimen);
                co_return;
            })));
        }
        const auto run = [&](const QStringList &args) {
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", home.filePath("config")); // never the user's preferences
            env.insert("HOME", home.path());
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(TESSORY_EXPORT), args);
            process.waitForFinished(60000);
            Run result;
            result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
            for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
                if (!line.isEmpty())
                    result.lines.append(QJsonDocument::fromJson(line).object());
            result.err = QString::fromUtf8(process.readAllStandardError());
            return result;
        };
        const QString out = home.filePath("out/all.xlsx");
        QDir().mkpath(home.filePath("out"));

        Run all = run({out, "--documents", docs});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(all.lines.size(), 3);
        QCOMPARE(QJsonDocument(all.lines[1]).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"error":null,"exported":4,"kind":"bazi","sheet":"hs2"})"));
        QCOMPARE(xlsx::Workbook::open(out).sheetNames(), (QStringList{"hs1", "hs2", "hs3"}));

        const QString one = home.filePath("out/qimen.xlsx");
        Run qimen = run({one, "--documents", docs, "--kind", "qimen"});
        QCOMPARE(qimen.exitCode, 0);
        QCOMPARE(qimen.lines.size(), 1);
        QCOMPARE(qimen.lines[0].value("sheet").toString(), u"hs3"_s);
        QCOMPARE(xlsx::Workbook::open(one).sheetNames(), QStringList{"hs3"});

        for (const QStringList &wrong : {QStringList{out, "--documents", docs, "--kind", "tarot"}, QStringList{out},
                                         QStringList{"--documents", docs}, QStringList{out, "--documents", docs, "--x"}}) {
            const Run r = run(wrong);
            QCOMPARE(r.exitCode, 2);
            QVERIFY(r.err.startsWith(u"usage: tessory-export"));
        }

        const QStringList before = filesIn(home.filePath("out"));
        const Run unwritable = run({home.filePath("missing/x.xlsx"), "--documents", docs});
        QCOMPARE(unwritable.exitCode, 1);
        QVERIFY2(unwritable.err.contains(QRegularExpression(u"^导出失败：.*不存在$"_s, QRegularExpression::MultilineOption)),
                 qPrintable(unwritable.err));
        QCOMPARE(unwritable.lines.size(), 3);
        QVERIFY(unwritable.lines[0].value("error").isString());
        QCOMPARE(unwritable.lines[0].value("exported").toInt(), 0);

        // A record the workbook cannot hold fails the export midway: nothing stays behind.
        {
            auto store = RecordStore::open(QDir(docs).filePath("default.vesk"));
            const Bazi longOne = baziWithSummary(kAutoId, QString(kMaxCellText + 1, u'长'));
            QVERIFY(!storetest::run(store->write([longOne](WriteTxn &txn) -> QCoro::Task<void> {
                txn.put(longOne);
                co_return;
            })));
        }
        const Run tooLong = run({home.filePath("out/long.xlsx"), "--documents", docs});
        QCOMPARE(tooLong.exitCode, 1);
        QVERIFY2(tooLong.err.contains(u"超出 Excel 单元格的上限"), qPrintable(tooLong.err));
        QCOMPARE(filesIn(home.filePath("out")), before);
    }
};

QTEST_GUILESS_MAIN(TestExcelExport)
#include "tst_excel_export.moc"
