// Lunar months and dates of 1645–2100 against the public calendar library lunar-javascript
// 1.7.7 (tests/data/calendar/lunar-months-1645-2100.tsv), whose tables follow the calendars
// published in those years: every month start, leap flag and length, then every day.

#include "calendar/calendar.h"

#include <QFile>
#include <QTest>

using namespace calendar;

namespace {

// Holds the row in the calendar's own LunarMonth, so its fields compare directly with what
// lunarMonthsOf() returns.
struct ReferenceMonth {
    int lunarYear;
    LunarMonth month;
};

// All or nothing: one row without five fields or with an invalid first day empties the whole
// result, and initTestCase() then fails. The columns are lunar year, month, leap flag (1 for
// leap), first day and number of days.
QList<ReferenceMonth> readReference()
{
    QFile file(QStringLiteral(TESSORY_DATA_DIR "/calendar/lunar-months-1645-2100.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<ReferenceMonth> rows;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        // value(3) gives an empty string on a short row, so this can come before the check of the
        // field count.
        const auto first = parseDate(f.value(3));
        if (f.size() != 5 || !first)
            return {};
        rows.append({f[0].toInt(), {f[1].toInt(), f[2] == u"1", *first, f[4].toInt()}});
    }
    return rows;
}

QString describe(int lunarYear, const LunarMonth &m)
{
    return QStringLiteral("%1 %2%3 from %4, %5 days")
        .arg(lunarYear)
        .arg(m.leap ? QStringLiteral("leap ") : QString())
        .arg(m.month)
        .arg(m.firstDay.toString())
        .arg(m.days);
}

} // namespace

class TestCalendarPublished : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void monthsMatchThePublishedCalendars();
    void everyDayMatches();
    void ruleDiffersOnlyBefore1912();
    void conversionsFollowTheCorrections_data();
    void conversionsFollowTheCorrections();

private:
    QList<ReferenceMonth> m_reference;
};

void TestCalendarPublished::initTestCase()
{
    m_reference = readReference();
    // 456 lunar years at about 12.37 months make roughly 5640 rows. A failure here also stops the
    // other tests, which would loop over nothing and pass.
    QVERIFY2(m_reference.size() > 5600, "lunar-months-1645-2100.tsv missing or damaged");
}

void TestCalendarPublished::monthsMatchThePublishedCalendars()
{
    // No year has been loaded yet: ours is empty and next is 0, so the check for extra months
    // passes at the first row. The rows must be grouped by lunar year and in calendar order.
    int year = -1;
    std::vector<LunarMonth> ours;
    size_t next = 0;
    for (const ReferenceMonth &r : std::as_const(m_reference)) {
        if (r.lunarYear != year) {
            // When the year changes, the months of the year before must have been used up; months
            // left over mean that the code has more than the reference.
            QVERIFY2(next == ours.size(), qPrintable(QStringLiteral("lunar year %1 has extra months").arg(year)));
            year = r.lunarYear;
            ours = lunarMonthsOf(year);
            next = 0;
        }
        QVERIFY2(next < ours.size(), qPrintable(QStringLiteral("missing ") + describe(year, r.month)));
        const LunarMonth &m = ours[next++];
        QVERIFY2(m.month == r.month.month && m.leap == r.month.leap && m.firstDay == r.month.firstDay
                     && m.days == r.month.days,
                 qPrintable(QStringLiteral("expected ") + describe(year, r.month) + QStringLiteral(", got ")
                            + describe(year, m)));
    }
}

void TestCalendarPublished::everyDayMatches()
{
    for (const ReferenceMonth &r : std::as_const(m_reference)) {
        const int first = julianDayNumber(r.month.firstDay);
        for (int day = 1; day <= r.month.days; ++day) {
            // Counting in day numbers carries the date across month and year ends and over the gap
            // of October 1582.
            const Date d = dateOfJulianDayNumber(first + day - 1);
            const LunarDate got = lunarDateOf({d.year, d.month, d.day, 12, 0, 0});
            const LunarDate expected{r.lunarYear, r.month.month, r.month.leap, day};
            // Compares quietly and fails at the first wrong day; the loop goes through some
            // 166,000 days.
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("%1: got %2 %3%4 %5").arg(d.toString()).arg(got.year)
                                     .arg(got.leap ? QStringLiteral("leap ") : QString()).arg(got.month).arg(got.day)));
        }
    }
}

// Compares the corrected months with those of the bare rule. The years run from 1640 to 1930, past
// both ends of 1645 to 1911, so a correction that reaches too far is caught.
void TestCalendarPublished::ruleDiffersOnlyBefore1912()
{
    int differing = 0;
    for (int year = 1640; year <= 1930; ++year) {
        const auto published = lunarMonthsOf(year), rule = lunarMonthsByRule(year);
        bool same = published.size() == rule.size();
        // The loop runs while the lists agree and have the same size, so published[i] stays in
        // range.
        for (size_t i = 0; same && i < rule.size(); ++i)
            same = published[i].firstDay == rule[i].firstDay && published[i].month == rule[i].month
                && published[i].leap == rule[i].leap;
        if (!same) {
            QVERIFY2(year >= 1645 && year <= 1911, qPrintable(QString::number(year)));
            ++differing;
        }
    }
    // If nothing differed, the corrections would not be taking effect at all.
    QVERIFY(differing > 0);
}

// The dates the corrections move: the lunar date on both sides, and back again.
void TestCalendarPublished::conversionsFollowTheCorrections_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("lunarYear");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<int>("day");
    // The third day on 26 June puts the start of 六月 on 24 June; the leap month of the next row
    // begins 29 days later, on 23 July.
    QTest::newRow("1645 六月, not 闰五月") << "1645-06-26" << 1645 << 6 << false << 3;
    QTest::newRow("1645 闰六月") << "1645-07-23" << 1645 << 6 << true << 1;
    QTest::newRow("1661 闰七月") << "1661-09-18" << 1661 << 7 << true << 25;
    // The date tested is after the leap month in the row's name: the tenth of 六月, which therefore
    // begins on 1789-07-22.
    QTest::newRow("1789 闰五月") << "1789-07-31" << 1789 << 6 << false << 10;
    QTest::newRow("1787 冬月 a day early") << "1787-12-09" << 1787 << 11 << false << 1;
    // With the row above this pins both sides of the border: the tenth month ends on its 29th day
    // and the eleventh begins the next day.
    QTest::newRow("day before 1787 冬月") << "1787-12-08" << 1787 << 10 << false << 29;
    QTest::newRow("1896 正月 a day early") << "1896-02-13" << 1896 << 1 << false << 1;
}

void TestCalendarPublished::conversionsFollowTheCorrections()
{
    QFETCH(QString, date);
    QFETCH(int, lunarYear);
    QFETCH(int, month);
    QFETCH(bool, leap);
    QFETCH(int, day);
    // Dereferenced without a check, so the dates in the table must be valid.
    const Date d = *parseDate(date);
    // The parentheses around LunarDate keep the commas in its braces from splitting the macro's
    // arguments.
    QCOMPARE(lunarDateOf({d.year, d.month, d.day, 0, 0, 0}), (LunarDate{lunarYear, month, leap, day}));
    QCOMPARE(gregorianOfLunar(lunarYear, month, leap, day), std::optional<Date>(d));
}

QTEST_GUILESS_MAIN(TestCalendarPublished)
#include "tst_calendar_published.moc"
