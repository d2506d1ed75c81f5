// A chart whose birth hour is not known: three pillars of the civil date, the twelve
// possible hours, the look at one of them, and the note where a jie falls on the date.
#include "bazi_chart.h"
#include "bazi_hour_unknown.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using calendar::Moment;

namespace {

Moment at(const QString &text)
{
    return *calendar::parseMoment(text);
}

BaziChart cast(const QString &moment, bool isSolar = false, double longitude = 116.4, int gender = 1, int look = -1)
{
    BaziChartInput input;
    input.moment = at(moment);
    input.gender = gender;
    input.isSolar = isSolar;
    input.longitude = longitude;
    input.currentYear = 2026;
    input.hourUnknown = true;
    input.lookHour = look;
    // Readings of the clock time, which there is none of: they must change nothing.
    input.lateZi = true;
    input.equationOfTime = true;
    return computeBaziChart(input);
}

QStringList pairs(const BaziChart &chart)
{
    QStringList out;
    for (const BaziPillar &p : chart.pillars)
        out << p.pair;
    return out;
}

} // namespace

class TestBaziHourUnknown : public QObject {
    Q_OBJECT

private slots:
    // Neither 23:00 (by either reading) nor the true-solar-time correction (which moves 00:00
    // in the far west into the day before) changes the day: the pillars are those of the
    // civil date.
    void threePillarsOfTheCivilDate_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("isSolar");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QStringList>("pillars");
        const QStringList jan16{"癸卯", "乙丑", "己卯", ""};
        QTest::newRow("00:00") << "2024-01-16 00:00:00" << false << 116.4 << jan16;
        QTest::newRow("00:00, true solar time at 75°E") << "2024-01-16 00:00:00" << true << 75.0 << jan16;
        QTest::newRow("23:30") << "2024-01-16 23:30:00" << false << 116.4 << jan16;
        QTest::newRow("23:30, true solar time at 135°E") << "2024-01-16 23:30:00" << true << 135.0 << jan16;
        // 惊蛰 at 10:22: noon is past it, and the larger part of the day too.
        QTest::newRow("jie in the morning") << "2024-03-05 00:00:00" << false << 116.4 << QStringList{"甲辰", "丁卯", "戊辰", ""};
        // 立春 at 16:27: noon is still before it, the year too.
        QTest::newRow("立春 in the afternoon") << "2024-02-04 00:00:00" << false << 116.4 << QStringList{"癸卯", "乙丑", "戊戌", ""};
    }
    void threePillarsOfTheCivilDate()
    {
        QFETCH(QString, moment);
        QFETCH(bool, isSolar);
        QFETCH(double, longitude);
        QFETCH(QStringList, pillars);
        const BaziChart chart = cast(moment, isSolar, longitude);
        QVERIFY2(chart.valid, qPrintable(chart.error));
        QCOMPARE(pairs(chart), pillars);
        QVERIFY(!chart.solarApplied);
        QVERIFY(chart.boundaries.isEmpty());
        QCOMPARE(chart.mingGong, QString());
        QCOMPARE(chart.taiYuan, calendar::fourPillars(chart.chartMoment).taiYuan.text()); // needs the month only
        QVERIFY(chart.birthLine().startsWith(QStringLiteral("生日：") + moment.left(10) + QStringLiteral(" 时辰不详 ")));
        QCOMPARE(siZhuWithoutHour(at(moment).date()), pillars.mid(0, 3).join(u' ') + QStringLiteral(" 时辰不详"));
        for (const BaziLuckPage &page : chart.luckPages)
            for (const BaziYearRow &row : page.years)
                QVERIFY(!row.minorPair.isValid()); // minor luck moves from the hour pillar
        int wuxing = 0;
        for (const QChar c : chart.wuxing)
            wuxing += c.isDigit() ? c.digitValue() : 0;
        QCOMPARE(wuxing, 6); // three pillars' stems and branches
    }

    void jieOnTheDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("note");
        QTest::newRow("惊蛰") << "2024-03-05" << "出生当天 10:22 交惊蛰，之前为丙寅月、之后为丁卯月，时辰不详按中午取丁卯月";
        QTest::newRow("立春 changes the year") << "2024-02-04"
                                                << "出生当天 16:27 交立春，之前为癸卯年乙丑月、之后为甲辰年丙寅月，时辰不详按中午取癸卯年乙丑月";
        QTest::newRow("the day before") << "2024-03-04" << "";
        QTest::newRow("a 中气 is no jie") << "2024-03-20" << "";
    }
    void jieOnTheDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, note);
        QCOMPARE(dayJieNote(*calendar::parseDate(date)), note);
        QCOMPARE(cast(date + QStringLiteral(" 00:00:00")).dayJieNote, note);
    }

    // 子 first, each stem from the day stem (甲己 start at 甲子, 乙庚 at 丙子, 丙辛 at 戊子,
    // 丁壬 at 庚子, 戊癸 at 壬子), in the middle of its hour.
    void twelveHoursOfTheDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("first");
        QTest::newRow("己卯 day") << "2024-01-16" << "甲子";
        QTest::newRow("戊辰 day") << "2024-03-05" << "壬子";
        QTest::newRow("戊戌 day, 立春") << "2024-02-04" << "壬子";
        QTest::newRow("Julian date") << "1000-06-01" << calendar::hourPillar(at("1000-06-01 00:30:00")).text();
    }
    void twelveHoursOfTheDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, first);
        const auto hours = hourChoices(*calendar::parseDate(date));
        QCOMPARE(hours[0].pair.text(), first);
        QCOMPARE(hours[0].range, QStringLiteral("00:00–01:00"));
        QCOMPARE(hours[11].range, QStringLiteral("21:00–23:00"));
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(hours[i].pair.index, (hours[0].pair.index + i) % 60);
            QCOMPARE(hours[i].pair.branchIndex(), i);
            QCOMPARE(hours[i].moment.date(), *calendar::parseDate(date));
            QCOMPARE(calendar::dayPillar(hours[i].moment), calendar::dayPillar(at(date + QStringLiteral(" 12:00:00"))));
        }
    }

    // A look is the full chart of that hour of the date, uncorrected; the hour-unknown one
    // shows of the stars what the twelve hours agree on.
    void lookAtEachHour()
    {
        for (int hour = 0; hour < 12; ++hour) {
            const BaziChart look = cast(QStringLiteral("2024-03-05 00:00:00"), true, 75.0, 1, hour);
            QVERIFY(look.valid && look.hourUnknown);
            BaziChartInput plain;
            plain.moment = look.hourChoices[hour].moment;
            plain.currentYear = 2026;
            const BaziChart full = computeBaziChart(plain);
            QCOMPARE(pairs(look), pairs(full));
            QCOMPARE(look.pillars[3].pair, look.hourChoices[hour].pair.text());
            QCOMPARE(look.look, QStringLiteral("假设为%1时").arg(look.hourChoices[hour].pair.text()));
            QCOMPARE(look.mingGong, full.mingGong);
            QCOMPARE(look.stars, full.stars);
            QCOMPARE(look.luckPages.value(1).years.value(0).minorPair, full.luckPages.value(1).years.value(0).minorPair);
            QVERIFY(!look.solarApplied);
            QVERIFY(look.boundaries.isEmpty()); // a tap on one would move the record's date
            // A look assumes an hour, so its luck start is that hour's, said plainly.
            QCOMPARE(look.startLine(), full.startLine());
        }
    }

    // Without the hour the start of luck is the noon chart's, given as an estimate: the
    // twelve possible hours spread it over about four months, unless a jie falls on the date,
    // where the hours on its far side count to another jie and no bound holds.
    void luckStartWithoutTheHour_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("hedge");
        // Every hour of the date has noon's luck periods, starting within two months of noon's.
        QTest::addColumn<bool>("withinTwoMonths");
        QTest::newRow("plain day") << QStringLiteral("2024-03-10") << QStringLiteral("前后可差两个月") << true;
        QTest::newRow("惊蛰 at 10:22") << QStringLiteral("2024-03-05") << QStringLiteral("当天交节，生于节前节后大运不同")
                                      << false;
        QTest::newRow("立春 at 16:27") << QStringLiteral("2024-02-04") << QStringLiteral("当天交节，生于节前节后大运不同")
                                      << false;
        QTest::newRow("Julian plain day") << QStringLiteral("1500-06-10") << QStringLiteral("前后可差两个月") << true;
    }

    void luckStartWithoutTheHour()
    {
        QFETCH(QString, date);
        QFETCH(QString, hedge);
        QFETCH(bool, withinTwoMonths);
        const BaziChart chart = cast(date + QStringLiteral(" 00:00:00"));
        BaziChartInput noon;
        noon.moment = at(date + QStringLiteral(" 12:00:00"));
        noon.currentYear = 2026;
        const BaziChart atNoon = computeBaziChart(noon);
        QCOMPARE(chart.startDate, atNoon.startDate);
        QCOMPARE(chart.startLine(),
                 QStringLiteral("出生后约 %1 年 %2 个月 %3 天起运，约 %4 交运（时辰不详，按中午推算，%5）")
                     .arg(atNoon.startOffset.years)
                     .arg(atNoon.startOffset.months)
                     .arg(atNoon.startOffset.days)
                     .arg(atNoon.startDate.toString(), hedge));
        QVERIFY(atNoon.startLine().startsWith(QStringLiteral("出生后 ")));
        // What the hedge claims, hour by hour.
        const auto periods = [](const BaziChart &c) {
            QStringList out;
            for (const BaziLuckRow &row : c.luckTable)
                out << row.pair.text();
            return out;
        };
        const int noonDay = calendar::julianDayNumber(atNoon.startDate);
        bool within = true;
        for (int hour = 0; hour < 12; ++hour) {
            const BaziChart look = cast(date + QStringLiteral(" 00:00:00"), false, 116.4, 1, hour);
            within = within && periods(look) == periods(atNoon)
                && std::abs(calendar::julianDayNumber(look.startDate) - noonDay) <= 62;
        }
        QCOMPARE(within, withinTwoMonths);
    }

    void starsWithoutTheHour_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("star");
        QTest::addColumn<QString>("entry");
        // 甲辰 丁卯 戊辰: 辰 among them, 巳 (丁巳) an hour of the day.
        QTest::newRow("天罗 hangs on the hour") << "2024-03-05" << 1 << "天罗" << "天罗-—";
        // 癸卯 乙丑 己卯: neither 辰 nor 巳, one hour cannot bring both.
        QTest::newRow("天罗 cannot be") << "2024-01-16" << 1 << "天罗" << "天罗-";
        // 2024-03-07 is 庚午; its 辰 hour is 庚辰.
        QTest::newRow("魁罡 hangs on the hour") << "2024-03-07" << 1 << "魁罡" << "魁罡-—";
        QTest::newRow("魁罡 cannot be") << "2024-03-05" << 1 << "魁罡" << "魁罡-";
        // 2024-03-17 is 庚辰: the day pillar decides it.
        QTest::newRow("魁罡 by the day") << "2024-03-17" << 0 << "魁罡" << "魁罡-✓";
        QTest::newRow("贵人 by the day stem") << "2024-03-05" << 1 << "贵人" << "贵人-丑未";
    }
    void starsWithoutTheHour()
    {
        QFETCH(QString, date);
        QFETCH(int, gender);
        QFETCH(QString, star);
        QFETCH(QString, entry);
        const BaziChart chart = cast(date + QStringLiteral(" 00:00:00"), false, 116.4, gender);
        QCOMPARE(chart.stars.size(), 18);
        const auto found = std::find_if(chart.stars.begin(), chart.stars.end(),
                                        [&](const QString &s) { return s.startsWith(star + u'-'); });
        QVERIFY(found != chart.stars.end());
        QCOMPARE(*found, entry);
    }

    // The answer of an hour-unknown chart; every other answer has none of its keys.
    void json()
    {
        const QJsonObject unknown = baziChartToJson(cast(QStringLiteral("2024-03-05 00:00:00")));
        QVERIFY(unknown.value("hourUnknown").toBool());
        QVERIFY(unknown.value("pillars").toArray().at(3).isNull());
        QCOMPARE(unknown.value("pillars").toArray().at(2).toObject().value("pair").toString(), QStringLiteral("戊辰"));
        QCOMPARE(unknown.value("birth").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(unknown.value("lookHour").toInt(), -1);
        QCOMPARE(unknown.value("hourChoices").toArray().size(), 12);
        QCOMPARE(unknown.value("hourChoices").toArray().at(5).toObject().value("pair").toString(), QStringLiteral("丁巳"));
        QCOMPARE(unknown.value("mingGong").toString(), QString());

        const QJsonObject look = baziChartToJson(cast(QStringLiteral("2024-03-05 00:00:00"), false, 116.4, 1, 5));
        QCOMPARE(look.value("look").toString(), QStringLiteral("假设为丁巳时"));
        QCOMPARE(look.value("pillars").toArray().at(3).toObject().value("pair").toString(), QStringLiteral("丁巳"));

        BaziChartInput known;
        known.moment = at("2024-03-05 00:00:00");
        const QJsonObject plain = baziChartToJson(computeBaziChart(known));
        for (const char *key : {"hourUnknown", "lookHour", "look", "dayJieNote", "hourChoices"})
            QVERIFY2(!plain.contains(QLatin1String(key)), key);
        QCOMPARE(plain.value("birth").toString(), QStringLiteral("2024-03-05 00:00"));
    }
};

QTEST_APPLESS_MAIN(TestBaziHourUnknown)
#include "tst_bazi_hour_unknown.moc"
