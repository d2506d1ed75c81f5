// The late-zi (夜子时) reading: which chart moments get the entry, that it follows the
// corrected moment of true solar time, what the other reading's pillars are, and that the
// whole chart (ten gods, stars, voids, luck) follows the civil date's day pillar in it.

#include "bazi_boundaries.h"
#include "bazi_chart.h"
#include "bazi_sheet.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

using namespace calendar;

namespace {

Moment at(const QString &text)
{
    return *parseMoment(text);
}

std::optional<BaziBoundary> lateZiOf(const QList<BaziBoundary> &list)
{
    const auto it = std::find_if(list.begin(), list.end(), [](const BaziBoundary &b) {
        return b.kind == BoundaryKind::LateZi;
    });
    return it == list.end() ? std::nullopt : std::optional<BaziBoundary>(*it);
}

QString joined(const std::array<Pair, 4> &p)
{
    return p[0].text() + u' ' + p[1].text() + u' ' + p[2].text() + u' ' + p[3].text();
}

QString pairsOf(const BaziChart &c)
{
    QStringList out;
    for (const BaziPillar &p : c.pillars)
        out << p.pair;
    return out.join(u' ');
}

BaziChart chartAt(const QString &moment, bool lateZi, std::optional<double> longitude = std::nullopt,
                  bool equationOfTime = false)
{
    BaziChartInput input;
    input.moment = at(moment);
    input.isSolar = longitude.has_value();
    input.longitude = longitude;
    input.equationOfTime = equationOfTime;
    input.lateZi = lateZi;
    input.currentYear = 2026;
    return computeBaziChart(input);
}

// The star entry whose name is `name` ("羊刃-酉" → "酉"); "" when absent.
QString star(const BaziChart &c, const QString &name)
{
    for (const QString &entry : c.stars)
        if (entry.startsWith(name + u'-'))
            return entry.mid(name.size() + 1);
    return {};
}

} // namespace

class TestBaziLateZi : public QObject {
    Q_OBJECT

private slots:
    void entryOnlyInThe2300Hour_data();
    void entryOnlyInThe2300Hour();
    void readingKeepsTheCivilDay();
    void chartFollowsTheOtherDayPillar();
    void readingIsAViewOfTheSameMoment();
    void sheetSaysWhichReading();
};

void TestBaziLateZi::entryOnlyInThe2300Hour_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QVariant>("longitude"); // invalid: no true solar time
    QTest::addColumn<bool>("equationOfTime");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<qint64>("seconds"); // 23:00 − chart moment
    const QVariant none;
    QTest::newRow("23:00:00") << "2024-01-16 23:00:00" << none << false << true << qint64(0);
    QTest::newRow("23:30") << "2024-01-16 23:30:00" << none << false << true << qint64(-1800);
    QTest::newRow("23:59:59") << "2024-01-16 23:59:59" << none << false << true << qint64(-3599);
    QTest::newRow("22:59:59") << "2024-01-16 22:59:59" << none << false << false << qint64(0);
    QTest::newRow("00:00") << "2024-01-17 00:00:00" << none << false << false << qint64(0);
    // 22:55 at 125°E is 23:15 once corrected; 23:10 at 116.37°E is 22:56.
    QTest::newRow("correction into 23:00") << "2000-01-01 22:55:00" << QVariant(125.0) << false << true
                                           << qint64(-900);
    QTest::newRow("correction out of 23:00") << "2000-01-01 23:10:00" << QVariant(116.3683244) << false << false
                                             << qint64(0);
    // 3 November: the equation of time is about +16 min 25 s, so at 120°E 22:50 becomes
    // 23:06 only when the setting adds it; 23:10 in mid-February (about −14 min) drops out.
    QTest::newRow("equation of time off, 22:50") << "2024-11-03 22:50:00" << QVariant(120.0) << false << false
                                                 << qint64(0);
    QTest::newRow("equation of time on, 22:50") << "2024-11-03 22:50:00" << QVariant(120.0) << true << true
                                                << qint64(-387);
    QTest::newRow("equation of time off, 23:10") << "2024-02-11 23:10:00" << QVariant(120.0) << false << true
                                                 << qint64(-600);
    QTest::newRow("equation of time on, 23:10") << "2024-02-11 23:10:00" << QVariant(120.0) << true << false
                                                << qint64(0);
}

