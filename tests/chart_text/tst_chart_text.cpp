// The chart as text. Known records give the texts kept in tests/data/chart_text (checked by
// eye once against the chart screens; TESSORY_WRITE_CHART_TEXT=1 writes them again); the
// renderer keeps columns and boxes aligned by display width with spaces only; tessory-calc's
// "format":"text" answers the builders' text.

#include "calc_ask.h"

#include "bazi_sheet.h"
#include "chart_sheet.h"
#include "gua_repository.h"
#include "liuyao_sheet.h"
#include "qimen_sheet.h"
#include "service/chart_export/chart_input.h"
#include "service/chart_export/record_sheet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace chartsheet;

namespace {

const QDateTime kCreated = QDateTime::fromString(QStringLiteral("2025-01-02T03:04:05Z"), Qt::ISODate);

WallClock clock(const char *text)
{
    return *WallClock::fromText(QString::fromLatin1(text));
}

QList<YaoType> lines(const char *names)
{
    return yaoTypesFromNames(QString::fromLatin1(names).split(u','));
}

struct KnownChart {
    const char *file;
    AnyRecord record;
};

QList<KnownChart> knownCharts()
{
    QList<KnownChart> charts;
    {
        // True solar time applied (Chengdu, about an hour behind the clock).
        BaziFields f;
        f.name = QStringLiteral("张三");
        f.gender = 1;
        f.date = clock("1990-07-15 14:30:00");
        f.isSolar = true;
        f.region = QStringLiteral("成都市");
        f.longitude = 104.06;
        f.createdAt = kCreated;
        charts.append({"bazi_solar", Bazi(f)});
    }
    {
        // Seven minutes before 立春 2024 (16:27): the chart notes the boundary.
        BaziFields f;
        f.name = QStringLiteral("立春前");
        f.gender = 1;
        f.date = clock("2024-02-04 16:20:00");
        f.createdAt = kCreated;
        charts.append({"bazi_boundary", Bazi(f)});
    }
    {
        BaziFields f;
        f.name = QStringLiteral("王芳");
        f.gender = 0;
        f.date = clock("1985-03-08 08:00:00");
        f.createdAt = kCreated;
        charts.append({"bazi_female", Bazi(f)});
    }
    {
        LiuyaoFields f;
        f.question = QStringLiteral("问工作");
        f.date = clock("2023-12-31 23:30:00");
        f.yaoList = lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin");
        f.zhuaGua = QStringLiteral("姤");
        f.createdAt = kCreated;
        charts.append({"liuyao_moving", Liuyao(f)});
    }
    {
        LiuyaoFields f;
        f.question = QStringLiteral("问财运");
        f.ganZhiDate = QStringLiteral("丙寅-甲子");
        f.yaoList = lines("shaoyang,shaoyin,shaoyang,shaoyin,shaoyin,shaoyang");
        f.createdAt = kCreated;
        charts.append({"liuyao_ganzhi", Liuyao(f)});
    }
    {
        QimenFields f;
        f.question = QStringLiteral("测试奇门");
        f.date = clock("2024-01-01 12:05:00");
        f.randomDate = clock("2024-06-21 10:00:00");
        f.createdAt = kCreated;
        charts.append({"qimen_random", Qimen(f)});
    }
    {
        QimenFields f;
        f.date = clock("2025-03-15 09:30:00");
        f.createdAt = kCreated;
        charts.append({"qimen_plain", Qimen(f)});
    }
    return charts;
}

QString expectedPath(const char *file)
{
    return QStringLiteral(TESSORY_TESTDATA_DIR "/chart_text/") + QLatin1String(file) + QStringLiteral(".txt");
}

// The display column at which each box character of a line starts.
QList<int> boxColumns(const QString &line)
{
    static const QString boxes = QStringLiteral("┌┬┐│├┼┤└┴┘");
    QList<int> columns;
    int column = 0;
    for (const QChar c : line) {
        if (boxes.contains(c))
            columns << column;
        column += displayWidth(QStringView(&c, 1));
    }
    return columns;
}

bool isBoxLine(const QString &line)
{
    return !line.isEmpty() && QStringLiteral("┌│├└").contains(line.front());
}

// The display column where `token` starts in `line`, -1 when it is not there.
int columnOf(const QString &line, const QString &token)
{
    const qsizetype at = line.indexOf(token);
    return at < 0 ? -1 : displayWidth(QStringView(line).left(at));
}

void checkPlainText(const QString &text)
{
    QVERIFY(!text.contains(u'\t'));
    QVERIFY(!text.contains(u'\r'));
    QVERIFY(text.endsWith(u'\n'));
    const QStringList all = text.split(u'\n');
    for (const QString &line : all)
        QVERIFY2(!line.endsWith(u' '), qPrintable(QStringLiteral("trailing space: [") + line + u']'));
}

void checkBoxes(const QString &text)
{
    QStringList box;
    for (const QString &line : text.split(u'\n'))
        if (isBoxLine(line))
            box << line;
    if (box.isEmpty())
        return;
    for (const QString &line : std::as_const(box)) {
        QCOMPARE(displayWidth(line), displayWidth(box.first()));
        QCOMPARE(boxColumns(line), boxColumns(box.first()));
    }
}

} // namespace

