// The search from four pillars to their moments against the calendar itself: in sample years
// every run of constant pillars is found by stepping minute by minute through fourPillars
// (a change inside a minute, a jie, is pinned to its second by bisection), and every
// combination that the year's two year pillars allow must give exactly those runs.
#include "bazi_moment_search.h"

#include <QtTest>

#include <map>
#include <tuple>

using namespace calendar;
using bazifind::MomentQuery;
using bazifind::MomentSpan;
using bazifind::PillarPick;

namespace {

qint64 secondsOf(const Moment &m)
{
    return qint64(julianDayNumber(m.year, m.month, m.day)) * 86400 + m.hour * 3600 + m.minute * 60
        + m.second;
}

Moment momentOf(qint64 s)
{
    const int jdn = int(s / 86400); // every second in range is far above 0
    const int rest = int(s - qint64(jdn) * 86400);
    const Date d = dateOfJulianDayNumber(jdn);
    return {d.year, d.month, d.day, rest / 3600, rest / 60 % 60, rest % 60};
}

using Key = std::array<int, 4>; // pair indexes of year, month, day, hour

Key keyAt(qint64 s)
{
    const FourPillars fp = fourPillars(momentOf(s));
    return {fp.year.index, fp.month.index, fp.day.index, fp.hour.index};
}

struct Run {
    qint64 from, end; // [from, end)
    Key key;
};

// The first second in (a, b] whose key differs from keyAt(a), given keyAt(b) differs.
qint64 firstChange(qint64 a, qint64 b, const Key &keyA)
{
    while (b - a > 1) {
        const qint64 mid = a + (b - a) / 2;
        if (keyAt(mid) == keyA)
            a = mid;
        else
            b = mid;
    }
    return b;
}

// The runs of constant pillars that cover civil year `year`, cut at its ends.
std::vector<Run> runsOfYear(int year)
{
    const qint64 from = qint64(julianDayNumber(year, 1, 1)) * 86400;
    const qint64 end = qint64(julianDayNumber(year, 12, 31) + 1) * 86400;
    std::vector<Run> runs;
    qint64 runFrom = from;
    Key runKey = keyAt(from);
    for (qint64 done = from; done < end - 1;) {
        const qint64 probe = std::min(done + 60, end - 1);
        // Several changes may fall in one minute (a jie a few seconds before an hour).
        while (keyAt(probe) != runKey) {
            const qint64 c = firstChange(done, probe, runKey);
            runs.push_back({runFrom, c, runKey});
            runFrom = done = c;
            runKey = keyAt(c);
        }
        done = probe;
    }
    runs.push_back({runFrom, end, runKey});
    return runs;
}

PillarPick pickOf(int pairIndex)
{
    return pairIndex < 0 ? PillarPick{} : PillarPick{pairIndex % 10, pairIndex % 12};
}

MomentQuery queryOf(const Key &key, int year)
{
    MomentQuery q;
    for (int i = 0; i < 4; ++i)
        q.pillars[i] = pickOf(key[i]);
    q.fromYear = q.toYear = year;
    return q;
}

// Merged runs of each key; with the hour left open, runs of equal year, month and day merge.
std::map<Key, std::vector<std::pair<qint64, qint64>>> expectedSpans(const std::vector<Run> &runs, bool openHour)
{
    std::map<Key, std::vector<std::pair<qint64, qint64>>> out;
    for (const Run &r : runs) {
        Key k = r.key;
        if (openHour)
            k[3] = -1;
        auto &list = out[k];
        if (!list.empty() && list.back().second == r.from)
            list.back().second = r.end;
        else
            list.push_back({r.from, r.end});
    }
    return out;
}

MomentQuery query(const char *y, const char *m, const char *d, const char *h, int from = kMinYear,
                  int to = kMaxYear)
{
    MomentQuery q;
    const char *texts[4] = {y, m, d, h};
    for (int i = 0; i < 4; ++i)
        if (texts[i])
            q.pillars[i] = *bazifind::pickFromText(QString::fromUtf8(texts[i]));
    q.fromYear = from;
    q.toYear = to;
    return q;
}

MomentSpan spanOf(const char *from, const char *to)
{
    const Moment a = *parseMoment(QString::fromUtf8(from)), b = *parseMoment(QString::fromUtf8(to));
    return {secondsOf(a), secondsOf(b), a, b};
}

QString spansText(const std::vector<MomentSpan> &spans)
{
    QStringList out;
    for (const MomentSpan &s : spans)
        out << s.from.toString() + u'/' + s.to.toString();
    return out.join(u' ');
}

} // namespace

