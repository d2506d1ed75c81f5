// The "findMoments" operation through the real tessory-calc binary, as a script calls it.
#include "bazi_moment_search.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "../calc_ask.h"

using calctest::ask;

class BaziFindCalcTest : public QObject
{
    Q_OBJECT

private slots:
    void spans_data();
    void spans();
    void errors_data();
    void errors();
};

void BaziFindCalcTest::spans_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QStringList>("pillars"); // "" for an open hour
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("whole range by default")
        << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳","甲子"]})")
        << QStringList{"甲子", "丙寅", "己巳", "甲子"} << 1 << 2200;
    QTest::newRow("open hour, one year")
        << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳",null],"from":1984,"to":1984})")
        << QStringList{"甲子", "丙寅", "己巳", ""} << 1984 << 1984;
    QTest::newRow("from alone")
        << QByteArray(R"({"op":"findMoments","pillars":["癸卯","乙丑","己卯","己巳"],"from":2000})")
        << QStringList{"癸卯", "乙丑", "己卯", "己巳"} << 2000 << 2200;
    QTest::newRow("years with none")
        << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳","甲子"],"from":1985,"to":2040})")
        << QStringList{"甲子", "丙寅", "己巳", "甲子"} << 1985 << 2040;
}

// The answer is the calculator's spans, in time order, as "YYYY-MM-DD HH:MM:SS" pairs.
void BaziFindCalcTest::spans()
{
    QFETCH(QByteArray, request);
    QFETCH(QStringList, pillars);
    QFETCH(int, from);
    QFETCH(int, to);
    const QList<QJsonObject> answers = ask({request});
    QCOMPARE(answers.size(), 1);
    QVERIFY2(!answers[0].contains("error"), qPrintable(answers[0]["error"].toString()));
    bazifind::MomentQuery q;
    for (int i = 0; i < 4; ++i)
        if (!pillars[i].isEmpty())
            q.pillars[i] = *bazifind::pickFromText(pillars[i]);
    q.fromYear = from;
    q.toYear = to;
    QJsonArray expected;
    for (const bazifind::MomentSpan &s : bazifind::findMoments(q).spans)
        expected.append(QJsonObject{{"from", s.from.toString()}, {"to", s.to.toString()}});
    QCOMPARE(answers[0]["spans"].toArray(), expected);
    QCOMPARE(answers[0].keys(), QStringList{"spans"});
}

void BaziFindCalcTest::errors_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("error");
    const QString shape = "\"pillars\" 须为四个干支的列表，如 [\"甲子\",\"丙寅\",\"己巳\",\"甲子\"]：年、月、日、时，"
                          "时柱可为 null";
    QTest::newRow("no pillars") << QByteArray(R"({"op":"findMoments"})") << "缺少 \"pillars\"";
    QTest::newRow("three pillars") << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳"]})") << shape;
    QTest::newRow("not a list") << QByteArray(R"({"op":"findMoments","pillars":"甲子 丙寅 己巳 甲子"})") << shape;
    QTest::newRow("open day") << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅",null,null]})") << shape;
    QTest::newRow("one character") << QByteArray(R"({"op":"findMoments","pillars":["甲","丙寅","己巳",null]})")
                                   << shape;
    QTest::newRow("branch first") << QByteArray(R"({"op":"findMoments","pillars":["子甲","丙寅","己巳",null]})")
                                  << shape;
    QTest::newRow("a number") << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳",0]})") << shape;
    QTest::newRow("from 0") << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳",null],"from":0})")
                            << "\"from\" 须为 1 至 2200 之间的整数年份";
    QTest::newRow("to 2201") << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳",null],"to":2201})")
                             << "\"to\" 须为 1 至 2200 之间的整数年份";
    QTest::newRow("from 1.5")
        << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳",null],"from":1.5})")
        << "\"from\" 须为 1 至 2200 之间的整数年份";
    QTest::newRow("from after to")
        << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳",null],"from":2001,"to":2000})")
        << "\"from\" 不能晚于 \"to\"";
    QTest::newRow("not a pair")
        << QByteArray(R"({"op":"findMoments","pillars":["甲丑","丙寅","己巳",null]})")
        << "该组合不存在：年柱甲丑不成干支（阳干配阳支，阴干配阴支）";
    QTest::newRow("month stem") << QByteArray(R"({"op":"findMoments","pillars":["甲子","戊寅","己巳",null]})")
                                << "该组合不存在：甲年没有戊寅月（甲年寅月为丙寅）";
    QTest::newRow("hour stem") << QByteArray(R"({"op":"findMoments","pillars":["甲子","丙寅","己巳","丙子"]})")
                               << "该组合不存在：己日没有丙子时（己日子时为甲子）";
}

// Each bad line is answered with its error, and the tool answers the next line.
void BaziFindCalcTest::errors()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, error);
    const QList<QJsonObject> answers =
        ask({request, R"({"op":"findMoments","pillars":["甲子","丙寅","己巳",null],"from":1984,"to":1984})"});
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[0], QJsonObject({{"error", error}}));
    QCOMPARE(answers[1]["spans"].toArray().size(), 1);
}

QTEST_GUILESS_MAIN(BaziFindCalcTest)
#include "tst_bazi_find_calc.moc"
