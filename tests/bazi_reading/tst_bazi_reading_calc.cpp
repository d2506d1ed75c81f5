// The readings through the real tessory-calc binary: "equationOfTime" and "lateZi" on the
// "bazi" request, absent meaning today's answers, and refused when not booleans.
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "calc_ask.h"

using calctest::ask;

class BaziReadingCalcTest : public QObject {
    Q_OBJECT

private slots:
    void equationOfTime();
    void lateZi();
    void badArguments_data();
    void badArguments();
};

void BaziReadingCalcTest::equationOfTime()
{
    const QByteArray base = R"({"op":"bazi","moment":"2008-12-25 20:00:00","isSolar":true,"longitude":87.63,"currentYear":2026)";
    const auto answers = ask({base + "}", base + R"(,"equationOfTime":false})", base + R"(,"equationOfTime":true})",
                              base + R"(,"equationOfTime":true,"format":"text"})"});
    QCOMPARE(answers.size(), 4);
    const QJsonObject absent = answers[0], off = answers[1], on = answers[2];
    QCOMPARE(absent, off);
    QCOMPARE(off.value("chartMoment").toString(), QStringLiteral("2008-12-25 17:51:00"));
    QCOMPARE(off.value("solarLine").toString(), QStringLiteral("经度 87.63°，校正 −129 分钟"));
    const QJsonObject offCorrection = off.value("solarCorrection").toObject();
    QCOMPARE(offCorrection.value("longitudeSeconds").toInt(), -7740);
    QVERIFY(offCorrection.value("equationOfTimeSeconds").isNull());
    QCOMPARE(offCorrection.value("totalSeconds").toInt(), -7740);

    QCOMPARE(on.value("chartMoment").toString(), QStringLiteral("2008-12-25 17:50:15"));
    QCOMPARE(on.value("solarMoment").toString(), QStringLiteral("2008-12-25 17:50"));
    QCOMPARE(on.value("solarLine").toString(),
             QStringLiteral("经度 87.63°，校正 −129 分 29 秒，均时差 −16 秒，共 −129 分 45 秒"));
    const QJsonObject onCorrection = on.value("solarCorrection").toObject();
    QCOMPARE(onCorrection.value("longitudeSeconds").toInt(), -7769);
    QCOMPARE(onCorrection.value("equationOfTimeSeconds").toInt(), -16);
    QCOMPARE(onCorrection.value("totalSeconds").toInt(), -7785);
    QVERIFY(answers[3].value("text").toString().contains(QStringLiteral("均时差 −16 秒")));

    // Without true solar time there is nothing to correct.
    const auto plain = ask({R"({"op":"bazi","moment":"2008-12-25 20:00:00","equationOfTime":true,"currentYear":2026})"});
    QCOMPARE(plain.size(), 1);
    QCOMPARE(plain[0].value("chartMoment").toString(), QStringLiteral("2008-12-25 20:00:00"));
    QVERIFY(plain[0].value("solarCorrection").isNull());
    QCOMPARE(plain[0].value("solarLine").toString(), QString());
}

void BaziReadingCalcTest::lateZi()
{
    const auto answers = ask({R"({"op":"bazi","moment":"2024-01-16 23:30:00","currentYear":2026})",
                              R"({"op":"bazi","moment":"2024-01-16 23:30:00","lateZi":true,"currentYear":2026})",
                              R"({"op":"bazi","moment":"2024-01-16 22:30:00","currentYear":2026})"});
    QCOMPARE(answers.size(), 3);
    const auto pairs = [](const QJsonObject &a) {
        QStringList out;
        for (const QJsonValue &p : a.value("pillars").toArray())
            out << p.toObject().value("pair").toString();
        return out.join(u' ');
    };
    const QJsonObject rule = answers[0], late = answers[1];
    QCOMPARE(pairs(rule), QStringLiteral("癸卯 乙丑 庚辰 丙子"));
    QCOMPARE(pairs(late), QStringLiteral("癸卯 乙丑 己卯 丙子"));
    QCOMPARE(rule.value("lateZi").toBool(), false);
    QCOMPARE(late.value("lateZi").toBool(), true);
    const QJsonObject entry = rule.value("boundaries").toArray().last().toObject();
    QCOMPARE(entry.value("kind").toString(), QStringLiteral("lateZi"));
    QCOMPARE(entry.value("name").toString(), QStringLiteral("23:00"));
    QCOMPARE(entry.value("seconds").toInteger(), -1800);
    QCOMPARE(entry.value("twin").toString(), QStringLiteral("2024-01-16 23:30:00"));
    QCOMPARE(entry.value("twinSolar").toBool(), true);
    QCOMPARE(entry.value("pillars").toArray().at(2).toString(), QStringLiteral("己卯"));
    QCOMPARE(entry.value("note").toString(), QStringLiteral("夜子时：另一派日柱不换，仍为己卯日，点此按夜子时排盘"));
    // The entry's pillars are the chart asked for with "lateZi": true.
    QStringList entryPairs;
    for (const QJsonValue &p : entry.value("pillars").toArray())
        entryPairs << p.toString();
    QCOMPARE(entryPairs.join(u' '), pairs(late));
    for (const QJsonValue &b : answers[2].value("boundaries").toArray())
        QVERIFY(b.toObject().value("kind").toString() != QLatin1String("lateZi"));
}

void BaziReadingCalcTest::badArguments_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("equationOfTime a string")
        << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","isSolar":true,"equationOfTime":"yes"})");
    QTest::newRow("equationOfTime an object")
        << QByteArray(R"({"op":"bazi","moment":"2024-01-01 10:00:00","isSolar":true,"equationOfTime":{}})");
    QTest::newRow("lateZi a string") << QByteArray(R"({"op":"bazi","moment":"2024-01-01 23:10:00","lateZi":"true"})");
}

void BaziReadingCalcTest::badArguments()
{
    QFETCH(QByteArray, request);
    const auto answers = ask({request, R"({"op":"pillars","moment":"2024-01-01 10:00:00"})"});
    QCOMPARE(answers.size(), 2);
    QVERIFY(answers[0].contains("error"));
    QVERIFY(!answers[0].value("error").toString().isEmpty());
    QVERIFY(!answers[1].contains("error")); // the next line is answered as ever
}

QTEST_GUILESS_MAIN(BaziReadingCalcTest)
#include "tst_bazi_reading_calc.moc"