Q_DECLARE_METATYPE(MomentQuery)
Q_DECLARE_METATYPE(MomentSpan)

class BaziFindTest : public QObject
{
    Q_OBJECT

private slots:
    void bruteForce_data();
    void bruteForce();
    void wholeRange_data();
    void wholeRange();
    void knownSpans_data();
    void knownSpans();
    void impossible_data();
    void impossible();
    void badArguments_data();
    void badArguments();
    void nearestFirst_data();
    void nearestFirst();
    void texts_data();
    void texts();
};

void BaziFindTest::bruteForce_data()
{
    QTest::addColumn<int>("year");
    // The ends of the range, the Julian calendar (1000, 1581, the switch in 1582), the first
    // Gregorian year, the last year before the published Qing calendars and a modern pair.
    for (int year : {1, 2, 1000, 1581, 1582, 1583, 1644, 1984, 2024, 2199, 2200})
        QTest::addRow("%d", year) << year;
}

void BaziFindTest::bruteForce()
{
    QFETCH(int, year);
    const std::vector<Run> runs = runsOfYear(year);
    QVERIFY(runs.size() > 4000);
    // Every combination the calendar produces passes the refusal rules.
    for (const Run &r : runs)
        QVERIFY2(bazifind::impossibility(queryOf(r.key, year)).isEmpty(), qPrintable(momentOf(r.from).toString()));

    const auto withHour = expectedSpans(runs, false);
    const auto openHour = expectedSpans(runs, true);
    std::vector<int> yearPairs;
    for (const Run &r : runs)
        if (std::find(yearPairs.begin(), yearPairs.end(), r.key[0]) == yearPairs.end())
            yearPairs.push_back(r.key[0]);
    QCOMPARE(int(yearPairs.size()), 2); // the years before and after 立春

    int found = 0;
    for (int yearPair : yearPairs) {
        for (int monthBranch = 0; monthBranch < 12; ++monthBranch) {
            // The one month stem the year stem gives that branch.
            const int monthOrdinal = (monthBranch + 10) % 12;
            const int monthStem = (2 * (yearPair % 10) + monthOrdinal + 2) % 10;
            const int monthPair = (6 * monthStem - 5 * monthBranch + 60) % 60;
            for (int dayPair = 0; dayPair < 60; ++dayPair) {
                for (int hourBranch = -1; hourBranch < 12; ++hourBranch) {
                    Key key{yearPair, monthPair, dayPair, -1};
                    if (hourBranch >= 0) {
                        const int hourStem = (2 * (dayPair % 10 % 5) + hourBranch) % 10;
                        key[3] = (6 * hourStem - 5 * hourBranch + 60) % 60;
                    }
                    const bazifind::MomentSearch r = bazifind::findMoments(queryOf(key, year));
                    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
                    const auto &table = hourBranch < 0 ? openHour : withHour;
                    const auto it = table.find(key);
                    std::vector<std::pair<qint64, qint64>> got;
                    for (const MomentSpan &s : r.spans) {
                        got.push_back({s.fromSeconds, s.toSeconds + 1});
                        QCOMPARE(s.from, momentOf(s.fromSeconds));
                        QCOMPARE(s.to, momentOf(s.toSeconds));
                    }
                    const std::vector<std::pair<qint64, qint64>> none;
                    if (got != (it == table.end() ? none : it->second)) {
                        const Moment at = momentOf(it != table.end() ? it->second[0].first
                                                                       : got.empty() ? 0 : got[0].first);
                        QFAIL(qPrintable(QStringLiteral("%1 %2 %3 %4 near %5: %6")
                                             .arg(Pair{key[0]}.text(), Pair{key[1]}.text(), Pair{key[2]}.text(),
                                                  Pair{key[3]}.text(), at.toString(), spansText(r.spans))));
                    }
                    found += int(got.size());
                }
            }
        }
    }
    // Every run was asked for: none has a month pillar outside the rule.
    int expected = 0;
    for (const auto &[key, list] : withHour)
        expected += int(list.size());
    for (const auto &[key, list] : openHour)
        expected += int(list.size());
    QCOMPARE(found, expected);
}

