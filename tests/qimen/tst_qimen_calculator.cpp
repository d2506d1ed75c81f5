// The rotating-plate chart: dun and ju, fu tou, plates, stars, doors, spirits, horse, and
// the assembly with a chart moment and a real moment.
#include "calendar/calendar.h"
#include "ganzhi.h"
#include "qimen_calculator.h"
#include "qimen_chart.h"

#include <QtTest>

using namespace qimen_calculator;

namespace {

using Cells = QList<QPair<int, QString>>;

// Palace-ordered "p:text" list of a plate, so that a failing comparison shows every cell.
QString show(const Plate &plate)
{
    QStringList out;
    for (int p = 1; p <= 9; ++p) {
        if (!plate[p].isEmpty())
            out << QString::number(p) + u':' + plate[p];
    }
    return out.join(u' ');
}

QString show(const Cells &cells)
{
    Plate plate;
    for (const auto &[palace, text] : cells)
        plate[palace] = text;
    return show(plate);
}

struct Layers {
    Plate earth, heaven, stars, doors, spirits;
    ZhiFuZhiShi duty;
    int target = 0;
};

// The layers of one hour on one ju, in the order the chart screen builds them.
Layers layersOf(const DunJu &dunJu, const QString &hour)
{
    Layers l;
    l.earth = getDiPan(dunJu);
    const StemPalaces stemToPalace = invert(l.earth);
    l.duty = getZhiFuAndZhiShi(hour, stemToPalace);
    const QString hourStem = safeGetShiGan(hour);
    l.target = stemToPalace[ganzhi::stemIndex(hourStem)];
    l.spirits = getEightGods({l.target}, dunJu.isYang);
    l.stars = getStars({l.target}, l.duty.dutyStar);
    l.doors = getEightDoors(l.duty.xunHead, hour, l.duty.dutyDoor, dunJu.isYang, stemToPalace);
    l.heaven = getTianPan(hourStem, l.duty.xunStem, l.earth);
    return l;
}

// The palace holding the duty door.
int dutyDoorPalace(const Plate &doors, const QString &dutyDoor)
{
    for (int p = 1; p <= 9; ++p) {
        if (doors[p] == dutyDoor)
            return p;
    }
    return 0;
}

} // namespace

class QimenCalculatorTest : public QObject
{
    Q_OBJECT

private slots:
    void dunJuOfEveryTermAndYuan_data();
    void dunJuOfEveryTermAndYuan();
    void dunJuOfUnknownInput();
    void fuTouOfAllSixtyDays();
    void earthPlates_data();
    void earthPlates();
    void workedCharts_data();
    void workedCharts();
    void doorWalkEveryHour_data();
    void doorWalkEveryHour();
    void palaceGridNext();
    void lookupsOfBadText();
    void chartFollowsBothMoments();
    void dayChangesAtTwentyThree_data();
    void dayChangesAtTwentyThree();
    void voidMarksShareOnePalace();
};

void QimenCalculatorTest::dunJuOfEveryTermAndYuan_data()
{
    QTest::addColumn<int>("termIndex");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("expected");
    // The ju derived, not copied: the eight trigram palaces of the later-heaven sequence
    // (坎1 艮8 震3 巽4 离9 坤2 兑7 乾6) each govern three terms from 冬至 on; the upper yuan
    // of a term counts on from its palace (forward in the yang half, back in the yin half),
    // and the middle and lower yuan each lie six palaces further on, wrapping within 1..9.
    const int trigramPalace[8] = {1, 8, 3, 4, 9, 2, 7, 6};
    const auto wrap = [](int n) { return ((n - 1) % 9 + 9) % 9 + 1; };
    // Chosen by hand: 丁卯 (甲子 xun, pos 3) → 子 上元; 壬申 (甲子 xun, pos 8) → 己巳 → 巳 中元;
    // 戊寅 (甲戌 xun, pos 4) → 戌 下元.
    const QString yuanDays[3] = {QStringLiteral("丁卯"), QStringLiteral("壬申"), QStringLiteral("戊寅")};
    const char *yuanNames[3] = {"upper", "middle", "lower"};
    for (int t = 0; t < 24; ++t) {
        const bool yang = t < 12;
        const int sign = yang ? 1 : -1;
        const QString dun = yang ? QStringLiteral("阳遁") : QStringLiteral("阴遁");
        const int upper = wrap(trigramPalace[t / 3] + sign * (t % 3));
        for (int y = 0; y < 3; ++y) {
            QTest::addRow("%s %s", qPrintable(calendar::solarTermName(t)), yuanNames[y])
                << t << yuanDays[y] << dun + QString::number(wrap(upper + sign * 6 * y)) + u'局';
        }
    }
}

