// Pillar boundaries near a chart's moment: which are named, how far, and the twin chart on
// the other side, for moments around 立春, a mid-month jie, 23:00, an hour change, and a
// true-solar-time correction that crosses 23:00.

#include "bazi_boundaries.h"
#include "bazi_chart.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace calendar;

namespace {

Moment at(const char *text)
{
    return *parseMoment(QString::fromLatin1(text));
}

QString joined(const std::array<Pair, 4> &p)
{
    return p[0].text() + u' ' + p[1].text() + u' ' + p[2].text() + u' ' + p[3].text();
}

} // namespace

class TestBaziBoundaries : public QObject {
    Q_OBJECT

private slots:
    void nearestBoundary_data();
    void nearestBoundary();
    void quietMomentsHaveNone_data();
    void quietMomentsHaveNone();
    void correctionAcross2300();
    void chartJsonCarriesBoundaries();
};

void TestBaziBoundaries::nearestBoundary_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("pillarsHere");
    QTest::addColumn<QString>("pillarsTwin");
    // 立春 2024 at 16:27:03: year and month change together.
    QTest::newRow("before 立春") << "2024-02-04 16:20:00" << "jie" << "立春" << qint64(423)
                                 << "2024-02-04 16:27:03" << "癸卯 乙丑 戊戌 庚申" << "甲辰 丙寅 戊戌 庚申";
    QTest::newRow("after 立春") << "2024-02-04 16:35:00" << "jie" << "立春" << qint64(-477)
                                << "2024-02-04 16:27:02" << "甲辰 丙寅 戊戌 庚申" << "癸卯 乙丑 戊戌 庚申";
    QTest::newRow("15 min before 立春, window edge") << "2024-02-04 16:12:03" << "jie" << "立春" << qint64(900)
                                                     << "2024-02-04 16:27:03" << "癸卯 乙丑 戊戌 庚申"
                                                     << "甲辰 丙寅 戊戌 庚申";
    // 惊蛰 2024 at 10:22:41: only the month changes.
    QTest::newRow("after 惊蛰") << "2024-03-05 10:30:00" << "jie" << "惊蛰" << qint64(-439)
                                << "2024-03-05 10:22:40" << "甲辰 丁卯 戊辰 丁巳" << "甲辰 丙寅 戊辰 丁巳";
    QTest::newRow("22:50") << "2000-01-01 22:50:00" << "day" << "23:00" << qint64(600) << "2000-01-01 23:00:00"
                           << "己卯 丙子 戊午 癸亥" << "己卯 丙子 己未 甲子";
    QTest::newRow("23:10") << "2000-01-01 23:10:00" << "day" << "23:00" << qint64(-600) << "2000-01-01 22:59:59"
                           << "己卯 丙子 己未 甲子" << "己卯 丙子 戊午 癸亥";
    QTest::newRow("02:57") << "2000-01-01 02:57:00" << "hour" << "03:00" << qint64(180) << "2000-01-01 03:00:00"
                           << "己卯 丙子 戊午 癸丑" << "己卯 丙子 戊午 甲寅";
    QTest::newRow("03:05, window edge") << "2000-01-01 03:05:00" << "hour" << "03:00" << qint64(-300)
                                        << "2000-01-01 02:59:59" << "己卯 丙子 戊午 甲寅" << "己卯 丙子 戊午 癸丑";
}

void TestBaziBoundaries::nearestBoundary()
{
    QFETCH(QString, moment);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(qint64, seconds);
    QFETCH(QString, twin);
    QFETCH(QString, pillarsHere);
    QFETCH(QString, pillarsTwin);
    const Moment m = *parseMoment(moment);
    QCOMPARE(fourPillars(m).joined(), pillarsHere);
    QList<BaziBoundary> found = baziBoundaries(m, m);
    // The late-zi reading holds for the whole 23:00 hour, not near an edge (tests/bazi_reading).
    found.removeIf([](const BaziBoundary &b) { return b.kind == BoundaryKind::LateZi; });
    QCOMPARE(found.size(), 1);
    const BaziBoundary &b = found.first();
    QCOMPARE(b.kindText(), kind);
    QCOMPARE(b.name, name);
    QCOMPARE(qint64(b.seconds), seconds);
    QCOMPARE(b.twin.toString(), twin);
    QVERIFY(b.twinSolar);
    QCOMPARE(joined(b.pillars), pillarsTwin);
    // The twin's own chart is the other side, and its nearest boundary points back here.
    QCOMPARE(fourPillars(b.twin).joined(), pillarsTwin);
    const QList<BaziBoundary> back = baziBoundaries(b.twin, b.twin);
    QVERIFY(!back.isEmpty());
    QCOMPARE(joined(back.first().pillars), pillarsHere);
    QVERIFY(b.note().contains(name));
}