void TestBaziLateZi::entryOnlyInThe2300Hour()
{
    QFETCH(QString, moment);
    QFETCH(QVariant, longitude);
    QFETCH(bool, equationOfTime);
    QFETCH(bool, expected);
    QFETCH(qint64, seconds);
    const std::optional<double> lon = longitude.isValid() ? std::optional<double>(longitude.toDouble()) : std::nullopt;
    const BaziChart chart = chartAt(moment, false, lon, equationOfTime);
    QVERIFY(chart.valid);
    const std::optional<BaziBoundary> b = lateZiOf(chart.boundaries);
    QCOMPARE(b.has_value(), expected);
    QCOMPARE(chart.chartMoment.hour == 23, expected); // the corrected moment decides
    if (!expected)
        return;
    QCOMPARE(b->name, QStringLiteral("23:00"));
    QCOMPARE(qint64(b->seconds), seconds);
    QCOMPARE(b->twin, at(moment)); // not another moment: the one entered
    QVERIFY(b->twinSolar);
    // Last: the boundaries near in time come first.
    QCOMPARE(chart.boundaries.last().kind, BoundaryKind::LateZi);
}

void TestBaziLateZi::readingKeepsTheCivilDay()
{
    // 2024-01-16 is a 己卯 day, the 17th 庚辰. From 23:00 the app casts the 17th's 庚辰 with
    // 丙子 (庚's 子 hour); 夜子时 keeps 己卯 and the same 丙子 (甲己日 23:00 is 丙子, not
    // 己's own 甲子).
    const BaziChart noon = chartAt(QStringLiteral("2024-01-16 12:00:00"), false);
    const BaziChart rule = chartAt(QStringLiteral("2024-01-16 23:30:00"), false);
    const BaziChart late = chartAt(QStringLiteral("2024-01-16 23:30:00"), true);
    QCOMPARE(pairsOf(noon).section(u' ', 0, 2), QStringLiteral("癸卯 乙丑 己卯"));
    QCOMPARE(pairsOf(rule), QStringLiteral("癸卯 乙丑 庚辰 丙子"));
    QCOMPARE(pairsOf(late), QStringLiteral("癸卯 乙丑 己卯 丙子"));
    QVERIFY(!rule.lateZi);
    QVERIFY(late.lateZi);

    const BaziBoundary fromRule = *lateZiOf(rule.boundaries);
    QCOMPARE(joined(fromRule.pillars), pairsOf(late));
    QVERIFY(!fromRule.fromLateZi);
    QCOMPARE(fromRule.note(), QStringLiteral("夜子时：另一派日柱不换，仍为己卯日，点此按夜子时排盘"));
    const BaziBoundary fromLate = *lateZiOf(late.boundaries);
    QCOMPARE(joined(fromLate.pillars), pairsOf(rule)); // the way back
    QVERIFY(fromLate.fromLateZi);
    QVERIFY(fromLate.note().startsWith(QStringLiteral("按夜子时（日柱不换）排盘")));

    // At the turn of a month and of the calendars: the civil date's pair, whatever the date.
    QCOMPARE(chartAt(QStringLiteral("1582-10-04 23:20:00"), true).pillars[2].pair,
             chartAt(QStringLiteral("1582-10-04 12:00:00"), false).pillars[2].pair);
    QCOMPARE(chartAt(QStringLiteral("2024-02-29 23:20:00"), true).pillars[2].pair,
             chartAt(QStringLiteral("2024-02-29 12:00:00"), false).pillars[2].pair);
    // Asked for outside the 23:00 hour, the reading is the app's own.
    QCOMPARE(pairsOf(chartAt(QStringLiteral("2024-01-16 22:30:00"), true)),
             pairsOf(chartAt(QStringLiteral("2024-01-16 22:30:00"), false)));
    QVERIFY(!chartAt(QStringLiteral("2024-01-16 22:30:00"), true).lateZi);
}