void QimenCalculatorTest::dunJuOfEveryTermAndYuan()
{
    QFETCH(int, termIndex);
    QFETCH(QString, day);
    QFETCH(QString, expected);
    // By the calendar's own term name, so a name the calendar spells differently fails here.
    QCOMPARE(getDunJu(calendar::solarTermName(termIndex), day).text(), expected);
    QCOMPARE(getDunJu(termIndex, ganzhi::pairIndex(day)).text(), expected);
}

void QimenCalculatorTest::dunJuOfUnknownInput()
{
    QCOMPARE(getDunJu(QStringLiteral("冬至"), QStringLiteral("甲子")), (DunJu{true, 1}));
    QCOMPARE(getDunJu(QStringLiteral("夏至"), QStringLiteral("己卯")), (DunJu{false, 9}));
    QCOMPARE(getDunJu(QStringLiteral("夏至"), QStringLiteral("己卯")).text(), QStringLiteral("阴遁9局"));
    QCOMPARE(jieQiOf(QStringLiteral("春节")), nullptr);
    QCOMPARE(getDunJu(QStringLiteral("春节"), QStringLiteral("甲子")), DunJu{});
    QCOMPARE(getDunJu(QStringLiteral("冬至"), QStringLiteral("甲丑")), DunJu{});
}

void QimenCalculatorTest::fuTouOfAllSixtyDays()
{
    // Each xun: five days under its 甲 pair, five under its 己 pair.
    const QString expected = QStringLiteral("子子子子子巳巳巳巳巳戌戌戌戌戌卯卯卯卯卯申申申申申"
                                            "丑丑丑丑丑午午午午午亥亥亥亥亥辰辰辰辰辰酉酉酉酉酉"
                                            "寅寅寅寅寅未未未未未");
    for (int i = 0; i < 60; ++i)
        QCOMPARE(getFuTou(ganzhi::pairAt(i)) + u' ' + ganzhi::pairAt(i), expected.mid(i, 1) + u' ' + ganzhi::pairAt(i));
    QCOMPARE(yuanOf(QStringLiteral("子")), QStringLiteral("上元"));
    QCOMPARE(yuanOf(QStringLiteral("亥")), QStringLiteral("中元"));
    QCOMPARE(yuanOf(QStringLiteral("未")), QStringLiteral("下元"));
    QCOMPARE(getFuTou(QStringLiteral("甲")), QString());
}

void QimenCalculatorTest::earthPlates_data()
{
    QTest::addColumn<bool>("isYang");
    QTest::addColumn<int>("ju");
    QTest::addColumn<QString>("expected");
    QTest::newRow("yang 1") << true << 1 << "1:戊 2:己 3:庚 4:辛 5:壬 6:癸 7:丁 8:丙 9:乙";
    QTest::newRow("yang 7 wraps past 9") << true << 7 << "1:辛 2:壬 3:癸 4:丁 5:丙 6:乙 7:戊 8:己 9:庚";
    QTest::newRow("yin 9") << false << 9 << "1:乙 2:丙 3:丁 4:癸 5:壬 6:辛 7:庚 8:己 9:戊";
    QTest::newRow("yin 3 wraps below 1") << false << 3 << "1:庚 2:己 3:戊 4:乙 5:丙 6:丁 7:癸 8:壬 9:辛";
    QTest::newRow("ju off the board") << true << 0 << "";
}

void QimenCalculatorTest::earthPlates()
{
    QFETCH(bool, isYang);
    QFETCH(int, ju);
    QFETCH(QString, expected);
    QCOMPARE(show(getDiPan({isYang, ju})), expected);
}

