// True solar time with the equation of time: the equation against published values, the
// correction's parts and rounding, the corrected chart moment and the birth line that
// explains it; the setting off leaves the stored rule exactly as it was.

#include "bazi_chart.h"
#include "bazi_sheet.h"
#include "calendar/astronomy.h"
#include "solar_time_calculator.h"

#include <QTest>

#include <cmath>

using namespace calendar;
namespace stc = solar_time_calculator;

namespace {

Moment at(const QString &text)
{
    return *parseMoment(text);
}

BaziChart chartAt(const QString &moment, double longitude, bool equationOfTime)
{
    BaziChartInput input;
    input.moment = at(moment);
    input.isSolar = true;
    input.longitude = longitude;
    input.equationOfTime = equationOfTime;
    input.currentYear = 2026;
    return computeBaziChart(input);
}

} // namespace

class TestEquationOfTime : public QObject {
    Q_OBJECT

private slots:
    void meeusExample();
    void publishedTable_data();
    void publishedTable();
    void correctionParts_data();
    void correctionParts();
    void chartMomentAndLine_data();
    void chartMomentAndLine();
    void settingOffKeepsTheRule();
    void shiftedAcrossDays_data();
    void shiftedAcrossDays();
};

void TestEquationOfTime::meeusExample()
{
    // J. Meeus, Astronomical Algorithms (2nd ed., 1998), example 28.b: 1992 October 13 at
    // 0h TD, E = +13m 42.7s (Meeus' own low-precision Sun; his higher-precision figure is the
    // same to 0.3 s). JD 2448908.5.
    const double e = astro::equationOfTimeSeconds(2448908.5 - 2451545.0);
    QVERIFY2(std::abs(e - (13 * 60 + 42.7)) < 2.0, qPrintable(QString::number(e)));
}

void TestEquationOfTime::publishedTable_data()
{
    // The moment as a China Standard Time clock reading (12:00 UT is 20:00 CST; 12h TD is
    // about a minute earlier, and the equation moves under 0.5 s a minute), and the
    // published value in seconds, apparent − mean.
    QTest::addColumn<QString>("moment");
    QTest::addColumn<double>("published");
    // The Nautical Almanac and Astronomical Ephemeris for the Year 1838 (London, 1835), its
    // worked example of the equation of time: 0m 3.41s at Greenwich mean noon of 15 April,
    // to be subtracted from mean time (apparent − mean = −3.41 s), having passed through 0 by
    // the noon of the 16th with a change of 14.88 s in the day (+11.47 s then).
    QTest::newRow("1838-04-15") << "1838-04-15 20:00:00" << -3.41;
    QTest::newRow("1838-04-16") << "1838-04-16 20:00:00" << 11.47;
    // Table "Equation of time" by R. van Adrichem (home.kpn.nl/vanadovv/time/EoT_table.html),
    // computed by Meeus' higher-accuracy method with the full VSOP87 and nutation, for 12h
    // TD, whole seconds; the 2007 column.
    QTest::newRow("2007-01-01") << "2007-01-01 20:00:00" << -(3 * 60 + 26.0);
    QTest::newRow("2007-01-05") << "2007-01-05 20:00:00" << -(5 * 60 + 16.0);
    QTest::newRow("2007-01-10") << "2007-01-10 20:00:00" << -(7 * 60 + 24.0);
    QTest::newRow("2007-01-13") << "2007-01-13 20:00:00" << -(8 * 60 + 34.0);
    // G. Ferrari, Sundial Mailing List (sundial@uni-koeln.de), the equation of time on 25
    // December at noon in Greenwich, 2003–2010, to 0.01 s; published as mean − apparent
    // (positive on 26 December there), so the signs are turned here. Year to year it moves
    // by half a minute: a wrong day count or leap-year rule shows at once.
    QTest::newRow("2003-12-25") << "2003-12-25 20:00:00" << 6.90;
    QTest::newRow("2004-12-25") << "2004-12-25 20:00:00" << -16.74;
    QTest::newRow("2005-12-25") << "2005-12-25 20:00:00" << -8.64;
    QTest::newRow("2006-12-25") << "2006-12-25 20:00:00" << -1.68;
    QTest::newRow("2007-12-25") << "2007-12-25 20:00:00" << 5.82;
    QTest::newRow("2008-12-25") << "2008-12-25 20:00:00" << -15.72;
    QTest::newRow("2009-12-25") << "2009-12-25 20:00:00" << -9.00;
    QTest::newRow("2010-12-25") << "2010-12-25 20:00:00" << -0.84;
}

void TestEquationOfTime::publishedTable()
{
    QFETCH(QString, moment);
    QFETCH(double, published);
    // Required: 30 s. The theory is good to well under a second, and the tables round to
    // a second, so 2 s here catches far smaller faults (a wrong sign of nutation, UT for TT).
    const double e = stc::equationOfTimeSeconds(at(moment));
    QVERIFY2(std::abs(e - published) < 2.0, qPrintable(QStringLiteral("%1 against %2").arg(e).arg(published)));
}

void TestEquationOfTime::correctionParts_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<bool>("equation");
    QTest::addColumn<int>("longitudeSeconds");
    // Off: whole minutes, truncated toward zero, as stored charts have always been cast.
    QTest::newRow("off 87.63") << 87.63 << false << -129 * 60;
    QTest::newRow("off 121.5") << 121.5 << false << 6 * 60;
    QTest::newRow("off 116.3683244") << 116.3683244 << false << -14 * 60;
    // On: to the nearest second, (longitude − 120) × 240 s.
    QTest::newRow("on 87.63") << 87.63 << true << -7769;          // −7768.8
    QTest::newRow("on 121.5") << 121.5 << true << 360;
    QTest::newRow("on 116.3683244") << 116.3683244 << true << -872; // −871.6
    QTest::newRow("on 120") << 120.0 << true << 0;
    QTest::newRow("on NaN") << std::nan("") << true << 0;
}

