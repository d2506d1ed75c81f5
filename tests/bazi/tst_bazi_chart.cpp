#include "bazi_chart.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

using calendar::Moment;

Q_DECLARE_METATYPE(calendar::Moment)

namespace {

BaziChart chartOf(Moment m, int gender = 1, int currentYear = 2024)
{
    BaziChartInput input;
    input.moment = m;
    input.gender = gender;
    input.currentYear = currentYear;
    return computeBaziChart(input);
}

QStringList pairsOf(const BaziChart &c)
{
    QStringList out;
    for (const auto &p : c.pillars)
        out << p.pair;
    return out;
}

// (page index, row index) of every current row on the pages.
QList<QPair<int, int>> currentRows(const BaziChart &c)
{
    QList<QPair<int, int>> out;
    for (int i = 0; i < c.luckPages.size(); ++i)
        for (int j = 0; j < c.luckPages[i].years.size(); ++j)
            if (c.luckPages[i].years[j].current)
                out << qMakePair(i, j);
    return out;
}

QList<int> currentTableRows(const BaziChart &c)
{
    QList<int> out;
    for (int i = 0; i < c.luckTable.size(); ++i)
        if (c.luckTable[i].current)
            out << i;
    return out;
}

} // namespace

class BaziChartTest : public QObject
{
    Q_OBJECT

private slots:
    void pillarsAndReadingTable();
    void luckRowsFollowTheCycle();
    void trueSolarTime_data();
    void trueSolarTime();
    void currentMarks_data();
    void currentMarks();
    void luckStartingInTheBirthYear();
    void jsonCarriesTheWholeChart();
    void outOfRangeMoment();
    void solarCorrectionLeavingTheRangeIsAnError();
};

void BaziChartTest::pillarsAndReadingTable()
{
    const BaziChart c = chartOf({2024, 1, 16, 10, 0, 0});
    QVERIFY(c.valid);
    QCOMPARE(pairsOf(c), QStringList({"癸卯", "乙丑", "己卯", "己巳"}));
    QCOMPARE(c.animal, QString("兔"));
    QCOMPARE(c.birthLine(), QString("生日：2024-01-16 10:00 兔 "));

    struct Expected {
        const char *stemGod, *branchGod, *nayin, *stage;
        QStringList hiddenStems, hiddenGods;
    };
    const Expected expected[4] = {
        {"正财", "七杀", "金箔金", "长生", {"乙"}, {"杀"}},
        {"七杀", "比肩", "海中金", "冠带", {"癸", "辛", "己"}, {"财", "食", "比"}},
        {"", "七杀", "城头土", "长生", {"乙"}, {"杀"}},
        {"比肩", "正印", "大林木", "胎", {"丙", "庚", "戊"}, {"印", "伤", "劫"}},
    };
    for (int i = 0; i < 4; ++i) {
        const BaziPillar &p = c.pillars[i];
        QCOMPARE(p.stem + p.branch, p.pair);
        QCOMPARE(p.stemGod, QString(expected[i].stemGod));
        QCOMPARE(p.branchGod, QString(expected[i].branchGod));
        QCOMPARE(p.nayin, QString(expected[i].nayin));
        QCOMPARE(p.stage, QString(expected[i].stage));
        QCOMPARE(p.hiddenStems, expected[i].hiddenStems);
        QCOMPARE(p.hiddenGods, expected[i].hiddenGods);
    }
    QCOMPARE(c.mingGong, QString("丁巳"));
    QCOMPARE(c.taiYuan, QString("丙辰"));
    QCOMPARE(c.dayVoid, QString("申酉"));
    QCOMPARE(c.wuxing, QString("0金1水1火3木3土"));
    QCOMPARE(c.stars, QStringList({"贵人-子申", "羊刃-巳", "食禄-午", "驿马-巳巳", "桃花-子子", "华盖-未",
                                   "劫煞-申申", "灾煞-酉酉", "将星-卯", "文昌-酉", "学堂-申", "天医-子",
                                   "天喜-未", "天罗-", "孤寡-巳丑", "魁罡-", "四废-", "阴差阳错-"}));
}