void BaziFindTest::wholeRange_data()
{
    QTest::addColumn<MomentQuery>("q");
    QTest::newRow("甲子 丙寅 甲子 甲子") << query("甲子", "丙寅", "甲子", "甲子");
    QTest::newRow("癸卯 乙丑 己卯 己巳") << query("癸卯", "乙丑", "己卯", "己巳");
    QTest::newRow("庚申 戊子 丁丑 open (0001-01-01)") << query("庚申", "戊子", "丁丑", nullptr);
    QTest::newRow("庚子 戊子 壬辰 庚子 (2200-12-31)") << query("庚子", "戊子", "壬辰", "庚子");
    QTest::newRow("甲子 丙寅 己巳 甲子 (立春 23:18:45)") << query("甲子", "丙寅", "己巳", "甲子");
    QTest::newRow("辛丑 辛丑 丁丑 open") << query("辛丑", "辛丑", "丁丑", nullptr);
    QTest::newRow("壬午 甲辰 丙午 戊戌, 1500–1700") << query("壬午", "甲辰", "丙午", "戊戌", 1500, 1700);
}

// Over the whole range (or the years given), every span is maximal: its ends have the
// pillars, the seconds just outside do not (or lie outside the range); spans are disjoint
// and in time order.
void BaziFindTest::wholeRange()
{
    QFETCH(MomentQuery, q);
    const bazifind::MomentSearch r = bazifind::findMoments(q);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(!r.spans.empty());
    const qint64 first = qint64(julianDayNumber(q.fromYear, 1, 1)) * 86400;
    const qint64 last = qint64(julianDayNumber(q.toYear, 12, 31) + 1) * 86400 - 1;
    const bool open = q.pillars[3].isOpen();
    const auto matches = [&](qint64 s) {
        const Key k = keyAt(s);
        for (int i = 0; i < (open ? 3 : 4); ++i)
            if (k[i] != (6 * q.pillars[i].stem - 5 * q.pillars[i].branch + 60) % 60)
                return false;
        return true;
    };
    qint64 previousEnd = first - 2;
    for (const MomentSpan &s : r.spans) {
        QVERIFY2(s.fromSeconds <= s.toSeconds, qPrintable(s.from.toString()));
        QVERIFY2(s.fromSeconds > previousEnd + 1, qPrintable(s.from.toString()));
        QVERIFY2(s.fromSeconds >= first && s.toSeconds <= last, qPrintable(s.from.toString()));
        QVERIFY2(matches(s.fromSeconds) && matches(s.toSeconds), qPrintable(s.from.toString()));
        QVERIFY2(s.fromSeconds == first || !matches(s.fromSeconds - 1), qPrintable(s.from.toString()));
        QVERIFY2(s.toSeconds == last || !matches(s.toSeconds + 1), qPrintable(s.to.toString()));
        // Inside, too, at every hour and every jie the span holds.
        for (qint64 t = s.fromSeconds; t <= s.toSeconds; t += 3600)
            QVERIFY2(matches(t), qPrintable(momentOf(t).toString()));
        previousEnd = s.toSeconds;
    }
}

void BaziFindTest::knownSpans_data()
{
    QTest::addColumn<MomentQuery>("q");
    QTest::addColumn<QString>("spans");
    // 立春 1984 fell at 1984-02-04 23:18:45, inside the 子 hour of the 己巳 day: the hour is
    // shared by two charts, cut at the jie's second.
    QTest::newRow("after 立春, cut by the jie")
        << query("甲子", "丙寅", "己巳", "甲子", 1984, 1984) << "1984-02-04 23:18:45/1984-02-05 00:59:59";
    QTest::newRow("before 立春, cut by the jie")
        << query("癸亥", "乙丑", "己巳", "甲子", 1984, 1984) << "1984-02-04 23:00:00/1984-02-04 23:18:44";
    QTest::newRow("the next hour")
        << query("甲子", "丙寅", "己巳", "乙丑", 1984, 1984) << "1984-02-05 01:00:00/1984-02-05 02:59:59";
    QTest::newRow("open hour, a pillar day from the jie")
        << query("甲子", "丙寅", "己巳", nullptr, 1984, 1984) << "1984-02-04 23:18:45/1984-02-05 22:59:59";
    // The first second of the range lies in pillar year 0 (庚申), in the 子 month.
    QTest::newRow("0001-01-01, cut by the range")
        << query("庚申", "戊子", "丁丑", "庚子", 1, 1) << "0001-01-01 00:00:00/0001-01-01 00:59:59";
    // The 子 hour of 2200-12-31 23:00 belongs to the pillar day of 2201-01-01.
    QTest::newRow("2200-12-31 23:00, cut by the range")
        << query("庚子", "戊子", "壬辰", "庚子", 2200, 2200) << "2200-12-31 23:00:00/2200-12-31 23:59:59";
    // Ten days vanish at the switch: 1582-10-04 (Julian) is followed by 1582-10-15.
    QTest::newRow("across the Gregorian switch")
        << query("壬午", "庚戌", "甲戌", nullptr, 1582, 1582) << "1582-10-04 23:00:00/1582-10-15 22:59:59";
    QTest::newRow("from > range: none") << query("甲子", "丙寅", "己巳", "甲子", 1985, 2040) << "";
}

