#include "bazi_xingsha_calculator.h"
#include "cang_gan_calculator.h"
#include "common.h"
#include "minggong_calculator.h"
#include "shier_gong_calculator.h"
#include "shishen.h"

#include <QtTest>

class BaziLookupsTest : public QObject
{
    Q_OBJECT

private slots:
    void tenGodOfStem_data();
    void tenGodOfStem();
    void tenGodOfBranch_data();
    void tenGodOfBranch();
    void shortNames_data();
    void shortNames();
    void hiddenStems_data();
    void hiddenStems();
    void growthStage_data();
    void growthStage();
    void fivePhaseCount_data();
    void fivePhaseCount();
    void lifePalace_data();
    void lifePalace();
    void starLine_data();
    void starLine();
    void heavenNetEarthNet_data();
    void heavenNetEarthNet();
    void kuigang_data();
    void kuigang();
    void sifei_data();
    void sifei();
    void singleLookupsOnBadInput();
    void splitArray_data();
    void splitArray();
};

void BaziLookupsTest::tenGodOfStem_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("god");
    QTest::newRow("甲 sees 甲") << "甲" << "甲" << "比肩";
    QTest::newRow("甲 sees 戊: same polarity wealth is 正财") << "甲" << "戊" << "正财";
    QTest::newRow("甲 sees 己") << "甲" << "己" << "偏财";
    QTest::newRow("甲 sees 壬: indirect resource") << "甲" << "壬" << "枭神";
    QTest::newRow("丁 sees 庚") << "丁" << "庚" << "偏财";
    QTest::newRow("己 sees 癸") << "己" << "癸" << "正财";
    QTest::newRow("癸 sees 癸") << "癸" << "癸" << "比肩";
    QTest::newRow("癸 sees 甲") << "癸" << "甲" << "伤官";
    QTest::newRow("not a day stem") << "子" << "甲" << "";
    QTest::newRow("empty other") << "甲" << "" << "";
    QTest::newRow("two characters") << "甲乙" << "甲" << "";
}

void BaziLookupsTest::tenGodOfStem()
{
    QFETCH(QString, day);
    QFETCH(QString, other);
    QFETCH(QString, god);
    QCOMPARE(shishen::calculateShiShenGan(day, other), god);
}

void BaziLookupsTest::tenGodOfBranch_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("god");
    QTest::newRow("甲 子") << "甲" << "子" << "正印";
    QTest::newRow("甲 亥") << "甲" << "亥" << "枭神";
    // The 丙 row is not the 甲 row shifted: 丙 丑 is 食神, 丙 未 is 食神 as well.
    QTest::newRow("丙 丑") << "丙" << "丑" << "食神";
    QTest::newRow("丙 未") << "丙" << "未" << "食神";
    QTest::newRow("戊 戌") << "戊" << "戌" << "比肩";
    QTest::newRow("癸 亥") << "癸" << "亥" << "比肩";
    QTest::newRow("壬 申") << "壬" << "申" << "正印";
    QTest::newRow("not a day stem") << "" << "子" << "";
    QTest::newRow("not a branch") << "甲" << "甲" << "";
}

void BaziLookupsTest::tenGodOfBranch()
{
    QFETCH(QString, day);
    QFETCH(QString, branch);
    QFETCH(QString, god);
    QCOMPARE(shishen::calculateShiShenZhi(day, branch), god);
}

void BaziLookupsTest::shortNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("正财") << "正财" << "财";
    QTest::newRow("偏财") << "偏财" << "才";
    QTest::newRow("七杀") << "七杀" << "杀";
    QTest::newRow("枭神") << "枭神" << "枭";
    QTest::newRow("偏印 alias") << "偏印" << "枭";
    QTest::newRow("unknown stays") << "未知" << "未知";
    QTest::newRow("empty stays") << "" << "";
}

void BaziLookupsTest::shortNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QCOMPARE(shishen::getShishenShort(name), shortName);
}

void BaziLookupsTest::hiddenStems_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QStringList>("stems");
    QTest::newRow("子") << "子" << QStringList{"癸"};
    QTest::newRow("丑 in table order") << "丑" << QStringList{"癸", "辛", "己"};
    QTest::newRow("寅") << "寅" << QStringList{"甲", "丙", "己"};
    QTest::newRow("申") << "申" << QStringList{"庚", "壬", "己"};
    QTest::newRow("亥") << "亥" << QStringList{"壬", "甲", "戊"};
    QTest::newRow("a stem") << "甲" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void BaziLookupsTest::hiddenStems()
{
    QFETCH(QString, branch);
    QFETCH(QStringList, stems);
    QCOMPARE(cang_gan_calculator::getHiddenStems(branch), stems);
}