void BaziChartTest::luckRowsFollowTheCycle()
{
    // 癸 year, male: backward from 乙丑.
    const BaziChart c = chartOf({2024, 1, 16, 10, 0, 0});
    QVERIFY(!c.forward);
    QVERIFY(c.startYear > 2024);
    QCOMPARE(c.luckTable.size(), 10);
    const QStringList pairs = {"甲子", "癸亥", "壬戌", "辛酉", "庚申", "己未", "戊午", "丁巳", "丙辰", "乙卯"};
    for (int k = 0; k < 10; ++k) {
        const BaziLuckRow &row = c.luckTable[k];
        QCOMPARE(row.startYear, c.startYear + 10 * k);
        QCOMPARE(row.age, row.startYear - 2024);
        QCOMPARE(row.pair.text(), pairs[k]);
    }
    QCOMPARE(c.luckTable[0].god(), QString("正官"));  // 己 sees 甲
    QCOMPARE(c.luckTable[0].nayin(), QString("海中金"));
    QCOMPARE(c.luckTable[0].stage(), QString("临官")); // 己 at 子
    QCOMPARE(c.luckTable[1].god(), QString("正财"));  // 己 sees 癸, both yin

    // Period 0 has a page, labelled 0, with the years B … S − 1 and no period pair.
    QCOMPARE(c.luckPages.size(), 11);
    const BaziLuckPage &first = c.luckPages[0];
    QCOMPARE(first.label, 0);
    QCOMPARE(first.years.size(), c.startYear - 2024);
    const BaziYearRow &y0 = first.years[0];
    QCOMPARE(y0.year, 2024);
    QCOMPARE(y0.pair.text(), QString());
    QCOMPARE(y0.pairGod(), QString());
    QCOMPARE(y0.annualPair.text(), QString("甲辰"));
    QCOMPARE(y0.annualGod(), QString("正官"));
    QCOMPARE(y0.minorPair.text(), QString("戊辰")); // hour 己巳, one step back
    QCOMPARE(y0.minorGod(), QString("劫财"));

    const BaziLuckPage &second = c.luckPages[1];
    QCOMPARE(second.label, c.luckTable[0].age);
    QCOMPARE(second.years.size(), 10);
    QCOMPARE(second.years[0].year, c.startYear);
    QCOMPARE(second.years[9].year, c.startYear + 9);
    QCOMPARE(second.years[0].pair.text(), QString("甲子"));
    QCOMPARE(second.years[0].pairGod(), QString("正官"));
}

void BaziChartTest::trueSolarTime_data()
{
    QTest::addColumn<Moment>("entered");
    QTest::addColumn<bool>("isSolar");
    QTest::addColumn<double>("longitude"); // NaN: the draft has none
    QTest::addColumn<QString>("chartMoment");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("birthLine");

    QTest::newRow("no longitude: picker fallback")
        << Moment{2024, 1, 16, 10, 0, 0} << true << qQNaN() << "2024-01-16 09:46:00" << "己卯" << "己巳"
        << "生日：2024-01-16 10:00 兔 2024-01-16 09:46";
    QTest::newRow("23:10 clock, moved before 23:00 keeps the civil day")
        << Moment{2000, 1, 1, 23, 10, 0} << true << 116.3683244 << "2000-01-01 22:56:00" << "戊午" << "癸亥"
        << "生日：2000-01-01 23:10 兔 2000-01-01 22:56";
    QTest::newRow("23:10 clock without correction takes the next day")
        << Moment{2000, 1, 1, 23, 10, 0} << false << 116.3683244 << "2000-01-01 23:10:00" << "己未" << "甲子"
        << "生日：2000-01-01 23:10 兔 ";
    QTest::newRow("22:55 moved past 23:00")
        << Moment{2000, 1, 1, 22, 55, 0} << true << 122.0 << "2000-01-01 23:03:00" << "己未" << "甲子"
        << "生日：2000-01-01 22:55 兔 2000-01-01 23:03";
    QTest::newRow("moved past midnight into the next date")
        << Moment{2000, 1, 1, 23, 50, 0} << true << 122.5 << "2000-01-02 00:00:00" << "己未" << "甲子"
        << "生日：2000-01-01 23:50 兔 2000-01-02 00:00";
    QTest::newRow("moved back across midnight")
        << Moment{2000, 1, 2, 0, 5, 30} << true << 116.3683244 << "2000-01-01 23:51:30" << "己未" << "甲子"
        << "生日：2000-01-02 00:05 兔 2000-01-01 23:51";
    QTest::newRow("−180° moves back most of a day")
        << Moment{2000, 1, 2, 12, 0, 0} << true << -180.0 << "2000-01-01 16:00:00" << "戊午" << "庚申"
        << "生日：2000-01-02 12:00 兔 2000-01-01 16:00";
}

