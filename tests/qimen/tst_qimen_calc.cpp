// The "qimen" and "meaning" operations through the real tessory-calc binary.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "../calc_ask.h"

namespace {

using calctest::ask;

// Builds the expected object for one plate, keyed by palace number as text. The literals hold
// Chinese characters, so they must be read as UTF-8. Comparing whole objects makes a missing or an
// extra palace fail too.
QJsonObject cells(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QJsonObject o;
    for (const auto &[k, v] : list)
        o.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return o;
}

} // namespace

// Sends JSON request lines through ask and compares the parsed answers, which come back in request
// order. The qimen tests fix one full chart and the rules for choosing its moment, the meaning
// test covers found and unknown keys, and the bad requests show that an error stays confined to
// its own answer. Sizes are checked before indexing because a failed QCOMPARE leaves the test
// function.
class QimenCalcTest : public QObject
{
    Q_OBJECT

private slots:
    void chartWithRandomMoment();
    void chartWithoutRandomMoment();
    void meaning();
    void badRequests_data();
    void badRequests();
};

// With both moments given, the random one decides the term, the 局 and the plates, while the real
// one supplies the pillars, voids, horse and marks.
void QimenCalcTest::chartWithRandomMoment()
{
    const auto answers = ask({R"({"op":"qimen","moment":"2024-01-01 12:00:00","randomMoment":"2024-06-21 10:00:00"})"});
    QCOMPARE(answers.size(), 1);
    const QJsonObject a = answers[0];
    QVERIFY2(!a.contains("error"), qPrintable(a["error"].toString()));
    QCOMPARE(a["term"].toString(), QString("夏至"));
    QCOMPARE(a["dunJu"].toObject(), (QJsonObject{{"isYang", false}, {"ju", 3}, {"text", "阴遁3局"}}));
    // In 阴遁3局 戊 starts at palace 3 and the stems run downwards: 己 2, 庚 1, then 辛 9, 壬 8, 癸 7, 丁 6,
    // 丙 5, 乙 4.
    QCOMPARE(a["earth"].toObject(), cells({{"1", "庚"}, {"2", "己"}, {"3", "戊"}, {"4", "乙"}, {"5", "丙"},
                                           {"6", "丁"}, {"7", "癸"}, {"8", "壬"}, {"9", "辛"}}));
    // Palace 5 has no entry of its own here; its earth stem 丙 travels with 己 from palace 2, so
    // palace 4 holds two stems and, below, the double star 芮禽.
    QCOMPARE(a["heaven"].toObject(), cells({{"1", "戊"}, {"2", "丁"}, {"3", "辛"}, {"4", "己丙"}, {"6", "壬"},
                                            {"7", "庚"}, {"8", "乙"}, {"9", "癸"}}));
    QCOMPARE(a["stars"].toObject(), cells({{"1", "天冲"}, {"2", "天心"}, {"3", "天英"}, {"4", "芮禽"},
                                           {"6", "天任"}, {"7", "天蓬"}, {"8", "天辅"}, {"9", "天柱"}}));
    QCOMPARE(a["doors"].toObject(), cells({{"1", "休门"}, {"2", "死门"}, {"3", "伤门"}, {"4", "杜门"},
                                           {"6", "开门"}, {"7", "惊门"}, {"8", "生门"}, {"9", "景门"}}));
    QCOMPARE(a["spirits"].toObject(), cells({{"1", "九地"}, {"2", "螣蛇"}, {"3", "白虎"}, {"4", "六合"},
                                             {"6", "九天"}, {"7", "值符"}, {"8", "玄武"}, {"9", "太阴"}}));
    QCOMPARE(a["dutyStar"].toString(), QString("天蓬"));
    QCOMPARE(a["dutyDoor"].toString(), QString("休门"));
    // This follows the random moment's hour, 癸巳, which belongs to the 甲申 group. The real hour, 庚午,
    // would give 甲子.
    QCOMPARE(a["xunHead"].toString(), QString("甲申"));
    QCOMPARE(a["xunStem"].toString(), QString("庚"));
    // The real moment: 2024-01-01 12:00.
    QCOMPARE(a["pillars"].toArray(), (QJsonArray{"癸卯", "甲子", "甲子", "庚午"}));
    QCOMPARE(a["dayVoid"].toString(), QString("戌亥"));
    QCOMPARE(a["hourVoid"].toString(), QString("戌亥"));
    // The real hour's branch 午 gives 申, which puts the horse in palace 2; the void 戌亥 marks palace
    // 6.
    QCOMPARE(a["horse"].toString(), QString("申"));
    QCOMPARE(a["marks"].toObject(), cells({{"1", ""}, {"2", "🐴"}, {"3", ""}, {"4", ""}, {"6", "〇"},
                                           {"7", ""}, {"8", ""}, {"9", ""}}));
}

