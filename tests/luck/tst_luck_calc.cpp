// The start of luck in the "bazi" answer and the "annualMonths" operation, through the real
// tessory-calc binary.
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "../calc_ask.h"

using calctest::ask;

class LuckCalcTest : public QObject
{
    Q_OBJECT

private slots:
    void baziStart();
    void annualMonths();
    void badYear_data();
    void badYear();
};

void LuckCalcTest::baziStart()
{
    // 2024-03-01 12:00, male: forward to 惊蛰 2024-03-05 10:22, D 3 and H 11 after the borrow,
    // M 15: 1 y 3 m 20 d, 2025-06-21 (worked in tst_luck_start).
    const auto answers = ask({R"({"op":"bazi","moment":"2024-03-01 12:00:00","gender":1,"currentYear":2030})",
                              R"({"op":"bazi","moment":"2024-03-01 12:00:00","gender":1,"format":"text"})"});
    QCOMPARE(answers.size(), 2);
    const QJsonObject luck = answers[0]["luck"].toObject();
    QCOMPARE(luck["startOffset"].toObject(), (QJsonObject{{"years", 1}, {"months", 3}, {"days", 20}}));
    QCOMPARE(luck["startDate"].toString(), QStringLiteral("2025-06-21"));
    QCOMPARE(luck["startYear"].toInt(), 2025);
    QCOMPARE(luck["currentYear"].toInt(), 2030);
    QVERIFY(answers[1]["text"].toString().contains(QStringLiteral("出生后 1 年 3 个月 20 天起运，2025-06-21 交运\n")));
}

void LuckCalcTest::annualMonths()
{
    const auto answers = ask({R"({"op":"annualMonths","year":2024})", R"({"op":"annualMonths","year":1500})"});
    QCOMPARE(answers.size(), 2);
    const QJsonArray months = answers[0]["months"].toArray();
    QCOMPARE(months.size(), 12);
    QCOMPARE(months[0].toObject(), (QJsonObject{{"pair", "丙寅"}, {"term", "立春"},
                                                {"moment", "2024-02-04 16:27:03"}, {"date", "2/4"}}));
    QCOMPARE(months[11].toObject()["pair"].toString(), QStringLiteral("丁丑"));
    QCOMPARE(months[11].toObject()["term"].toString(), QStringLiteral("小寒"));
    QCOMPARE(months[11].toObject()["moment"].toString().left(10), QStringLiteral("2025-01-05"));
    // Julian 1500: its 小寒 falls on 27 December of the same year.
    const QJsonArray julian = answers[1]["months"].toArray();
    QCOMPARE(julian.size(), 12);
    QCOMPARE(julian[11].toObject()["moment"].toString().left(10), QStringLiteral("1500-12-27"));
}

void LuckCalcTest::badYear_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("error");
    const QString range = QStringLiteral("\"year\" 须为 1 至 2199 之间的整数年份");
    QTest::newRow("2200 has no 丑 month") << QByteArray(R"({"op":"annualMonths","year":2200})") << range;
    QTest::newRow("year 0") << QByteArray(R"({"op":"annualMonths","year":0})") << range;
    QTest::newRow("not whole") << QByteArray(R"({"op":"annualMonths","year":2024.5})") << range;
    QTest::newRow("huge") << QByteArray(R"({"op":"annualMonths","year":1e300})") << range;
    QTest::newRow("text") << QByteArray(R"({"op":"annualMonths","year":"2024"})") << range;
    QTest::newRow("missing") << QByteArray(R"({"op":"annualMonths"})") << QStringLiteral("缺少 \"year\"");
}

void LuckCalcTest::badYear()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, error);
    // The line after a bad one is still answered.
    const auto answers = ask({request, R"({"op":"annualMonths","year":2199})"});
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[0]["error"].toString(), error);
    QVERIFY(!answers[0].contains("months"));
    QCOMPARE(answers[1]["months"].toArray().size(), 12);
}

QTEST_GUILESS_MAIN(LuckCalcTest)
#include "tst_luck_calc.moc"