void QimenCalculatorTest::workedCharts_data()
{
    QTest::addColumn<bool>("isYang");
    QTest::addColumn<int>("ju");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("dutyStar");
    QTest::addColumn<QString>("dutyDoor");
    QTest::addColumn<int>("target");
    QTest::addColumn<Cells>("heaven");
    QTest::addColumn<Cells>("stars");
    QTest::addColumn<Cells>("doors");
    QTest::addColumn<Cells>("spirits");

    QTest::newRow("yang 1, 甲子 hour: every layer at home")
        << true << 1 << "甲子" << "天蓬" << "休门" << 1
        << Cells{{1, "戊"}, {2, "己壬"}, {3, "庚"}, {4, "辛"}, {6, "癸"}, {7, "丁"}, {8, "丙"}, {9, "乙"}}
        << Cells{{1, "天蓬"}, {2, "芮禽"}, {3, "天冲"}, {4, "天辅"}, {6, "天心"}, {7, "天柱"}, {8, "天任"}, {9, "天英"}}
        << Cells{{1, "休门"}, {2, "死门"}, {3, "伤门"}, {4, "杜门"}, {6, "开门"}, {7, "惊门"}, {8, "生门"}, {9, "景门"}}
        << Cells{{1, "值符"}, {8, "螣蛇"}, {3, "太阴"}, {4, "六合"}, {9, "白虎"}, {2, "玄武"}, {7, "九地"}, {6, "九天"}};
    QTest::newRow("yin 9, 丙寅 hour")
        << false << 9 << "丙寅" << "天英" << "景门" << 2
        << Cells{{2, "戊"}, {7, "丙壬"}, {6, "庚"}, {1, "辛"}, {8, "乙"}, {3, "己"}, {4, "丁"}, {9, "癸"}}
        << Cells{{2, "天英"}, {7, "芮禽"}, {6, "天柱"}, {1, "天心"}, {8, "天蓬"}, {3, "天任"}, {4, "天冲"}, {9, "天辅"}}
        << Cells{{7, "景门"}, {6, "死门"}, {1, "惊门"}, {8, "开门"}, {3, "休门"}, {4, "生门"}, {9, "伤门"}, {2, "杜门"}}
        << Cells{{2, "值符"}, {9, "螣蛇"}, {4, "太阴"}, {3, "六合"}, {8, "白虎"}, {1, "玄武"}, {6, "九地"}, {7, "九天"}};
    QTest::newRow("yang 1, 丙午 hour: xun stem in the centre")
        << true << 1 << "丙午" << "天禽" << "死门" << 8
        << Cells{{8, "己壬"}, {3, "丁"}, {4, "癸"}, {9, "戊"}, {2, "丙"}, {7, "庚"}, {6, "辛"}, {1, "乙"}}
        << Cells{{8, "芮禽"}, {3, "天柱"}, {4, "天心"}, {9, "天蓬"}, {2, "天任"}, {7, "天冲"}, {6, "天辅"}, {1, "天英"}}
        << Cells{{7, "死门"}, {6, "惊门"}, {1, "开门"}, {8, "休门"}, {3, "生门"}, {4, "伤门"}, {9, "杜门"}, {2, "景门"}}
        << Cells{{8, "值符"}, {3, "螣蛇"}, {4, "太阴"}, {9, "六合"}, {2, "白虎"}, {7, "玄武"}, {6, "九地"}, {1, "九天"}};
    // Hour stem 壬 lies in the centre: the chart turns from palace 2 and the pair reads 禽芮.
    QTest::newRow("yang 1, 壬申 hour: hour stem in the centre")
        << true << 1 << "壬申" << "天蓬" << "休门" << 5
        << Cells{{2, "戊"}, {7, "丙"}, {6, "庚"}, {1, "辛"}, {8, "乙"}, {3, "己壬"}, {4, "丁"}, {9, "癸"}}
        << Cells{{2, "天蓬"}, {7, "天任"}, {6, "天冲"}, {1, "天辅"}, {8, "天英"}, {3, "禽芮"}, {4, "天柱"}, {9, "天心"}}
        << Cells{{9, "休门"}, {2, "生门"}, {7, "伤门"}, {6, "杜门"}, {1, "景门"}, {8, "死门"}, {3, "惊门"}, {4, "开门"}}
        << Cells{{2, "值符"}, {7, "螣蛇"}, {6, "太阴"}, {1, "六合"}, {8, "白虎"}, {3, "玄武"}, {4, "九地"}, {9, "九天"}};
    // Duty star 天禽 and the hour stem in the centre: the plates stay, 禽芮 sits at home.
    QTest::newRow("yang 1, 壬子 hour: 天禽 duty, hour stem in the centre")
        << true << 1 << "壬子" << "天禽" << "死门" << 5
        << Cells{{1, "戊"}, {2, "己壬"}, {3, "庚"}, {4, "辛"}, {6, "癸"}, {7, "丁"}, {8, "丙"}, {9, "乙"}}
        << Cells{{1, "天蓬"}, {2, "禽芮"}, {3, "天冲"}, {4, "天辅"}, {6, "天心"}, {7, "天柱"}, {8, "天任"}, {9, "天英"}}
        << Cells{{4, "死门"}, {9, "惊门"}, {2, "开门"}, {7, "休门"}, {6, "生门"}, {1, "伤门"}, {8, "杜门"}, {3, "景门"}}
        << Cells{{2, "值符"}, {7, "螣蛇"}, {6, "太阴"}, {1, "六合"}, {8, "白虎"}, {3, "玄武"}, {4, "九地"}, {9, "九天"}};
}