class TestChartText : public QObject {
    Q_OBJECT

private slots:
    void knownCharts_data()
    {
        QTest::addColumn<int>("index");
        const QList<KnownChart> charts = ::knownCharts();
        for (int i = 0; i < charts.size(); ++i)
            QTest::newRow(charts[i].file) << i;
    }

    // The text of each known record is the one kept; it is plain and its boxes line up.
    void knownCharts()
    {
        QFETCH(int, index);
        const KnownChart chart = ::knownCharts().at(index);
        const QString text = toText(recordSheet(chart.record, 2026));
        checkPlainText(text);
        checkBoxes(text);
        QFile file(expectedPath(chart.file));
        if (qEnvironmentVariableIsSet("TESSORY_WRITE_CHART_TEXT")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(text, QString::fromUtf8(file.readAll()));
    }

    // What a kind's sheet must say, whatever else changes.
    void sheetContents()
    {
        const QList<KnownChart> charts = ::knownCharts();
        const auto textOf = [&](const char *file) {
            for (const KnownChart &c : charts)
                if (qstrcmp(c.file, file) == 0)
                    return toText(recordSheet(c.record, 2026));
            return QString();
        };
        const QString solar = textOf("bazi_solar");
        QVERIFY(solar.startsWith(QStringLiteral("八字  张三\n生日：1990-07-15 14:30 马 真太阳时 1990-07-15 13:27\n")));
        QVERIFY(solar.contains(QStringLiteral("出生地址：成都市（经度 104.06°，校正 −63 分钟）")));
        QVERIFY(solar.contains(QStringLiteral("← 当前")));
        QCOMPARE(solar.count(QStringLiteral("← 当前")), 1);
        QVERIFY(textOf("bazi_boundary").contains(QStringLiteral("立春")));
        QVERIFY(textOf("bazi_female").contains(QRegularExpression(QStringLiteral("\n主星 +\\S+ +\\S+ +女 "))));
        const QString moving = textOf("liuyao_moving");
        QVERIFY(moving.startsWith(QStringLiteral("六爻  问工作\n2023-12-31 23:30  星期日  癸卯年 甲子时\n")));
        QVERIFY(moving.contains(QStringLiteral("乾宫:天风姤")));
        QVERIFY(moving.contains(QStringLiteral("坤宫:泽天夬")));
        QVERIFY(moving.contains(QStringLiteral("○→")));
        QVERIFY(moving.contains(QStringLiteral("×→")));
        QVERIFY(textOf("liuyao_ganzhi").contains(QStringLiteral("丙寅月甲子日")));
        const QString random = textOf("qimen_random");
        QVERIFY(random.contains(QStringLiteral("随机时间：2024-06-21 10:00")));
        QVERIFY(random.contains(QStringLiteral("阴遁3局")));
        QVERIFY(random.contains(QStringLiteral("值符:天蓬")));
        QVERIFY(!textOf("qimen_plain").contains(QStringLiteral("随机时间")));
        QVERIFY(textOf("qimen_plain").startsWith(QStringLiteral("奇门\n2025-03-15 09:30  ")));
    }

    // A look at one hour of an hour-unknown chart leaves the app as the screen shows it, and
    // marked as a look; the option changes nothing of a chart whose hour is known.
    void lookAtOneHour_data()
    {
        QTest::addColumn<bool>("hourUnknown");
        QTest::addColumn<int>("lookHour");
        QTest::addColumn<QString>("hourStem"); // the hour pillar's stem cell, "—" when unknown
        QTest::addColumn<QString>("mark");     // "" for no look line
        QTest::newRow("no look") << true << -1 << QStringLiteral("—") << QString();
        QTest::newRow("巳 hour") << true << 5 << QStringLiteral("丁")
                                 << QStringLiteral("假设为丁巳时（09:00–11:00，记录时辰不详）");
        QTest::newRow("子 hour, first of the date") << true << 0 << QStringLiteral("壬")
                                                   << QStringLiteral("假设为壬子时（00:00–01:00，记录时辰不详）");
        QTest::newRow("亥 hour, last of the date") << true << 11 << QStringLiteral("癸")
                                                  << QStringLiteral("假设为癸亥时（21:00–23:00，记录时辰不详）");
        QTest::newRow("hour known: no look") << false << 5 << QStringLiteral("壬") << QString();
    }

    void lookAtOneHour()
    {
        QFETCH(bool, hourUnknown);
        QFETCH(int, lookHour);
        QFETCH(QString, hourStem);
        QFETCH(QString, mark);
        BaziFields f;
        f.name = QStringLiteral("王雪");
        f.gender = 0;
        f.date = clock("2024-03-05 00:00:00");
        f.hourUnknown = hourUnknown;
        f.createdAt = kCreated;
        const Sheet sheet = recordSheet(Bazi(f), 2026, {.lookHour = lookHour});
        const QString text = toText(sheet);
        QCOMPARE(text.contains(QStringLiteral("假设为")), !mark.isEmpty());
        if (!mark.isEmpty())
            QVERIFY2(text.contains(mark), qPrintable(text));
        // The record's own birth line stays: a look never reads as a known hour.
        QCOMPARE(text.contains(QStringLiteral("生日：2024-03-05 时辰不详")), hourUnknown);
        QString stems;
        for (const Block &b : sheet.blocks)
            for (const QList<Cell> &row : b.rows)
                if (!row.isEmpty() && row.first().text == QStringLiteral("天干"))
                    stems = row.last().text;
        QCOMPARE(stems, hourStem);
    }

    void displayWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("abc 1") << 5;
        QTest::newRow("ideographs") << QStringLiteral("甲子") << 4;
        QTest::newRow("full-width punctuation") << QStringLiteral("（：）") << 6;
        QTest::newRow("combining acute") << QStringLiteral("e\u0301") << 1;
        QTest::newRow("variation selector") << QStringLiteral("中\uFE0F") << 2;
        QTest::newRow("box drawing") << QStringLiteral("┌─┐") << 6;
        QTest::newRow("marks the face draws wide") << QStringLiteral("○×→〇") << 8;
        QTest::newRow("en dash narrow") << QStringLiteral("–") << 1;
        QTest::newRow("emoji outside the BMP") << QStringLiteral("🐴") << 2;
        QTest::newRow("extension B ideograph") << QString::fromUcs4(U"\U00020000") << 2;
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << 1;
    }