void BaziChartTest::trueSolarTime()
{
    QFETCH(Moment, entered);
    QFETCH(bool, isSolar);
    QFETCH(double, longitude);
    QFETCH(QString, chartMoment);
    QFETCH(QString, day);
    QFETCH(QString, hour);
    QFETCH(QString, birthLine);

    BaziChartInput input;
    input.moment = entered;
    input.isSolar = isSolar;
    if (!qIsNaN(longitude))
        input.longitude = longitude;
    input.currentYear = 2024;
    const BaziChart c = computeBaziChart(input);
    QVERIFY(c.valid);
    QCOMPARE(c.chartMoment.toString(), chartMoment);
    QCOMPARE(c.solarApplied, isSolar);
    if (!day.isEmpty()) {
        QCOMPARE(c.pillars[2].pair, day);
        QCOMPARE(c.pillars[3].pair, hour);
    }
    if (!birthLine.isEmpty())
        QCOMPARE(c.birthLine(), birthLine);
    QCOMPARE(c.stars.size(), 18);
}

void BaziChartTest::currentMarks_data()
{
    QTest::addColumn<int>("relativeYear"); // current year = S + relativeYear; 1000 = birth year
    QTest::addColumn<QList<int>>("tableRows");
    QTest::addColumn<QList<int>>("pageRows"); // pairs flattened: page, row, page, row …
    // 2024-01-16 10:00 male: S > B, so page 0 is period 0.
    QTest::newRow("birth year, before S") << 1000 << QList<int>{} << QList<int>{0, 0};
    QTest::newRow("year before S") << -1 << QList<int>{} << QList<int>{0, -2};
    QTest::newRow("first year of period 1") << 0 << QList<int>{0} << QList<int>{1, 0};
    QTest::newRow("middle of period 2") << 15 << QList<int>{1} << QList<int>{2, 5};
    QTest::newRow("last year of period 10") << 99 << QList<int>{9} << QList<int>{10, 9};
    QTest::newRow("after the last period") << 100 << QList<int>{} << QList<int>{};
    QTest::newRow("long before birth") << -200 << QList<int>{} << QList<int>{};
}

void BaziChartTest::currentMarks()
{
    QFETCH(int, relativeYear);
    QFETCH(QList<int>, tableRows);
    QFETCH(QList<int>, pageRows);
    const int s = chartOf({2024, 1, 16, 10, 0, 0}).startYear;
    const int current = relativeYear == 1000 ? 2024 : s + relativeYear;
    const BaziChart c = chartOf({2024, 1, 16, 10, 0, 0}, 1, current);
    QCOMPARE(currentTableRows(c), tableRows);
    QList<QPair<int, int>> expected;
    for (int i = 0; i + 1 < pageRows.size(); i += 2) {
        const int page = pageRows[i];
        const int row = pageRows[i + 1] < 0 ? int(c.luckPages[page].years.size()) + pageRows[i + 1] + 1
                                            : pageRows[i + 1];
        expected << qMakePair(page, row);
    }
    QCOMPARE(currentRows(c), expected);
}

void BaziChartTest::luckStartingInTheBirthYear()
{
    // 甲 year, female: backward, one day and a bit after 惊蛰 → about four months: S = B.
    const BaziChart c = chartOf({2024, 3, 6, 12, 0, 0}, 0, 2024);
    QVERIFY(!c.forward);
    QCOMPARE(c.startYear, 2024);
    QCOMPARE(c.luckPages.size(), 10);
    QCOMPARE(c.luckPages[0].label, 0);
    QCOMPARE(c.luckPages[0].years.size(), 10);
    QCOMPARE(c.luckPages[0].years[0].year, 2024);
    QCOMPARE(c.luckPages[0].years[0].pair, c.luckTable[0].pair);
    QVERIFY(c.luckPages[0].years[0].pair.isValid());
    QCOMPARE(c.luckTable[0].age, 0);
    QCOMPARE(currentTableRows(c), QList<int>{0});
    QCOMPARE(currentRows(c), (QList<QPair<int, int>>{qMakePair(0, 0)}));
}