void BaziFindTest::knownSpans()
{
    QFETCH(MomentQuery, q);
    QFETCH(QString, spans);
    const bazifind::MomentSearch r = bazifind::findMoments(q);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(spansText(r.spans), spans);
}

void BaziFindTest::impossible_data()
{
    QTest::addColumn<MomentQuery>("q");
    QTest::addColumn<QString>("message");
    QTest::newRow("year stem and branch of different parity")
        << query("甲丑", "丙寅", "甲子", "甲子") << "该组合不存在：年柱甲丑不成干支（阳干配阳支，阴干配阴支）";
    QTest::newRow("day pair")
        << query("甲子", "丙寅", "乙子", nullptr) << "该组合不存在：日柱乙子不成干支（阳干配阳支，阴干配阴支）";
    QTest::newRow("hour pair")
        << query("甲子", "丙寅", "甲子", "丙丑") << "该组合不存在：时柱丙丑不成干支（阳干配阳支，阴干配阴支）";
    QTest::newRow("甲 year, 寅 month is 丙寅")
        << query("甲子", "戊寅", "甲子", "甲子") << "该组合不存在：甲年没有戊寅月（甲年寅月为丙寅）";
    QTest::newRow("己 year, 丑 month is 丁丑")
        << query("己巳", "乙丑", "甲子", nullptr) << "该组合不存在：己年没有乙丑月（己年丑月为丁丑）";
    QTest::newRow("癸 year, 子 month is 甲子")
        << query("癸卯", "壬子", "甲子", nullptr) << "该组合不存在：癸年没有壬子月（癸年子月为甲子）";
    QTest::newRow("甲 day, 子 hour is 甲子")
        << query("甲子", "丙寅", "甲子", "丙子") << "该组合不存在：甲日没有丙子时（甲日子时为甲子）";
    QTest::newRow("戊 day, 亥 hour is 癸亥")
        << query("甲子", "丙寅", "戊辰", "辛亥") << "该组合不存在：戊日没有辛亥时（戊日亥时为癸亥）";
    QTest::newRow("every fault at once")
        << query("甲子", "丁寅", "乙丑", "甲子")
        << "该组合不存在：月柱丁寅不成干支（阳干配阳支，阴干配阴支）；乙日没有甲子时（乙日子时为丙子）";
    QTest::newRow("a pair fault keeps the year and month check")
        << query("乙子", "丙寅", "甲子", nullptr)
        << "该组合不存在：年柱乙子不成干支（阳干配阳支，阴干配阴支）；乙年没有丙寅月（乙年寅月为戊寅）";
}

void BaziFindTest::impossible()
{
    QFETCH(MomentQuery, q);
    QFETCH(QString, message);
    QCOMPARE(bazifind::impossibility(q), message);
    const bazifind::MomentSearch r = bazifind::findMoments(q);
    QCOMPARE(r.error, message);
    QVERIFY(r.impossible);
    QVERIFY(r.spans.empty());
}

void BaziFindTest::badArguments_data()
{
    QTest::addColumn<MomentQuery>("q");
    QTest::addColumn<QString>("message");
    MomentQuery openDay = query("甲子", "丙寅", "甲子", "甲子");
    openDay.pillars[2] = {};
    QTest::newRow("open day") << openDay << "日柱须选定天干和地支";
    MomentQuery halfHour = query("甲子", "丙寅", "甲子", nullptr);
    halfHour.pillars[3] = {0, -1};
    QTest::newRow("hour stem without branch") << halfHour << "时柱须选定天干和地支，或整柱不限";
    MomentQuery stem10 = query("甲子", "丙寅", "甲子", nullptr);
    stem10.pillars[0] = {10, 0};
    QTest::newRow("stem 10") << stem10 << "年柱须选定天干和地支";
    const QString range = "年份范围须在 1 至 2200 之间，且起始年不晚于结束年";
    QTest::newRow("from 0") << query("甲子", "丙寅", "甲子", nullptr, 0, 10) << range;
    QTest::newRow("to 2201") << query("甲子", "丙寅", "甲子", nullptr, 2000, 2201) << range;
    QTest::newRow("reversed") << query("甲子", "丙寅", "甲子", nullptr, 2000, 1999) << range;
}