void QimenCalculatorTest::workedCharts()
{
    QFETCH(bool, isYang);
    QFETCH(int, ju);
    QFETCH(QString, hour);
    const Layers l = layersOf({isYang, ju}, hour);
    QTEST(l.duty.dutyStar, "dutyStar");
    QTEST(l.duty.dutyDoor, "dutyDoor");
    QTEST(l.target, "target");
    QFETCH(Cells, heaven);
    QFETCH(Cells, stars);
    QFETCH(Cells, doors);
    QFETCH(Cells, spirits);
    QCOMPARE(show(l.heaven), show(heaven));
    QCOMPARE(show(l.stars), show(stars));
    QCOMPARE(show(l.doors), show(doors));
    QCOMPARE(show(l.spirits), show(spirits));
    for (const Plate *layer : {&l.heaven, &l.stars, &l.doors, &l.spirits})
        QVERIFY((*layer)[5].isEmpty());
}

void QimenCalculatorTest::doorWalkEveryHour_data()
{
    QTest::addColumn<bool>("isYang");
    QTest::addColumn<int>("ju");
    QTest::addColumn<int>("xun"); // index of the xun head
    QTest::addColumn<QList<int>>("palaces"); // duty-door palace of the xun's ten hours
    // 戊 at 9: the count passes 9 and wraps to 1; step 5 lands on 5 and moves to 2.
    QTest::newRow("yang 9, 甲子 xun") << true << 9 << 0 << QList<int>{9, 1, 2, 3, 4, 2, 6, 7, 8, 9};
    // 戊 at 1: the count falls below 1 and wraps to 9.
    QTest::newRow("yin 1, 甲子 xun") << false << 1 << 0 << QList<int>{1, 9, 8, 7, 6, 2, 4, 3, 2, 1};
    // 壬 (甲辰's stem) in the centre: the walk starts on 5, shown in 2.
    QTest::newRow("yang 1, 甲辰 xun") << true << 1 << 40 << QList<int>{2, 6, 7, 8, 9, 1, 2, 3, 4, 2};
    QTest::newRow("yin 5, 甲寅 xun") << false << 5 << 50 << QList<int>{9, 8, 7, 6, 2, 4, 3, 2, 1, 9};
}

void QimenCalculatorTest::doorWalkEveryHour()
{
    QFETCH(bool, isYang);
    QFETCH(int, ju);
    QFETCH(int, xun);
    QFETCH(QList<int>, palaces);
    const Plate earth = getDiPan({isYang, ju});
    const StemPalaces stemToPalace = invert(earth);
    for (int step = 0; step < 10; ++step) {
        const QString hour = ganzhi::pairAt(xun + step);
        const ZhiFuZhiShi duty = getZhiFuAndZhiShi(hour, stemToPalace);
        QCOMPARE(duty.xunHead, ganzhi::pairAt(xun));
        const Plate doors = getEightDoors(duty.xunHead, hour, duty.dutyDoor, isYang, stemToPalace);
        QCOMPARE(QString::number(dutyDoorPalace(doors, duty.dutyDoor)) + u' ' + hour,
                 QString::number(palaces[step]) + u' ' + hour);
        QVERIFY(doors[5].isEmpty());
        QSet<QString> distinct;
        for (int p : outerRing)
            distinct.insert(doors[p]);
        QCOMPARE(distinct.size(), 8);
    }
    // An hour of another xun has no place in this walk.
    QCOMPARE(show(getEightDoors(ganzhi::pairAt(xun), ganzhi::pairAt(xun + 10), QStringLiteral("休门"), isYang,
                                stemToPalace)),
             QString());
}