void QimenCalcTest::chartWithoutRandomMoment()
{
    // A null randomMoment and an absent one both fall back to the real moment.
    const auto answers = ask({R"({"op":"qimen","moment":"2024-01-05 23:00:00","randomMoment":null})",
                              R"({"op":"qimen","moment":"2024-01-05 22:59:00"})"});
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[0]["dunJu"].toObject()["text"].toString(), QString("阳遁7局"));
    // The day changes at 23:00, so this is already 己巳. That day opens the next five-day block of
    // 冬至, which moves the 局 from 1 to 7 within one minute.
    QCOMPARE(answers[0]["pillars"].toArray()[2].toString(), QString("己巳"));
    QCOMPARE(answers[1]["dunJu"].toObject()["text"].toString(), QString("阳遁1局"));
    QCOMPARE(answers[1]["term"].toString(), QString("冬至"));
    QVERIFY(!answers[1]["earth"].toObject().contains("0"));
    QVERIFY(!answers[1]["doors"].toObject().contains("5"));
}

void QimenCalcTest::meaning()
{
    const auto answers = ask({R"({"op":"meaning","key":"丙戊"})", R"({"op":"meaning","key":"甲子"})",
                              R"({"op":"meaning","key":"乙戊"})"});
    QCOMPARE(answers.size(), 3);
    QCOMPARE(answers[0]["text"].toString(), QString("飞鸟跌穴，百事吉，事业可为，可谋大事。"));
    // An unknown key is not an error: text is present and holds JSON null.
    QVERIFY(answers[1].contains("text"));
    QVERIFY(answers[1]["text"].isNull());
    // The two spaces belong to the stored text and must match exactly.
    QVERIFY(answers[2]["text"].toString().contains(QString("门凶、  门迫")));
}

void QimenCalcTest::badRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("errorMentions");
    QTest::newRow("no moment") << QByteArray(R"({"op":"qimen"})") << "moment";
    QTest::newRow("a day that does not exist") << QByteArray(R"({"op":"qimen","moment":"2024-02-30 10:00:00"})") << "moment";
    QTest::newRow("beyond 2200") << QByteArray(R"({"op":"qimen","moment":"2201-01-01 00:00:00"})") << "moment";
    // Null is accepted for randomMoment, but a number is refused rather than ignored.
    QTest::newRow("random moment not a text")
        << QByteArray(R"({"op":"qimen","moment":"2024-01-01 00:00:00","randomMoment":5})") << "randomMoment";
    QTest::newRow("meaning without key") << QByteArray(R"({"op":"meaning"})") << "key";
    QTest::newRow("meaning key a number") << QByteArray(R"({"op":"meaning","key":12})") << "key";
}

void QimenCalcTest::badRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, errorMentions);
    // A good line after the bad one shows the program goes on.
    const auto answers = ask({request, R"({"op":"meaning","key":"癸癸"})"});
    QCOMPARE(answers.size(), 2);
    QVERIFY2(answers[0]["error"].toString().contains(errorMentions), qPrintable(answers[0]["error"].toString()));
    // The error must stand alone, with no partly filled chart beside it.
    QCOMPARE(answers[0].size(), 1);
    QCOMPARE(answers[1]["text"].toString(), QString("天网四张，主行人失伴，病讼皆伤。"));
}

QTEST_MAIN(QimenCalcTest)
#include "tst_qimen_calc.moc"