    void displayWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(chartsheet::displayWidth(text), width);
    }

    // Every column starts at one display column in every line, whatever mix of narrow, wide,
    // combining and multi-line cells it holds; an all-empty column takes no room.
    void tableColumnsAlign()
    {
        Sheet sheet;
        sheet.kindLabel = QStringLiteral("测试");
        Block table;
        table.kind = BlockKind::Table;
        table.header = true;
        table.rows << QList<Cell>{{QStringLiteral("A")}, {QStringLiteral("中文字")}, {}, {QStringLiteral("x")}};
        table.rows << QList<Cell>{{QStringLiteral("长长的标签")}, {QStringLiteral("b")}, {}, {QStringLiteral("终")}};
        table.rows << QList<Cell>{{QStringLiteral("e\u0301q")}, {QStringLiteral("多\n行")}, {}, {QStringLiteral("z\tw")}};
        table.rows << QList<Cell>{{QStringLiteral("k")}};
        sheet.blocks << table;
        const QString text = toText(sheet);
        checkPlainText(text);
        const QStringList out = text.split(u'\n');
        const auto at = [&](const QString &token) {
            for (const QString &line : out)
                if (const int c = columnOf(line, token); c >= 0)
                    return c;
            return -1;
        };
        for (const QString &t : {QStringLiteral("A"), QStringLiteral("长长的标签"), QStringLiteral("e\u0301q"),
                                 QStringLiteral("k")})
            QCOMPARE(at(t), 0);
        const int second = at(QStringLiteral("b"));
        QCOMPARE(second, chartsheet::displayWidth(QStringLiteral("长长的标签")) + 2);
        for (const QString &t : {QStringLiteral("中文字"), QStringLiteral("多"), QStringLiteral("行")})
            QCOMPARE(at(t), second);
        const int third = second + chartsheet::displayWidth(QStringLiteral("中文字")) + 2;
        for (const QString &t : {QStringLiteral("x"), QStringLiteral("终"), QStringLiteral("z w")})
            QCOMPARE(at(t), third);

        // A first column empty in every row leaves no margin either.
        Sheet leading;
        Block empties;
        empties.kind = BlockKind::Table;
        empties.rows << QList<Cell>{{}, {QStringLiteral("甲")}, {QStringLiteral("乙")}};
        leading.blocks << empties;
        QCOMPARE(toText(leading), QStringLiteral("\n\n甲  乙\n"));
    }

    // Boxes of uneven contents still share one grid: every line has the same width and its
    // box characters stand in the same columns.
    void palacesAlign()
    {
        Sheet sheet;
        sheet.kindLabel = QStringLiteral("测试");
        sheet.title = QStringLiteral("a\tb");
        Block palaces;
        palaces.kind = BlockKind::Palaces;
        palaces.heading = QStringLiteral("九宫");
        palaces.rows << QList<Cell>{{QStringLiteral("abc")}, {QStringLiteral("一\n二\n三\n四")}, {}};
        palaces.rows << QList<Cell>{{QStringLiteral("e\u0301")}, {QStringLiteral("阴遁3局")}, {QStringLiteral("x y z")}};
        palaces.rows << QList<Cell>{{}, {QStringLiteral("天蓬  庚")}, {QStringLiteral("9")}};
        sheet.blocks << palaces;
        const QString text = toText(sheet);
        checkPlainText(text);
        QVERIFY(text.startsWith(QStringLiteral("测试  a b\n\n九宫\n┌")));
        checkBoxes(text);
        QStringList box;
        for (const QString &line : text.split(u'\n'))
            if (isBoxLine(line))
                box << line;
        QCOMPARE(box.size(), 4 + 4 + 1 + 1); // four borders and the tallest cell of each row
        QCOMPARE(boxColumns(box.first()).size(), 4);
        // The inner width is even: a run of two-column rules meets the corners.
        QCOMPARE((boxColumns(box.first())[1] - boxColumns(box.first())[0]) % 2, 0);
    }

    // tessory-calc answers the builders' text; an unknown format is refused in Chinese.
    void calcFormatText()
    {
        const QList<QJsonObject> answers = calctest::ask({
            R"({"op":"bazi","moment":"1990-07-15 14:30:00","gender":0,"isSolar":true,"longitude":104.06,"currentYear":2026,"name":"李四","format":"text"})",
            R"({"op":"liuyao","lines":["laoyang","shaoyang","shaoyang","shaoyang","shaoyang","laoyin"],"moment":"2023-12-31 23:30:00","question":"问工作","format":"text"})",
            R"({"op":"qimen","moment":"2024-01-01 12:05:00","randomMoment":"2024-06-21 10:00:00","question":"测试奇门","format":"text"})",
            R"({"op":"qimen","moment":"2024-01-01 12:05:00","format":"xml"})",
            R"({"op":"bazi","moment":"1990-07-15 14:30:00","format":"json"})",
        });
        QCOMPARE(answers.size(), 5);

        BaziChartInput bazi;
        bazi.moment = clock("1990-07-15 14:30:00").moment();
        bazi.gender = 0;
        bazi.isSolar = true;
        bazi.longitude = 104.06;
        bazi.currentYear = 2026;
        QCOMPARE(answers[0].value(QStringLiteral("text")).toString(),
                 toText(baziSheet(computeBaziChart(bazi), QStringLiteral("李四"))));
        QCOMPARE(answers[0].size(), 1);

        LiuyaoChartInput liuyao;
        liuyao.lines = lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin");
        liuyao.moment = clock("2023-12-31 23:30:00").moment();
        QCOMPARE(answers[1].value(QStringLiteral("text")).toString(),
                 toText(liuyaoSheet(computeLiuyaoChart(*GuaRepository::getInstance(), liuyao), QStringLiteral("问工作"))));

        const QimenChart qimen =
            computeQimenChart(clock("2024-06-21 10:00:00").moment(), clock("2024-01-01 12:05:00").moment());
        QCOMPARE(answers[2].value(QStringLiteral("text")).toString(),
                 toText(qimenSheet(qimen, QStringLiteral("测试奇门"), true)));
        // The same chart as the stored record's sheet.
        QCOMPARE(answers[2].value(QStringLiteral("text")).toString(),
                 toText(recordSheet(::knownCharts().at(5).record, 2026)));

        QVERIFY(answers[3].value(QStringLiteral("error")).toString().contains(QStringLiteral("未知的输出格式")));
        QVERIFY(answers[4].contains(QStringLiteral("pillars")));
        QVERIFY(!answers[4].contains(QStringLiteral("text")));
    }

    // A stored ganzhi text splits at its first dash; one without a dash is both halves, as
    // the screen has always read it.
    void ganZhiDateSplit()
    {
        QCOMPARE(splitGanZhiDate(QStringLiteral("丙寅-甲子")), std::pair(QStringLiteral("丙寅"), QStringLiteral("甲子")));
        QCOMPARE(splitGanZhiDate(QStringLiteral("丙寅-甲-子")), std::pair(QStringLiteral("丙寅"), QStringLiteral("甲-子")));
        QCOMPARE(splitGanZhiDate(QStringLiteral("丙寅")), std::pair(QStringLiteral("丙寅"), QStringLiteral("丙寅")));
    }

    // A record the calculators cannot cast still gives a sheet with a message.
    void damagedRecords()
    {
        LiuyaoFields f;
        f.question = QStringLiteral("坏的");
        f.yaoList = lines("shaoyang,shaoyin");
        f.createdAt = kCreated;
        const QString text = toText(recordSheet(Liuyao(f), 2026));
        QVERIFY(text.startsWith(QStringLiteral("六爻  坏的\n")));
        QVERIFY(text.contains(QStringLiteral("无法读取")));
        checkPlainText(text);
    }
};

QTEST_GUILESS_MAIN(TestChartText)
#include "tst_chart_text.moc"