void TestBaziBoundaries::quietMomentsHaveNone_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("midday") << "2000-01-01 12:00:00";
    QTest::newRow("a second outside the jie window") << "2024-02-04 16:12:02";
    QTest::newRow("a second outside the hour window") << "2000-01-01 03:05:01";
    QTest::newRow("22:44:59") << "2000-01-01 22:44:59";
    QTest::newRow("midnight changes nothing") << "2000-01-02 00:00:00";
}

void TestBaziBoundaries::quietMomentsHaveNone()
{
    QFETCH(QString, moment);
    const Moment m = *parseMoment(moment);
    QVERIFY(baziBoundaries(m, m).isEmpty());
}

void TestBaziBoundaries::correctionAcross2300()
{
    // Entered 22:55 at 125°E: true solar time is 20 minutes later, 23:15, a new day.
    BaziChartInput input;
    input.moment = at("2000-01-01 22:55:00");
    input.isSolar = true;
    input.longitude = 125.0;
    input.currentYear = 2024;
    const BaziChart chart = computeBaziChart(input);
    QCOMPARE(chart.chartMoment, at("2000-01-01 23:15:00"));
    QCOMPARE(chart.boundaries.size(), 3);
    QCOMPARE(chart.boundaries[2].kind, BoundaryKind::LateZi); // 23:15 once corrected

    const BaziBoundary &day = chart.boundaries[0];
    QCOMPARE(day.kind, BoundaryKind::Day);
    QCOMPARE(day.seconds, std::int64_t(-900));
    QCOMPARE(day.twin, at("2000-01-01 22:39:59")); // charts at 22:59:59 once corrected
    QVERIFY(day.twinSolar);
    QCOMPARE(joined(day.pillars), QStringLiteral("己卯 丙子 戊午 癸亥"));

    const BaziBoundary &solar = chart.boundaries[1];
    QCOMPARE(solar.kind, BoundaryKind::SolarTime);
    QCOMPARE(solar.name, QStringLiteral("23:00"));
    QCOMPARE(solar.seconds, std::int64_t(1200));
    QCOMPARE(solar.twin, input.moment);
    QVERIFY(!solar.twinSolar);
    QCOMPARE(joined(solar.pillars), QStringLiteral("己卯 丙子 戊午 癸亥"));
    QCOMPARE(solar.note(), QStringLiteral("真太阳时校正20分钟跨过23:00，点此看校正前的命盘"));

    // A correction that stays inside one hour pillar adds no note of its own.
    input.moment = at("2000-01-01 12:00:00");
    QVERIFY(computeBaziChart(input).boundaries.isEmpty());
}

void TestBaziBoundaries::chartJsonCarriesBoundaries()
{
    BaziChartInput input;
    input.moment = at("2024-02-04 16:20:00");
    input.currentYear = 2024;
    const QJsonArray list = baziChartToJson(computeBaziChart(input)).value(QStringLiteral("boundaries")).toArray();
    QCOMPARE(list.size(), 1);
    const QJsonObject b = list.first().toObject();
    QCOMPARE(b.value(QStringLiteral("kind")).toString(), QStringLiteral("jie"));
    QCOMPARE(b.value(QStringLiteral("name")).toString(), QStringLiteral("立春"));
    QCOMPARE(b.value(QStringLiteral("seconds")).toInteger(), 423);
    QCOMPARE(b.value(QStringLiteral("pillars")).toArray().first().toString(), QStringLiteral("甲辰"));
    QCOMPARE(b.value(QStringLiteral("twin")).toString(), QStringLiteral("2024-02-04 16:27:03"));
    QCOMPARE(b.value(QStringLiteral("note")).toString(), QStringLiteral("距立春还有7分3秒，点此看交接后的命盘"));
}

QTEST_GUILESS_MAIN(TestBaziBoundaries)
#include "tst_bazi_boundaries.moc"
