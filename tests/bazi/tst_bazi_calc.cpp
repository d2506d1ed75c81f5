// The "bazi" and "region" operations through the real tessory-calc binary.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "../calc_ask.h"

using calctest::ask;

class BaziCalcTest : public QObject
{
    Q_OBJECT

private slots:
    void chart();
    void hourUnknown();
    void region_data();
    void region();
    void badArguments_data();
    void badArguments();
};

void BaziCalcTest::chart()
{
    const auto answers = ask({R"({"op":"bazi","moment":"2024-01-16 10:00:00","gender":1,"isSolar":true,)"
                              R"("longitude":116.3683244,"currentYear":2024})",
                              R"({"op":"bazi","moment":"2000-01-01 23:10:00","gender":0,"isSolar":false,"currentYear":2024})"});
    QCOMPARE(answers.size(), 2);
    const QJsonObject a = answers[0];
    QVERIFY2(!a.contains("error"), qPrintable(a["error"].toString()));
    QCOMPARE(a["birth"].toString(), QString("2024-01-16 10:00"));
    QCOMPARE(a["chartMoment"].toString(), QString("2024-01-16 09:46:00"));
    QCOMPARE(a["animal"].toString(), QString("兔"));
    const QJsonArray pillars = a["pillars"].toArray();
    QCOMPARE(pillars.size(), 4);
    QStringList pairs;
    for (const auto &p : pillars)
        pairs << p.toObject()["pair"].toString();
    QCOMPARE(pairs, QStringList({"癸卯", "乙丑", "己卯", "己巳"}));
    QCOMPARE(pillars[2].toObject()["stemGod"].toString(), QString());
    QCOMPARE(pillars[1].toObject()["hiddenGods"].toArray(), QJsonArray({"财", "食", "比"}));
    QCOMPARE(a["mingGong"].toString(), QString("丁巳"));
    QCOMPARE(a["wuxing"].toString(), QString("0金1水1火3木3土"));
    QCOMPARE(a["stars"].toArray().size(), 18);
    const QJsonObject luck = a["luck"].toObject();
    QCOMPARE(luck["forward"].toBool(), false);
    QCOMPARE(luck["table"].toArray().size(), 10);
    QCOMPARE(luck["pages"].toArray()[0].toObject()["years"].toArray()[0].toObject()["current"].toBool(), true);

    const QJsonObject b = answers[1];
    QCOMPARE(b["chartMoment"].toString(), QString("2000-01-01 23:10:00"));
    QCOMPARE(b["pillars"].toArray()[2].toObject()["pair"].toString(), QString("己未"));
    QCOMPARE(b["stars"].toArray()[13].toString().left(3), QString("地网-"));
}

void BaziCalcTest::hourUnknown()
{
    const auto answers = ask({
        // no clock time: a correction that would leave year 1 does not apply
        R"({"op":"bazi","moment":"0001-01-01 00:05:00","isSolar":true,"longitude":100,"hourUnknown":true})",
        R"({"op":"bazi","moment":"2024-03-05 00:00:00","hourUnknown":true,"lookHour":0,"currentYear":2026})",
        R"({"op":"bazi","moment":"2024-03-05 00:00:00","hourUnknown":true,"format":"text","name":"某"})",
        R"({"op":"bazi","moment":"2024-03-05 08:00:00","hourUnknown":false,"currentYear":2026})",
        R"({"op":"bazi","moment":"2024-03-05 08:00:00","currentYear":2026})",
    });
    QCOMPARE(answers.size(), 5);
    const QJsonObject first = answers[0];
    QVERIFY2(!first.contains("error"), qPrintable(first["error"].toString()));
    QCOMPARE(first["birth"].toString(), QString("0001-01-01"));
    QVERIFY(first["hourUnknown"].toBool());
    QVERIFY(first["pillars"].toArray().at(3).isNull());
    QCOMPARE(first["solarMoment"].toString(), QString());

    const QJsonObject look = answers[1];
    QCOMPARE(look["lookHour"].toInt(), 0);
    QCOMPARE(look["pillars"].toArray().at(3).toObject()["pair"].toString(),
             look["hourChoices"].toArray().at(0).toObject()["pair"].toString());
    QCOMPARE(look["look"].toString(), QString("假设为壬子时"));
    QCOMPARE(look["pillars"].toArray().at(1).toObject()["pair"].toString(), QString("丙寅")); // 00:30, before 惊蛰

    const QString text = answers[2]["text"].toString();
    QVERIFY2(text.contains("生日：2024-03-05 时辰不详"), qPrintable(text));
    QVERIFY2(text.contains("交惊蛰"), qPrintable(text));
    QVERIFY2(text.contains("命宫:—"), qPrintable(text));

    QCOMPARE(answers[3], answers[4]); // false answers as before
}