void BaziLookupsTest::growthStage_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("stage");
    QTest::newRow("甲 寅") << "甲" << "寅" << "临官";
    QTest::newRow("乙 寅 runs backward") << "乙" << "寅" << "帝旺";
    QTest::newRow("戊 子 shares 壬's row") << "戊" << "子" << "帝旺";
    QTest::newRow("甲 亥 is 长生") << "甲" << "亥" << "长生";
    QTest::newRow("甲 戌 wraps to 养") << "甲" << "戌" << "养";
    QTest::newRow("己 卯") << "己" << "卯" << "长生";
    QTest::newRow("己 辰 backward wrap") << "己" << "辰" << "养";
    QTest::newRow("辛 子") << "辛" << "子" << "长生";
    QTest::newRow("empty branch") << "甲" << "" << "未知";
    QTest::newRow("not a stem") << "子" << "子" << "未知";
}

void BaziLookupsTest::growthStage()
{
    QFETCH(QString, stem);
    QFETCH(QString, branch);
    QFETCH(QString, stage);
    QCOMPARE(shier_gong_calculator::calculateTwelvePalaces(stem, branch), stage);
}

void BaziLookupsTest::fivePhaseCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::newRow("ties keep 金木水火土") << "木木火火土土土土" << "0金0水2木2火4土";
    QTest::newRow("empty lists all five") << "" << "0金0木0水0火0土";
    QTest::newRow("other characters ignored") << "甲木x金水" << "0火0土1金1木1水";
    QTest::newRow("eight phases of a chart") << "水木木土土木土火" << "0金1水1火3木3土";
}

void BaziLookupsTest::fivePhaseCount()
{
    QFETCH(QString, text);
    QFETCH(QString, count);
    QCOMPARE(common::countAndSortCharacters(text), count);
}

void BaziLookupsTest::lifePalace_data()
{
    QTest::addColumn<QString>("yearStem");
    QTest::addColumn<QString>("monthBranch");
    QTest::addColumn<QString>("hourBranch");
    QTest::addColumn<QString>("palace");
    QTest::newRow("甲 寅 子") << "甲" << "寅" << "子" << "癸酉";
    QTest::newRow("甲 子 丑: s=3, P=11") << "甲" << "子" << "丑" << "甲戌";
    QTest::newRow("s=14 gives 亥") << "甲" << "午" << "午" << "乙亥";
    QTest::newRow("s=24 gives 丑") << "戊" << "亥" << "亥" << "乙丑";
    QTest::newRow("子 column repeats 寅's stem") << "癸" << "亥" << "子" << "甲子";
    QTest::newRow("丑 column repeats 卯's stem") << "丙" << "戌" << "子" << "辛丑";
    QTest::newRow("bad input") << "子" << "寅" << "子" << "";
}

void BaziLookupsTest::lifePalace()
{
    QFETCH(QString, yearStem);
    QFETCH(QString, monthBranch);
    QFETCH(QString, hourBranch);
    QFETCH(QString, palace);
    QCOMPARE(minggong_calculator::calculateMingGong(yearStem, monthBranch, hourBranch), palace);
}

void BaziLookupsTest::starLine_data()
{
    QTest::addColumn<int>("gender");
    QTest::addColumn<QStringList>("pairs"); // year, month, day, hour
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("day 甲子, year 子, month 寅, hour 寅, male")
        << 1 << QStringList{"丙子", "庚寅", "甲子", "丙寅"}
        << QStringList{"贵人-丑未", "羊刃-卯", "食禄-寅", "驿马-寅寅", "桃花-酉酉", "华盖-辰",
                       "劫煞-巳巳", "灾煞-午午", "将星-子", "文昌-巳", "学堂-亥", "天医-丑",
                       "天喜-戌", "天罗-", "孤寡-寅戌", "魁罡-", "四废-庚申辛酉", "阴差阳错-"};
    QTest::newRow("female 地网, 魁罡 in the hour, 阴差阳错 day")
        << 0 << QStringList{"甲戌", "乙亥", "丙午", "戊戌"}
        << QStringList{"贵人-亥酉", "羊刃-午", "食禄-巳", "驿马-申申", "桃花-卯卯", "华盖-戌",
                       "劫煞-亥亥", "灾煞-子子", "将星-午", "文昌-申", "学堂-寅", "天医-戌",
                       "天喜-未", "地网-戌亥", "孤寡-亥未", "魁罡-✓", "四废-丙午丁巳", "阴差阳错-丙午"};
}

void BaziLookupsTest::starLine()
{
    QFETCH(int, gender);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, entries);
    const QStringList got = BaziXingshaCalculator::starEntries(gender, pairs[0], pairs[1], pairs[2], pairs[3]);
    QCOMPARE(got, entries);
}