void BaziFindTest::badArguments()
{
    QFETCH(MomentQuery, q);
    QFETCH(QString, message);
    QCOMPARE(bazifind::argumentProblem(q), message);
    const bazifind::MomentSearch r = bazifind::findMoments(q);
    QCOMPARE(r.error, message);
    QVERIFY(!r.impossible);
}

void BaziFindTest::nearestFirst_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("order"); // the starts of the three spans, as ordered
    // Spans: 1924 (a whole day), 1984 (two hours), 2044 (two hours).
    // 1924's span ends 22 hours later in its day than 2044's starts: nearer by its end.
    QTest::newRow("inside the middle one") << "1984-02-05 01:30:00"
                                           << QStringList{"1984-02-05", "1924-02-05", "2044-02-05"};
    QTest::newRow("nearer to 2044's start") << "2015-01-01 00:00:00"
                                            << QStringList{"2044-02-05", "1984-02-05", "1924-02-05"};
    QTest::newRow("between, nearer to 1924's end") << "1954-01-01 00:00:00"
                                                   << QStringList{"1924-02-05", "1984-02-05", "2044-02-05"};
    QTest::newRow("after all") << "2100-01-01 00:00:00" << QStringList{"2044-02-05", "1984-02-05", "1924-02-05"};
    QTest::newRow("before all") << "1900-01-01 00:00:00" << QStringList{"1924-02-05", "1984-02-05", "2044-02-05"};
}

void BaziFindTest::nearestFirst()
{
    QFETCH(QString, today);
    QFETCH(QStringList, order);
    std::vector<MomentSpan> spans = {spanOf("1924-02-05 00:00:00", "1924-02-05 23:59:59"),
                                     spanOf("1984-02-05 01:00:00", "1984-02-05 02:59:59"),
                                     spanOf("2044-02-05 01:00:00", "2044-02-05 02:59:59")};
    bazifind::orderNearest(spans, *parseMoment(today));
    QStringList got;
    for (const MomentSpan &s : spans)
        got << s.from.date().toString();
    QCOMPARE(got, order);
}

void BaziFindTest::texts_data()
{
    QTest::addColumn<MomentSpan>("span");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lunar");
    QTest::newRow("one day") << spanOf("1984-02-05 03:00:00", "1984-02-05 04:59:59") << "1984-02-05 03:00 至 04:59"
                             << "一九八四年正月初四";
    QTest::newRow("over midnight, cut by a jie")
        << spanOf("1984-02-04 23:18:45", "1984-02-05 00:59:59") << "1984-02-04 23:18:45 至 02-05 00:59"
        << "一九八四年正月初三 至 初四";
    QTest::newRow("ending at a jie") << spanOf("1984-02-04 23:00:00", "1984-02-04 23:18:44")
                                     << "1984-02-04 23:00 至 23:18:44" << "一九八四年正月初三";
    QTest::newRow("a jie on a whole minute") << spanOf("2000-05-05 07:17:00", "2000-05-05 08:59:59")
                                             << "2000-05-05 07:17 至 08:59" << "二〇〇〇年四月初二";
    QTest::newRow("over the new year") << spanOf("1999-12-31 23:00:00", "2000-01-01 00:59:59")
                                       << "1999-12-31 23:00 至 2000-01-01 00:59" << "一九九九年冬月廿四 至 廿五";
    QTest::newRow("over a lunar month's end") << spanOf("2024-02-09 23:00:00", "2024-02-10 22:59:59")
                                              << "2024-02-09 23:00 至 02-10 22:59"
                                              << "二〇二三年腊月三十 至 二〇二四年正月初一";
    QTest::newRow("Julian dates at the switch") << spanOf("1582-10-04 23:00:00", "1582-10-15 22:59:59")
                                                << "1582-10-04 23:00 至 10-15 22:59" << "一五八二年九月十八 至 十九";
}

void BaziFindTest::texts()
{
    QFETCH(MomentSpan, span);
    QFETCH(QString, text);
    QFETCH(QString, lunar);
    QCOMPARE(bazifind::spanText(span), text);
    QCOMPARE(bazifind::spanLunarText(span), lunar);
}

QTEST_APPLESS_MAIN(BaziFindTest)
#include "tst_bazi_find.moc"