void BaziCalcTest::region_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<double>("longitude"); // NaN: null expected
    QTest::newRow("南山区/深圳市") << QByteArray(R"({"op":"region","name":"南山区","parent":"深圳市"})") << 113.938;
    QTest::newRow("朝阳区/长春市") << QByteArray(R"({"op":"region","name":"朝阳区","parent":"长春市"})") << 125.252;
    QTest::newRow("name alone") << QByteArray(R"({"op":"region","name":"浦东新区"})") << 121.728;
    QTest::newRow("null parent") << QByteArray(R"({"op":"region","name":"浦东新区","parent":null})") << 121.728;
    QTest::newRow("unknown") << QByteArray(R"({"op":"region","name":"不存在区","parent":"深圳市"})") << qQNaN();
}

void BaziCalcTest::region()
{
    QFETCH(QByteArray, request);
    QFETCH(double, longitude);
    const auto answers = ask({request});
    QCOMPARE(answers.size(), 1);
    const QJsonObject a = answers[0];
    QVERIFY(a.contains("longitude"));
    if (qIsNaN(longitude)) {
        QVERIFY(a["longitude"].isNull());
    } else {
        QVERIFY(qAbs(a["longitude"].toDouble() - longitude) < 0.001);
    }
}

void BaziCalcTest::badArguments_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("no moment") << QByteArray(R"({"op":"bazi","gender":1})");
    QTest::newRow("malformed moment") << QByteArray(R"({"op":"bazi","moment":"2024-13-01 10:00:00"})");
    QTest::newRow("moment out of range") << QByteArray(R"({"op":"bazi","moment":"2300-01-01 10:00:00"})");
    QTest::newRow("gender not a number") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","gender":"m"})");
    QTest::newRow("longitude not a number") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","isSolar":true,"longitude":"x"})");
    QTest::newRow("longitude out of range") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","isSolar":true,"longitude":500})");
    QTest::newRow("hourUnknown not a flag") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","hourUnknown":"yes"})");
    QTest::newRow("lookHour beyond 亥") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","hourUnknown":true,"lookHour":12})");
    QTest::newRow("region without name") << QByteArray(R"({"op":"region","parent":"深圳市"})");
    QTest::newRow("region parent not text") << QByteArray(R"({"op":"region","name":"南山区","parent":3})");
    // numbers beyond any field's range are errors, not undefined conversions
    QTest::newRow("year 1e300") << QByteArray(R"({"op":"terms","year":1e300})");
    QTest::newRow("year -1e300") << QByteArray(R"({"op":"lunarMonths","year":-1e300})");
    QTest::newRow("year 2.5") << QByteArray(R"({"op":"terms","year":2.5})");
    QTest::newRow("day 1e19") << QByteArray(R"({"op":"gregorianOfLunar","year":2023,"month":2,"leap":true,"day":1e19})");
    QTest::newRow("gender 1e300") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","gender":1e300})");
    QTest::newRow("luck gender 9e18") << QByteArray(R"({"op":"luck","moment":"2024-01-01 10:00:00","gender":9e18})");
    QTest::newRow("currentYear 1e300") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","currentYear":1e300})");
    // a true-solar-time correction leaving 0001–2200 is refused, not clamped
    QTest::newRow("solar before year 1")
        << QByteArray(R"({"op":"bazi","moment":"0001-01-01 00:05:00","isSolar":true,"longitude":100})");
    QTest::newRow("solar after 2200")
        << QByteArray(R"({"op":"bazi","moment":"2200-12-31 23:59:00","isSolar":true,"longitude":135})");
}

void BaziCalcTest::badArguments()
{
    QFETCH(QByteArray, request);
    // A good request after the bad one proves the program goes on.
    const auto answers = ask({request, R"({"op":"region","name":"南山区","parent":"深圳市"})"});
    QCOMPARE(answers.size(), 2);
    QVERIFY(!answers[0]["error"].toString().isEmpty());
    QVERIFY(answers[1]["longitude"].isDouble());
}

QTEST_GUILESS_MAIN(BaziCalcTest)
#include "tst_bazi_calc.moc"
