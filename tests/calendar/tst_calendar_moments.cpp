// Every solar term and every new moon of 1600–2200 against the moments recorded in
// tests/data/calendar/ before the calendar's astronomy was made faster: a faster solver must
// land on the same seconds. With TESSORY_CALENDAR_RECORD=<dir> set, the test writes the two
// files there from the current code instead of checking.

#include "calendar/calendar.h"
#include "calendar/year_cache.h"

#include <QFile>
#include <QTest>

#include <cstdlib>
#include <map>

using namespace calendar;

namespace {

// Both years are inclusive: 601 years. The file names below repeat the range, so a new range needs
// new names and newly recorded files.
constexpr int kFirstYear = 1600;
constexpr int kLastYear = 2200;
constexpr char kTermsFile[] = "term-moments-1600-2200.tsv";
constexpr char kNewMoonsFile[] = "new-moon-moments-1600-2200.tsv";

// Whole seconds: a sub-second change may still move a rounding by one.
constexpr qint64 kToleranceModern = 1;  // moments in 1900–2100
constexpr qint64 kToleranceOutside = 1; // 1600–1899 and 2101–2200

// Used for reading; record() writes into the directory it is given instead.
QString dataPath(const char *name)
{
    return QStringLiteral(TESSORY_DATA_DIR "/calendar/") + QLatin1String(name);
}

// Lunation numbers (Meeus) of the new moons whose CST date lies in kFirstYear..kLastYear,
// with their moments; computing the lunar months of those years fills the calendar's cache.
std::map<int, qint64> newMoonsAsUsed()
{
    // Starts a year early because the new moons of early 1600 belong to lunar year 1599. Without
    // that year they might not be in the cache and would be left out below.
    for (int year = kFirstYear - 1; year <= kLastYear; ++year)
        lunarMonthsOf(year);
    // Seconds counted as day number times 86400, the scale of the cached moments. The range is
    // half-open, so it ends just before the first second of 2201.
    const qint64 from = qint64(julianDayNumber(kFirstYear, 1, 1)) * 86400;
    const qint64 to = qint64(julianDayNumber(kLastYear + 1, 1, 1)) * 86400;
    std::map<int, qint64> out;
    // Lunation 0 is in January 2000 and a year has about 12.37 lunations, so 1600 begins near
    // -4947 and 2200 ends near 2486. The loop covers both with some room, and the date check cuts
    // off the rest.
    for (int k = -5000; k <= 2500; ++k) {
        const auto s = detail::cachedNewMoonSeconds(k);
        if (s && *s >= from && *s < to)
            out.emplace(k, *s);
    }
    return out;
}

// Puts a recorded moment on the same scale as SolarTerm::cstSeconds and the cached new moons, so
// that plain subtraction gives the difference in seconds.
qint64 secondsOf(const Moment &m)
{
    return qint64(julianDayNumber(m.year, m.month, m.day)) * 86400 + m.hour * 3600 + m.minute * 60
        + m.second;
}

qint64 toleranceAt(const Moment &m)
{
    return m.year >= 1900 && m.year <= 2100 ? kToleranceModern : kToleranceOutside;
}

// Returns an empty list if the file cannot be opened; the callers' checks on the number of rows
// turn that into a failure.
QList<QStringList> readRows(const char *name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QStringList> rows;
    file.readLine(); // header
    while (!file.atEnd())
        rows << QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
    return rows;
}

// Opens both files before writing to either and returns false if one cannot be opened. The
// directory must exist already, as QFile does not create it. Existing files are overwritten.
bool record(const QByteArray &dir)
{
    QFile terms(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(kTermsFile));
    QFile moons(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(kNewMoonsFile));
    if (!terms.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !moons.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    terms.write("year\tterm\tmoment\n");
    for (int year = kFirstYear; year <= kLastYear; ++year)
        for (const SolarTerm &t : solarTermsOfYear(year))
            terms.write(QStringLiteral("%1\t%2\t%3\n").arg(year).arg(t.name(), t.moment().toString()).toUtf8());
    moons.write("lunation\tmoment\n");
    for (const auto &[k, s] : newMoonsAsUsed()) {
        const Date d = dateOfJulianDayNumber(int(s / 86400));
        const int rest = int(s % 86400);
        // Splits the seconds of the day: 3661 gives 1 hour, 61 % 60 = 1 minute and 1 second.
        const Moment m{d.year, d.month, d.day, rest / 3600, rest / 60 % 60, rest % 60};
        moons.write(QStringLiteral("%1\t%2\n").arg(k).arg(m.toString()).toUtf8());
    }
    return true;
}

} // namespace

class TestCalendarMoments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void solarTerms();
    void newMoons();
};