void BaziLookupsTest::heavenNetEarthNet_data()
{
    QTest::addColumn<int>("gender");
    QTest::addColumn<QStringList>("branches"); // year, month, day, hour
    QTest::addColumn<QString>("result");
    QTest::newRow("female 戌亥 → 地网") << 0 << QStringList{"子", "戌", "寅", "亥"} << "戌亥";
    QTest::newRow("male, same branches → nothing") << 1 << QStringList{"子", "戌", "寅", "亥"} << "";
    QTest::newRow("male 辰巳 anywhere → 天罗") << 1 << QStringList{"巳", "子", "子", "辰"} << "辰巳";
    QTest::newRow("female 辰巳 → nothing") << 2 << QStringList{"巳", "子", "子", "辰"} << "";
    QTest::newRow("only one of the pair") << 0 << QStringList{"戌", "戌", "戌", "子"} << "";
}

void BaziLookupsTest::heavenNetEarthNet()
{
    QFETCH(int, gender);
    QFETCH(QStringList, branches);
    QFETCH(QString, result);
    QCOMPARE(BaziXingshaCalculator::calculateTianluodiwang(gender, branches[0], branches[1], branches[2], branches[3]),
             result);
    const QString label = gender == 1 ? "天罗-" : "地网-";
    const QStringList entries = BaziXingshaCalculator::starEntries(
        gender, "甲" + branches[0], "甲" + branches[1], "甲" + branches[2], "甲" + branches[3]);
    QCOMPARE(entries.at(13), label + result);
}

void BaziLookupsTest::kuigang_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<bool>("marked");
    QTest::newRow("hour 戊戌, day not one of the four") << QStringList{"甲子", "丙寅", "甲子", "戊戌"} << true;
    QTest::newRow("year 庚辰") << QStringList{"庚辰", "丙寅", "甲子", "甲子"} << true;
    QTest::newRow("day 壬辰") << QStringList{"甲子", "丙寅", "壬辰", "甲子"} << true;
    QTest::newRow("month 庚戌") << QStringList{"甲子", "庚戌", "甲子", "甲子"} << true;
    QTest::newRow("none") << QStringList{"甲子", "丙寅", "甲辰", "壬戌"} << false;
}

void BaziLookupsTest::kuigang()
{
    QFETCH(QStringList, pairs);
    QFETCH(bool, marked);
    QCOMPARE(BaziXingshaCalculator::calculateKuigang(pairs[0], pairs[1], pairs[2], pairs[3]), marked);
}

void BaziLookupsTest::sifei_data()
{
    QTest::addColumn<QString>("monthBranch");
    QTest::addColumn<QString>("result");
    QTest::newRow("寅") << "寅" << "庚申辛酉";
    QTest::newRow("午") << "午" << "壬子癸亥";
    QTest::newRow("酉") << "酉" << "甲寅乙卯";
    QTest::newRow("子") << "子" << "丙午丁巳";
    QTest::newRow("辰 empty") << "辰" << "";
    QTest::newRow("未 empty") << "未" << "";
    QTest::newRow("戌 empty") << "戌" << "";
    QTest::newRow("丑 empty") << "丑" << "";
}

void BaziLookupsTest::sifei()
{
    QFETCH(QString, monthBranch);
    QFETCH(QString, result);
    QCOMPARE(BaziXingshaCalculator::calculateSifei(monthBranch), result);
}

void BaziLookupsTest::singleLookupsOnBadInput()
{
    QCOMPARE(BaziXingshaCalculator::calculateGuiren("x"), QStringList());
    QCOMPARE(BaziXingshaCalculator::calculateXuettang("戊"), QString("申"));
    QCOMPARE(BaziXingshaCalculator::calculateXuettang(""), QString());
    QCOMPARE(BaziXingshaCalculator::calculateYima("子", "辰"), QString("寅寅"));
    QCOMPARE(BaziXingshaCalculator::calculateYima("子", "?"), QString("寅"));
    QCOMPARE(BaziXingshaCalculator::calculateGugua("巳"), QStringList({"申", "辰"}));
    QCOMPARE(BaziXingshaCalculator::calculateYinchayangcuo("甲子"), QString());
    QCOMPARE(BaziXingshaCalculator::starEntries(1, "", "", "", "").size(), 18);
}

void BaziLookupsTest::splitArray_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pieceSizes");
    QTest::newRow("eighteen in fours") << 18 << 4 << QList<int>{4, 4, 4, 4, 2};
    QTest::newRow("exact") << 8 << 4 << QList<int>{4, 4};
    QTest::newRow("empty") << 0 << 4 << QList<int>{};
    QTest::newRow("size 0 keeps all") << 3 << 0 << QList<int>{3};
}

void BaziLookupsTest::splitArray()
{
    QFETCH(int, count);
    QFETCH(int, size);
    QFETCH(QList<int>, pieceSizes);
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::number(i);
    const QList<QStringList> pieces = BaziXingshaCalculator::splitArray(items, size);
    QList<int> sizes;
    QStringList joined;
    for (const QStringList &piece : pieces) {
        sizes << int(piece.size());
        joined += piece;
    }
    QCOMPARE(sizes, pieceSizes);
    QCOMPARE(joined, items);
}

QTEST_GUILESS_MAIN(BaziLookupsTest)
#include "tst_bazi_lookups.moc"