void QimenCalculatorTest::palaceGridNext()
{
    QCOMPARE(PalaceGridItem{6}.next().palace, 1);
    QCOMPARE(PalaceGridItem{7}.next().palace, 6);
    QCOMPARE(PalaceGridItem{6}.next(false).palace, 7);
    QCOMPARE(PalaceGridItem{2}.next(false).palace, 9);
    PalaceGridItem walk{4};
    QList<int> seen;
    for (int i = 0; i < 8; ++i) {
        walk = walk.next();
        seen << walk.palace;
    }
    QCOMPARE(seen, (QList<int>{9, 2, 7, 6, 1, 8, 3, 4}));
    QCOMPARE(PalaceGridItem{5}.next().palace, 5);
}

void QimenCalculatorTest::lookupsOfBadText()
{
    QCOMPARE(getYima(QStringLiteral("子"))->text(), QStringLiteral("寅"));
    QCOMPARE(getYima(QStringLiteral("午"))->text(), QStringLiteral("申"));
    QCOMPARE(getYima(QStringLiteral("丑"))->text(), QStringLiteral("亥"));
    QCOMPARE(getYima(QStringLiteral("未"))->text(), QStringLiteral("巳"));
    QVERIFY(!getYima(QStringLiteral("甲")));
    QVERIFY(!getYima(QString()));
    QCOMPARE(calculatePalace(QStringLiteral("寅")), 8);
    QCOMPARE(calculatePalace(QStringLiteral("申")), 2);
    QCOMPARE(calculatePalace(QStringLiteral("亥")), 6);
    QCOMPARE(calculatePalace(QStringLiteral("子丑")), -1);
    QCOMPARE(safeGetShiGan(QStringLiteral("甲寅")), QStringLiteral("癸"));
    QCOMPARE(safeGetShiGan(QStringLiteral("甲午")), QStringLiteral("辛"));
    QCOMPARE(safeGetShiGan(QStringLiteral("乙丑")), QStringLiteral("乙"));
    QCOMPARE(safeGetShiGan(QStringLiteral("乙子")), QString());
    QCOMPARE(getZhiFuAndZhiShi(QStringLiteral("xx"), invert(getDiPan({true, 1}))).dutyStar, QString());
    QCOMPARE(show(getStars({3}, QStringLiteral("天王"))), QString());
    QCOMPARE(show(getEightGods({0}, true)), QString());
}