void TestBaziLateZi::chartFollowsTheOtherDayPillar()
{
    // The 23:30 chart read by 夜子时 has the year, month and day pillars of that date's noon:
    // everything read from the day stem must be noon's, not the rule's.
    const BaziChart noon = chartAt(QStringLiteral("2024-01-16 12:00:00"), false);
    const BaziChart rule = chartAt(QStringLiteral("2024-01-16 23:30:00"), false);
    const BaziChart late = chartAt(QStringLiteral("2024-01-16 23:30:00"), true);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(late.pillars[i].stemGod, noon.pillars[i].stemGod);
        QCOMPARE(late.pillars[i].branchGod, noon.pillars[i].branchGod);
        QCOMPARE(late.pillars[i].stage, noon.pillars[i].stage);
        QCOMPARE(late.pillars[i].hiddenGods, noon.pillars[i].hiddenGods);
    }
    QVERIFY(late.pillars[0].stemGod != rule.pillars[0].stemGod);
    // The hour pillar is the rule's pair, read from the other day stem.
    QCOMPARE(late.pillars[3].pair, rule.pillars[3].pair);
    QVERIFY(late.pillars[3].stemGod != rule.pillars[3].stemGod);
    QCOMPARE(late.dayVoid, noon.dayVoid);
    // 2024-01-20 is 癸未, the last day of its ten; from 23:00 the app casts 甲申, a new ten
    // with other void branches, and 夜子时 keeps 癸未's.
    QCOMPARE(chartAt(QStringLiteral("2024-01-20 23:30:00"), true).dayVoid, QStringLiteral("申酉"));
    QCOMPARE(chartAt(QStringLiteral("2024-01-20 23:30:00"), false).dayVoid, QStringLiteral("午未"));
    // Stars read from the day stem (羊刃) follow it; 命宫 and 胎元 do not depend on the day.
    QCOMPARE(star(late, QStringLiteral("羊刃")), star(noon, QStringLiteral("羊刃")));
    QVERIFY(star(late, QStringLiteral("羊刃")) != star(rule, QStringLiteral("羊刃")));
    QCOMPARE(late.mingGong, rule.mingGong);
    QCOMPARE(late.taiYuan, rule.taiYuan);
    // Luck: the same periods (direction and start come from year and month), their ten gods
    // from the other day stem.
    QCOMPARE(late.luckTable.size(), rule.luckTable.size());
    QCOMPARE(late.startYear, rule.startYear);
    QCOMPARE(late.luckTable[0].pair, rule.luckTable[0].pair);
    QCOMPARE(late.luckTable[0].god(), noon.luckTable[0].god() /* same day stem 己 */);
    QVERIFY(late.luckTable[0].god() != rule.luckTable[0].god());
    QCOMPARE(late.luckPages[1].years[0].annualGod(), noon.luckPages[1].years[0].annualGod());
}

void TestBaziLateZi::readingIsAViewOfTheSameMoment()
{
    const BaziChart rule = chartAt(QStringLiteral("2024-01-16 23:30:00"), false, 125.0);
    const BaziChart late = chartAt(QStringLiteral("2024-01-16 23:30:00"), true, 125.0);
    QCOMPARE(late.entered, rule.entered);
    QCOMPARE(late.chartMoment, rule.chartMoment); // 23:50 corrected, both
    QCOMPARE(late.birthLine(), rule.birthLine());
    const QJsonObject json = baziChartToJson(late);
    QCOMPARE(json.value(QStringLiteral("lateZi")).toBool(), true);
    QCOMPARE(baziChartToJson(rule).value(QStringLiteral("lateZi")).toBool(), false);
    const QJsonArray boundaries = json.value(QStringLiteral("boundaries")).toArray();
    const QJsonObject entry = boundaries.last().toObject();
    QCOMPARE(entry.value(QStringLiteral("kind")).toString(), QStringLiteral("lateZi"));
    QCOMPARE(entry.value(QStringLiteral("twin")).toString(), QStringLiteral("2024-01-16 23:30:00"));
    QCOMPARE(entry.value(QStringLiteral("twinSolar")).toBool(), true);
    QCOMPARE(entry.value(QStringLiteral("seconds")).toInteger(), -3000);
}

void TestBaziLateZi::sheetSaysWhichReading()
{
    const QString rule = chartsheet::toText(baziSheet(chartAt(QStringLiteral("2024-01-16 23:30:00"), false), {}));
    const QString late = chartsheet::toText(baziSheet(chartAt(QStringLiteral("2024-01-16 23:30:00"), true), {}));
    QVERIFY(rule.contains(QStringLiteral("夜子时：另一派日柱不换（夜子时四柱：癸卯 乙丑 己卯 丙子）")));
    QVERIFY(late.contains(QStringLiteral("按夜子时（日柱不换）排盘（23:00 换日的四柱：癸卯 乙丑 庚辰 丙子）")));
    QVERIFY(!late.contains(QStringLiteral("点此")));
}

QTEST_APPLESS_MAIN(TestBaziLateZi)
#include "tst_bazi_late_zi.moc"
