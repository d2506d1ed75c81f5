/*
 * Checks the two steps needed for true solar time: shifting a clock time by longitude, and finding
 * a region's longitude in the table of provinces, cities and areas. The table-driven tests take
 * their rows from the matching _data slot, and the region rows use "-" and NaN for "no parent" and
 * "no result". One test walks the whole default table and looks up each area by its own name plus
 * its city's. Damaged tables are written to a temporary directory and must be reported as
 * failures, which is a different outcome from a name that is not found.
 */
#include "regoin_search.h"
#include "solar_time_calculator.h"

#include <QTemporaryDir>
#include <QtTest>

using calendar::Moment;

// Registers Moment with Qt's meta-type system, through which addColumn<Moment> and QFETCH identify
// the column type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(calendar::Moment)

class BaziSolarRegionTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs solarTime() once for each row made here; the pairing rests only on the _data
    // suffix, so both names must change together.
    void solarTime_data();
    void solarTime();
    void solarTimeOnQDateTime();
    void regionLookup_data();
    void regionLookup();
    void everyAreaFoundByItsCity();
    void damagedTable_data();
    void damagedTable();
};

void BaziSolarRegionTest::solarTime_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<Moment>("expected");
    QTest::newRow("120° no shift") << Moment{2024, 1, 16, 10, 0, 30} << 120.0 << Moment{2024, 1, 16, 10, 0, 30};
    // One degree is four minutes, counted from 120° E: (116.3683244 − 120) × 4 = −14.53, cut to
    // −14, so 10:00 becomes 09:46.
    QTest::newRow("picker fallback −14.53 → −14") << Moment{2024, 1, 16, 10, 0, 0} << 116.3683244
                                                  << Moment{2024, 1, 16, 9, 46, 0};
    QTest::newRow("121.5 → +6, seconds kept") << Moment{2024, 1, 16, 10, 0, 59} << 121.5
                                              << Moment{2024, 1, 16, 10, 6, 59};
    QTest::newRow("180 → +240 over midnight and year end") << Moment{2023, 12, 31, 22, 30, 0} << 180.0
                                                           << Moment{2024, 1, 1, 2, 30, 0};
    // (−180 − 120) × 4 = −1200 minutes, or 20 hours back. The difference in degrees is not
    // wrapped, so 180 and −180 give different results.
    QTest::newRow("−180 → −1200, back most of a day") << Moment{2024, 3, 1, 10, 0, 0} << -180.0
                                                      << Moment{2024, 2, 29, 14, 0, 0};
    // (119.9 − 120) × 4 = −0.4 becomes 0. Rounding down instead would give −1 and 00:04.
    QTest::newRow("truncated toward zero on the negative side") << Moment{2024, 1, 1, 0, 5, 0} << 119.9
                                                                << Moment{2024, 1, 1, 0, 5, 0};
    QTest::newRow("Julian calendar before 1582") << Moment{1500, 3, 1, 1, 0, 0} << 90.0
                                                 << Moment{1500, 2, 29, 23, 0, 0};
    // −16 minutes from 00:10 lands on the day before, which is 4 October because the calendar
    // skips the 5th to the 14th.
    QTest::newRow("Gregorian reform gap") << Moment{1582, 10, 15, 0, 10, 0} << 116.0
                                          << Moment{1582, 10, 4, 23, 54, 0};
    QTest::newRow("NaN longitude: no shift") << Moment{2024, 1, 1, 12, 0, 0} << qQNaN()
                                             << Moment{2024, 1, 1, 12, 0, 0};
}

void BaziSolarRegionTest::solarTime()
{
    QFETCH(Moment, moment);
    QFETCH(double, longitude);
    QFETCH(Moment, expected);
    QCOMPARE(solar_time_calculator::getSolarTime(moment, longitude).toString(), expected.toString());
}

void BaziSolarRegionTest::solarTimeOnQDateTime()
{
    const QDateTime in(QDate(2024, 1, 16), QTime(0, 5, 7));
    const QDateTime out = solar_time_calculator::getSolarTime(in, 116.3683244);
    QCOMPARE(out.date(), QDate(2024, 1, 15));
    QCOMPARE(out.time(), QTime(23, 51, 7));
    QCOMPARE(out.timeSpec(), in.timeSpec());
    // An invalid QDateTime stays invalid even with a usable longitude.
    QVERIFY(!solar_time_calculator::getSolarTime(QDateTime(), 100.0).isValid());
}