void TestEquationOfTime::correctionParts()
{
    QFETCH(double, longitude);
    QFETCH(bool, equation);
    QFETCH(int, longitudeSeconds);
    const Moment m = at(QStringLiteral("2008-12-25 20:00:00"));
    const stc::SolarCorrection c = stc::solarCorrection(m, longitude, equation);
    QCOMPARE(c.longitudeSeconds, longitudeSeconds);
    QCOMPARE(c.withEquation, equation);
    // Ferrari's −15.72 s for that noon rounds to −16.
    QCOMPARE(c.equationSeconds, equation ? -16 : 0);
    QCOMPARE(c.totalSeconds(), c.longitudeSeconds + c.equationSeconds);
}

void TestEquationOfTime::chartMomentAndLine_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<bool>("equation");
    QTest::addColumn<QString>("chartMoment");
    QTest::addColumn<QString>("line");
    QTest::newRow("off") << "2008-12-25 20:00:00" << 87.63 << false << "2008-12-25 17:51:00"
                         << "经度 87.63°，校正 −129 分钟";
    QTest::newRow("on") << "2008-12-25 20:00:00" << 87.63 << true << "2008-12-25 17:50:15"
                        << "经度 87.63°，校正 −129 分 29 秒，均时差 −16 秒，共 −129 分 45 秒";
    QTest::newRow("east, off") << "2008-12-25 20:00:00" << 121.5 << false << "2008-12-25 20:06:00"
                               << "经度 121.50°，校正 +6 分钟";
    QTest::newRow("on the meridian, on") << "2008-12-25 20:00:00" << 120.0 << true << "2008-12-25 19:59:44"
                                         << "经度 120.00°，校正 0 分钟，均时差 −16 秒，共 −16 秒";
    // Early November, more than +16 minutes: 23:50 becomes the next day's 00:06.
    QTest::newRow("on, across midnight") << "2024-11-03 23:50:00" << 120.0 << true << "2024-11-04 00:06:27"
                                         << "经度 120.00°，校正 0 分钟，均时差 +16 分 27 秒，共 +16 分 27 秒";
}

void TestEquationOfTime::chartMomentAndLine()
{
    QFETCH(QString, moment);
    QFETCH(double, longitude);
    QFETCH(bool, equation);
    QFETCH(QString, chartMoment);
    QFETCH(QString, line);
    const BaziChart chart = chartAt(moment, longitude, equation);
    QVERIFY(chart.valid);
    QCOMPARE(chart.chartMoment.toString(), chartMoment);
    QCOMPARE(chart.solarLine(), line);
    // The pillars are those of the corrected moment, as if it had been entered without
    // correction.
    QCOMPARE(chart.pillars[3].pair, fourPillars(at(chartMoment)).hour.text());
    QCOMPARE(chart.pillars[2].pair, fourPillars(at(chartMoment)).day.text());
    // The copied text says the same as the screen.
    QVERIFY(chartsheet::toText(baziSheet(chart, {}, QStringLiteral("乌鲁木齐市")))
                .contains(QStringLiteral("出生地址：乌鲁木齐市（") + line + QStringLiteral("）")));
}

void TestEquationOfTime::settingOffKeepsTheRule()
{
    // Off is exactly the longitude-only rule of getSolarTime, at any second of a day.
    for (const char *moment : {"1990-07-15 14:30:17", "0001-03-01 00:00:00", "1582-10-15 00:05:00", "2200-06-30 23:59:59"}) {
        const Moment m = at(QString::fromLatin1(moment));
        for (double longitude : {73.5, 87.63, 116.3683244, 120.0, 134.77}) {
            const BaziChart chart = chartAt(QString::fromLatin1(moment), longitude, false);
            QCOMPARE(chart.chartMoment, stc::getSolarTime(m, longitude));
            QVERIFY(!chart.correction.withEquation);
        }
    }
    // And a chart without true solar time has no correction line, setting or not.
    BaziChartInput input;
    input.moment = at(QStringLiteral("2024-01-16 10:00:00"));
    input.equationOfTime = true;
    const BaziChart plain = computeBaziChart(input);
    QCOMPARE(plain.chartMoment, input.moment);
    QCOMPARE(plain.solarLine(), QString());
}

void TestEquationOfTime::shiftedAcrossDays_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << "2024-01-16 10:00:00" << qint64(0) << "2024-01-16 10:00:00";
    QTest::newRow("back over midnight") << "2024-01-01 00:01:00" << qint64(-7785) << "2023-12-31 21:51:15";
    QTest::newRow("forward over a leap day") << "2024-02-28 23:59:30" << qint64(987) << "2024-02-29 00:15:57";
    // The calendars meet: the day after 1582-10-04 (Julian) is 1582-10-15 (Gregorian).
    QTest::newRow("Julian to Gregorian") << "1582-10-04 23:50:00" << qint64(1200) << "1582-10-15 00:10:00";
    QTest::newRow("Gregorian to Julian") << "1582-10-15 00:10:00" << qint64(-1200) << "1582-10-04 23:50:00";
}

void TestEquationOfTime::shiftedAcrossDays()
{
    QFETCH(QString, moment);
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(stc::shiftedMoment(at(moment), seconds).toString(), expected);
}

QTEST_APPLESS_MAIN(TestEquationOfTime)
#include "tst_bazi_equation_of_time.moc"