void QimenCalculatorTest::chartFollowsBothMoments()
{
    // Chart moment after 夏至 2024 (day 丙辰, hour 癸巳, 阴遁3局); real moment 2024-01-01
    // 12:00 (甲子 day, 庚午 hour, hour void 戌亥, horse 申).
    const calendar::Moment chartMoment{2024, 6, 21, 10, 0, 0};
    const calendar::Moment realMoment{2024, 1, 1, 12, 0, 0};
    const QimenChart c = computeQimenChart(chartMoment, realMoment);
    QVERIFY(c.valid);
    QCOMPARE(c.term.name(), QStringLiteral("夏至"));
    QCOMPARE(c.dunJu.text(), QStringLiteral("阴遁3局"));
    QCOMPARE(show(c.earth), QStringLiteral("1:庚 2:己 3:戊 4:乙 5:丙 6:丁 7:癸 8:壬 9:辛"));
    QCOMPARE(c.earthShown(2), QStringLiteral("己丙"));
    QCOMPARE(c.dutyStar, QStringLiteral("天蓬"));
    QCOMPARE(c.dutyDoor, QStringLiteral("休门"));
    QCOMPARE(c.xunHead, QStringLiteral("甲申"));
    QCOMPARE(c.xunStem, QStringLiteral("庚"));
    QCOMPARE(show(c.heaven), QStringLiteral("1:戊 2:丁 3:辛 4:己丙 6:壬 7:庚 8:乙 9:癸"));
    QCOMPARE(show(c.stars), QStringLiteral("1:天冲 2:天心 3:天英 4:芮禽 6:天任 7:天蓬 8:天辅 9:天柱"));
    QCOMPARE(show(c.doors), QStringLiteral("1:休门 2:死门 3:伤门 4:杜门 6:开门 7:惊门 8:生门 9:景门"));
    QCOMPARE(show(c.spirits), QStringLiteral("1:九地 2:螣蛇 3:白虎 4:六合 6:九天 7:值符 8:玄武 9:太阴"));

    QCOMPARE(c.pillars.joined(), QStringLiteral("癸卯 甲子 甲子 庚午"));
    QCOMPARE(c.dayVoid, QStringLiteral("戌亥"));
    QCOMPARE(c.hourVoid, QStringLiteral("戌亥"));
    QCOMPARE(c.horse.text(), QStringLiteral("申"));
    QCOMPARE(c.dayStem, QStringLiteral("戊")); // 甲子 day: its instrument stem is framed
    QCOMPARE(c.realHourStem, QStringLiteral("庚"));
    QCOMPARE(show(c.marks), QStringLiteral("2:🐴 6:〇"));

    // Without a random moment the real moment drives everything.
    const QimenChart same = computeQimenChart(realMoment, realMoment);
    QCOMPARE(same.term.name(), QStringLiteral("冬至"));
    QCOMPARE(same.dunJu.text(), QStringLiteral("阳遁1局"));
    QCOMPARE(same.pillars.joined(), c.pillars.joined());
    QCOMPARE(show(same.marks), show(c.marks));

    QVERIFY(!computeQimenChart({2201, 1, 1, 0, 0, 0}, realMoment).valid);
    QVERIFY(!computeQimenChart(chartMoment, {2024, 2, 30, 0, 0, 0}).valid);
}

void QimenCalculatorTest::dayChangesAtTwentyThree_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("dunJu");
    // 2024-01-05 is 戊辰, the last day under fu tou 甲子; at 23:00 己巳 opens the 中元.
    QTest::newRow("22:59") << 22 << 59 << "戊辰" << "阳遁1局";
    QTest::newRow("23:00") << 23 << 0 << "己巳" << "阳遁7局";
}

void QimenCalculatorTest::dayChangesAtTwentyThree()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    const calendar::Moment m{2024, 1, 5, hour, minute, 0};
    const QimenChart c = computeQimenChart(m, m);
    QCOMPARE(c.term.name(), QStringLiteral("冬至"));
    QTEST(c.pillars.day.text(), "day");
    QTEST(c.dunJu.text(), "dunJu");
}

void QimenCalculatorTest::voidMarksShareOnePalace()
{
    // 2024-01-03 10:00 is 丙寅 day, 癸巳 hour (xun 甲申): hour void 午未, horse 亥.
    const calendar::Moment m{2024, 1, 3, 10, 0, 0};
    const QimenChart c = computeQimenChart(m, m);
    QCOMPARE(c.pillars.hour.text(), QStringLiteral("癸巳"));
    QCOMPARE(c.hourVoid, QStringLiteral("午未"));
    QCOMPARE(c.horse.text(), QStringLiteral("亥"));
    QCOMPARE(show(c.marks), QStringLiteral("2:〇 6:🐴 9:〇"));
    // 2024-01-01 21:30 is 乙亥 hour (xun 甲戌): void 申酉 on 2 and 7, horse 巳 on 4.
    const calendar::Moment n{2024, 1, 1, 21, 30, 0};
    const QimenChart d = computeQimenChart(n, n);
    QCOMPARE(d.pillars.hour.text(), QStringLiteral("乙亥"));
    QCOMPARE(d.hourVoid, QStringLiteral("申酉"));
    QCOMPARE(show(d.marks), QStringLiteral("2:〇 4:🐴 7:〇"));
}

QTEST_APPLESS_MAIN(QimenCalculatorTest)
#include "tst_qimen_calculator.moc"