void TestCalendarMoments::initTestCase()
{
    const QByteArray dir = qgetenv("TESSORY_CALENDAR_RECORD");
    if (!dir.isEmpty()) {
        QVERIFY2(record(dir), "cannot write the recorded moments");
        // A skip in initTestCase() keeps the other test functions from running, so freshly written
        // files are not compared with the code that wrote them.
        QSKIP("moments recorded, nothing checked");
    }
}

void TestCalendarMoments::solarTerms()
{
    const auto rows = readRows(kTermsFile);
    // 601 years of 24 terms make 14424 rows.
    QCOMPARE(rows.size(), (kLastYear - kFirstYear + 1) * 24);
    int cachedYear = -1;
    std::vector<SolarTerm> terms;
    qint64 worst = 0;
    for (const QStringList &row : rows) {
        QCOMPARE(row.size(), 3);
        const int year = row[0].toInt();
        // The file is written year by year, so the terms are computed once per year and reused for
        // its 24 rows.
        if (year != cachedYear) {
            terms = solarTermsOfYear(year);
            cachedYear = year;
        }
        const auto expected = parseMoment(row[2]);
        QVERIFY(expected);
        // Terms are matched by name, not by position in the year.
        const auto it = std::find_if(terms.begin(), terms.end(),
                                     [&](const SolarTerm &t) { return t.name() == row[1]; });
        QVERIFY2(it != terms.end(), qPrintable(row.join(u' ')));
        const qint64 delta = qAbs(it->cstSeconds - secondsOf(*expected));
        worst = std::max(worst, delta);
        QVERIFY2(delta <= toleranceAt(*expected),
                 qPrintable(QStringLiteral("%1 %2: %3 s").arg(row[0], row[1]).arg(delta)));
    }
    qInfo("terms 1600-2200: largest change %lld s", worst);
}

void TestCalendarMoments::newMoons()
{
    const auto rows = readRows(kNewMoonsFile);
    // 601 years at about 12.37 new moons make roughly 7430 rows.
    QVERIFY2(rows.size() > 7400, "new-moon file missing or short");
    const std::map<int, qint64> now = newMoonsAsUsed();
    // Equal counts, together with finding the lunation of each row below, also show up new moons
    // that the code has and the file lacks.
    QCOMPARE(qsizetype(now.size()), rows.size());
    qint64 worst = 0;
    for (const QStringList &row : rows) {
        QCOMPARE(row.size(), 2);
        const auto expected = parseMoment(row[1]);
        QVERIFY(expected);
        const auto it = now.find(row[0].toInt());
        QVERIFY2(it != now.end(), qPrintable(row.join(u' ')));
        const qint64 delta = qAbs(it->second - secondsOf(*expected));
        worst = std::max(worst, delta);
        QVERIFY2(delta <= toleranceAt(*expected),
                 qPrintable(QStringLiteral("lunation %1 (%2): %3 s").arg(row[0], row[1]).arg(delta)));
    }
    qInfo("new moons 1600-2200: largest change %lld s", worst);
}

QTEST_GUILESS_MAIN(TestCalendarMoments)
#include "tst_calendar_moments.moc"