void BaziSolarRegionTest::regionLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent"); // "-" for none
    QTest::addColumn<double>("longitude"); // NaN for none
    QTest::newRow("南山区 under 深圳市") << "南山区" << "深圳市" << 113.938;
    QTest::newRow("朝阳区 under 北京市") << "朝阳区" << "北京市" << 116.509;
    QTest::newRow("朝阳区 under 长春市") << "朝阳区" << "长春市" << 125.252;
    QTest::newRow("东城区 under the municipality") << "东城区" << "北京市" << 116.411;
    QTest::newRow("浦东新区") << "浦东新区" << "上海市" << 121.728;
    QTest::newRow("若羌县 under 巴音郭楞") << "若羌县" << "巴音郭楞蒙古自治州" << 89.748;
    QTest::newRow("city without county level") << "东莞市" << "东莞市" << 113.875;
    QTest::newRow("省直辖 county") << "仙桃市" << "省直辖县级行政区划" << 113.375;
    // Without a parent the first match wins, so this value depends on 北京市 standing before 长春市 in
    // the table.
    QTest::newRow("name alone: first in document order") << "朝阳区" << "-" << 116.509;
    QTest::newRow("name alone: a city") << "深圳市" << "-" << 114.128;
    // The parent is a strict filter: 南山区 exists, but the search must not fall back to the name
    // alone.
    QTest::newRow("area whose city is not found") << "南山区" << "广州市" << qQNaN();
    QTest::newRow("unknown name") << "不存在区" << "深圳市" << qQNaN();
    QTest::newRow("unknown name alone") << "不存在区" << "-" << qQNaN();
    QTest::newRow("no trimming") << "南山区 " << "深圳市" << qQNaN();
    QTest::newRow("no partial match") << "南山" << "深圳市" << qQNaN();
}

void BaziSolarRegionTest::regionLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(double, longitude);
    const auto result = regoin_search::getRegionLongitude(
        name, parent == "-" ? std::nullopt : std::optional<QString>(parent));
    // An unknown name is an ordinary answer: failed stays false and only the longitude is empty.
    // damagedTable() covers the case where failed is set.
    QVERIFY2(!result.failed, qPrintable(result.error));
    if (qIsNaN(longitude)) {
        QVERIFY(!result.longitude.has_value());
    } else {
        QVERIFY(result.longitude.has_value());
        // Centroids of the source polygons; 0.1° tells 北京 from 长春 by a wide margin.
        QVERIFY2(qAbs(*result.longitude - longitude) < 0.1,
                 qPrintable(QString::number(*result.longitude, 'f', 6)));
    }
}

void BaziSolarRegionTest::everyAreaFoundByItsCity()
{
    const auto root = regoin_search::loadJson();
    QVERIFY(root.has_value());
    QCOMPARE(root->districts.size(), 34);
    int cities = 0;
    int areas = 0;
    for (const auto &province : root->districts) {
        for (const auto &city : province.districts) {
            ++cities;
            QVERIFY2(!city.districts.isEmpty(), qPrintable(city.name));
            for (const auto &area : city.districts) {
                ++areas;
                // The name pair must lead back to this very area, so two areas of one city that
                // share a name but not a longitude would fail here.
                const auto found = regoin_search::findCoordinatesByRegionAndParent(*root, area.name, city.name);
                QVERIFY2(found.has_value(), qPrintable(city.name + "/" + area.name));
                // Same-named cities (北京市 the province and the city) resolve to the same place.
                QVERIFY2(qAbs(found->longitude - area.center.longitude) < 1e-9, qPrintable(city.name + "/" + area.name));
            }
        }
    }
    // Loose bounds catch a table that lost or doubled a large part, yet let small administrative
    // changes through.
    QVERIFY2(cities > 350 && cities < 380, qPrintable(QString::number(cities)));
    QVERIFY2(areas > 2800 && areas < 3000, qPrintable(QString::number(areas)));
}

void BaziSolarRegionTest::damagedTable_data()
{
    QTest::addColumn<QByteArray>("content"); // "<missing>" for no file
    QTest::newRow("missing file") << QByteArray("<missing>");
    QTest::newRow("cut short") << QByteArray(R"({"name":"中国","center":{"longitude":1.0,"latitude":2.0},"districts":[{"name":)");
    QTest::newRow("not an object") << QByteArray("[1,2,3]");
    QTest::newRow("node without centre") << QByteArray(R"({"name":"中国","districts":[]})");
    QTest::newRow("districts not a list") << QByteArray(R"({"name":"中国","center":{"longitude":1.0},"districts":5})");
    // The length is given because the data begins with a zero byte; without it the constructor
    // would stop there and the row would test an empty file.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe junk", 9);
}

void BaziSolarRegionTest::damagedTable()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("region.json");
    if (content != "<missing>") {
        // The QFile lives only in this block, so its destructor flushes and closes the file before
        // the lookup reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // regionLookup() finds this same pair in the default table, so a failure here comes from the
    // file and not from the name.
    const auto result = regoin_search::getRegionLongitudeFrom(path, "南山区", QString("深圳市"));
    QVERIFY(result.failed);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!result.longitude.has_value());
    QString error;
    QVERIFY(!regoin_search::loadJson(path, &error).has_value());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(BaziSolarRegionTest)
#include "tst_bazi_solar_region.moc"