void BaziChartTest::jsonCarriesTheWholeChart()
{
    BaziChartInput input;
    input.moment = {2024, 1, 16, 10, 0, 0};
    input.gender = 0;
    input.isSolar = true;
    input.longitude = 116.3683244;
    input.currentYear = 2030;
    const BaziChart c = computeBaziChart(input);
    const QJsonObject json = baziChartToJson(c);
    QCOMPARE(json["birth"].toString(), QString("2024-01-16 10:00"));
    QCOMPARE(json["solarMoment"].toString(), QString("2024-01-16 09:46"));
    QCOMPARE(json["birthLine"].toString(), QString("生日：2024-01-16 10:00 兔 2024-01-16 09:46"));
    QCOMPARE(json["chartMoment"].toString(), QString("2024-01-16 09:46:00"));
    QCOMPARE(json["animal"].toString(), QString("兔"));
    QCOMPARE(json["gender"].toInt(), 0);
    // 09:46 is still the 巳 hour: the pillars and reading of 10:00 (pillarsAndReadingTable).
    const QJsonArray pillars = json["pillars"].toArray();
    QCOMPARE(pillars.size(), 4);
    const char *pairs[4] = {"癸卯", "乙丑", "己卯", "己巳"};
    const char *stemGods[4] = {"正财", "七杀", "", "比肩"};
    const char *nayins[4] = {"金箔金", "海中金", "城头土", "大林木"};
    const int hiddenCounts[4] = {1, 3, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject p = pillars[i].toObject();
        QCOMPARE(p["pair"].toString(), QString(pairs[i]));
        QCOMPARE(p["stem"].toString() + p["branch"].toString(), QString(pairs[i]));
        QCOMPARE(p["stemGod"].toString(), QString(stemGods[i]));
        QCOMPARE(p["nayin"].toString(), QString(nayins[i]));
        QCOMPARE(p["hiddenGods"].toArray().size(), hiddenCounts[i]);
    }
    QCOMPARE(json["mingGong"].toString(), QString("丁巳"));
    QCOMPARE(json["taiYuan"].toString(), QString("丙辰"));
    QCOMPARE(json["dayVoid"].toString(), QString("申酉"));
    QCOMPARE(json["wuxing"].toString(), QString("0金1水1火3木3土"));
    QCOMPARE(json["stars"].toArray().size(), 18);
    QCOMPARE(json["stars"].toArray()[0].toString(), QString("贵人-子申"));
    QCOMPARE(json["stars"].toArray()[13].toString(), QString("地网-"));

    const QJsonObject luck = json["luck"].toObject();
    // a 癸 (yin) year and a woman: the cycle runs forward, from the month pillar 乙丑
    QCOMPARE(luck["forward"].toBool(), true);
    const QJsonArray table = luck["table"].toArray();
    QCOMPARE(table.size(), 10);
    const QJsonObject row = table[0].toObject();
    QCOMPARE(row["pair"].toString(), QString("丙寅"));
    QCOMPARE(table[1].toObject()["pair"].toString(), QString("丁卯"));
    QCOMPARE(row["startYear"].toInt(), luck["startYear"].toInt());
    QCOMPARE(table[1].toObject()["startYear"].toInt() - row["startYear"].toInt(), 10);
    for (const char *key : {"age", "god", "nayin", "stage", "current"})
        QVERIFY2(row.contains(key), key);
    const QJsonArray pages = luck["pages"].toArray();
    QCOMPARE(pages.size(), luck["startYear"].toInt() > 2024 ? 11 : 10);
    const QJsonObject year = pages[1].toObject()["years"].toArray()[0].toObject();
    for (const char *key : {"year", "pair", "pairGod", "annualPair", "annualGod", "minorPair", "minorGod", "current"})
        QVERIFY2(year.contains(key), key);
    QCOMPARE(pages[1].toObject()["label"].toInt(), row["age"].toInt());
}

void BaziChartTest::outOfRangeMoment()
{
    const BaziChart c = chartOf({2300, 1, 1, 0, 0, 0});
    QVERIFY(!c.valid);
    QVERIFY(baziChartToJson(c).contains("error"));
    QVERIFY(!chartOf({2024, 2, 30, 0, 0, 0}).valid);
}

void BaziChartTest::solarCorrectionLeavingTheRangeIsAnError()
{
    // The first minutes of year 1 at 100° E (−80 min) would fall before the range: that
    // is refused, never replaced by another moment.
    BaziChartInput input;
    input.moment = {1, 1, 1, 0, 5, 0};
    input.isSolar = true;
    input.longitude = 100.0;
    const BaziChart early = computeBaziChart(input);
    QVERIFY(!early.valid);
    QVERIFY2(early.error.startsWith(QString("真太阳时校正后超出")), qPrintable(early.error));
    QCOMPARE(baziChartToJson(early)["error"].toString(), early.error);
    input.moment = {2200, 12, 31, 23, 59, 0};
    input.longitude = 135.0; // +60 min
    QVERIFY(!computeBaziChart(input).valid);
    input.longitude = 120.0; // no shift: still inside
    QVERIFY(computeBaziChart(input).valid);
}

QTEST_GUILESS_MAIN(BaziChartTest)
#include "tst_bazi_chart.moc"
