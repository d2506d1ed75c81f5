// Reference vectors from an independent calendar library, read at test time, compared with
// the tolerances of testdata/calendar/README.md.

#include "calendar/calendar.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace calendar;

namespace {

QString dataPath(const char *name)
{
    return QStringLiteral(TESSORY_TESTDATA_DIR "/calendar/") + QLatin1String(name);
}

// Rows of a TSV file as maps from header name to field.
QList<QHash<QString, QString>> readTsv(const char *name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The first line names the columns, so the tests look fields up by name and do not depend on
    // column order.
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
    QList<QHash<QString, QString>> rows;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        // Rows with a different number of fields are dropped without a message. As trimmed() also
        // strips trailing tabs, a row whose last field is empty is dropped too. The minimum row
        // counts in the tests catch a file that loses many rows.
        if (fields.size() != header.size())
            continue;
        QHash<QString, QString> row;
        for (int i = 0; i < header.size(); ++i)
            row.insert(header[i], fields[i]);
        rows << row;
    }
    return rows;
}

// Seconds on one continuous scale, so differences hold across midnight and year ends.
qint64 secondsOf(const Moment &m)
{
    return qint64(julianDayNumber(m.year, m.month, m.day)) * 86400 + m.hour * 3600 + m.minute * 60
        + m.second;
}

} // namespace

class TestCalendarReference : public QObject {
    Q_OBJECT

private slots:
    void solarTerms();
    void lunarMonths();
    void pillars_data();
    void pillars();
};

// Applies two limits: no term may be more than 60 s off, and the median up to 2025 may not exceed
// 5 s. The second one catches a small shift common to many terms, which the first would let pass.
void TestCalendarReference::solarTerms()
{
    constexpr qint64 kToleranceSeconds = 60; // every row, 1900–2100
    const auto rows = readTsv("terms-sample.tsv");
    QVERIFY2(rows.size() > 400, "terms-sample.tsv missing or short");
    std::vector<qint64> modern; // |deviation| for 1900–2025, where the reference is near truth
    qint64 worst = 0;
    QString worstRow;
    int cachedYear = -1;
    std::vector<SolarTerm> terms;
    for (const auto &row : rows) {
        const int year = row[QStringLiteral("year")].toInt();
        // Computes the terms again when the year changes; rows grouped by year keep that to once
        // per year.
        if (year != cachedYear) {
            terms = solarTermsOfYear(year);
            cachedYear = year;
            QCOMPARE(int(terms.size()), 24);
        }
        const auto it = std::find_if(terms.begin(), terms.end(), [&](const SolarTerm &t) {
            return t.name() == row[QStringLiteral("term")];
        });
        QVERIFY2(it != terms.end(), qPrintable(row[QStringLiteral("term")]));
        const auto expected = parseMoment(row[QStringLiteral("moment")]);
        QVERIFY(expected);
        const qint64 deviation = std::abs(secondsOf(it->moment()) - secondsOf(*expected));
        if (year <= 2025)
            modern.push_back(deviation);
        // Keeps the description of the worst row for the report and for the failure message.
        if (deviation > worst) {
            worst = deviation;
            worstRow = QStringLiteral("%1 %2 expected %3 got %4")
                           .arg(year)
                           .arg(row[QStringLiteral("term")], row[QStringLiteral("moment")],
                                it->moment().toString());
        }
    }
    // Sorting puts the median in the middle and the largest deviation at the back. With an even
    // number of rows, the upper of the two middle values is taken. The sample must contain rows up
    // to 2025, as an empty vector has neither.
    std::sort(modern.begin(), modern.end());
    // Printed before the two checks, so the figures are there when a check fails as well.
    qInfo("solar terms 1900-2025: %zu rows, median |dev| %lld s, max %lld s; 1900-2100 max %lld s (%s)",
          modern.size(), static_cast<long long>(modern[modern.size() / 2]),
          static_cast<long long>(modern.back()), static_cast<long long>(worst), qPrintable(worstRow));
    QVERIFY2(worst <= kToleranceSeconds, qPrintable(worstRow));
    QVERIFY2(modern[modern.size() / 2] <= 5, "median deviation 1900-2025 above 5 s");
}

void TestCalendarReference::lunarMonths()
{
    const auto rows = readTsv("lunar-months-sample.tsv");
    QVERIFY2(rows.size() > 400, "lunar-months-sample.tsv missing or short");
    // Groups the rows by lunar year and keeps their order from the file, which must be the
    // calendar's order because the months are compared index by index.
    QMap<int, QList<QHash<QString, QString>>> byYear;
    for (const auto &row : rows)
        byYear[row[QStringLiteral("lunarYear")].toInt()] << row;
    for (auto it = byYear.cbegin(); it != byYear.cend(); ++it) {
        const std::vector<LunarMonth> months = lunarMonthsOf(it.key());
        // Equal sizes are needed before the loop uses one index for both lists.
        QCOMPARE(qsizetype(months.size()), it.value().size());
        for (size_t i = 0; i < months.size(); ++i) {
            const auto &row = it.value()[qsizetype(i)];
            const QString label = QStringLiteral("lunar year %1 month %2").arg(it.key()).arg(i);
            QVERIFY2(months[i].month == row[QStringLiteral("month")].toInt(), qPrintable(label));
            QVERIFY2(months[i].leap == (row[QStringLiteral("leap")] == u"1"), qPrintable(label));
            QCOMPARE(months[i].firstDay.toString(), row[QStringLiteral("firstDay")]);
            QVERIFY2(months[i].days == row[QStringLiteral("days")].toInt(), qPrintable(label));
        }
    }
}

void TestCalendarReference::pillars_data()
{
    // The whole row travels in one column, and pillars() picks its fields by header name.
    QTest::addColumn<QVariantHash>("row");
    const auto rows = readTsv("pillars-sample.tsv");
    QVERIFY2(rows.size() > 1000, "pillars-sample.tsv missing or short");
    for (const auto &row : rows) {
        QVariantHash v;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            v.insert(it.key(), it.value());
        // The gender is part of the name, so the same moment can appear once for each gender and
        // still be told apart.
        QTest::newRow(qPrintable(row[QStringLiteral("moment")] + u' ' + row[QStringLiteral("gender")]))
            << v;
    }
}

// Compares first what does not depend on the exact second of a jie, such as day pillar, hour
// pillar and weekday. Year and month pillars follow where the jie is settled, and the lunar date
// and luck start for 1900 to 2100.
void TestCalendarReference::pillars()
{
    QFETCH(QVariantHash, row);
    const auto field = [&row](const char *name) { return row.value(QLatin1String(name)).toString(); };
    const auto m = parseMoment(field("moment"));
    QVERIFY(m);
    // Text that is not a number becomes 0, which counts as right at a jie, so the comparisons that
    // depend on it are left out.
    const qint64 nearestJie = field("secondsToNearestJie").toLongLong();
    const bool modern = m->year >= 1900 && m->year <= 2100;
    // Within a minute of a jie the two theories may put the moment on either side (1900–2100);
    // outside 1900–2100 ΔT is uncertain by hours, so only moments 6 h from a jie count.
    const bool jieSettled = modern ? nearestJie >= 60 : nearestJie > 6 * 3600;
    // Two hours from a jie in 1700 skips the row. At 45 s from one in 1950 the row still runs, but
    // without the year and month pillars.
    if (!modern && !jieSettled)
        QSKIP("within 6 h of a jie outside 1900-2100");

    const FourPillars fp = fourPillars(*m);
    const int gender = field("gender").toInt();
    const LuckCycle luck = luckCycle(fp, gender);
    QCOMPARE(fp.day.text(), field("dayPillar"));
    QCOMPARE(fp.hour.text(), field("hourPillar"));
    QCOMPARE(yearPillarByLichunDay(*m).text(), field("yearPillarByLichunDay"));
    QCOMPARE(weekdayInChinese(*m), field("weekday"));
    QCOMPARE(luck.forward, field("luckForward") == u"1");
    // The year pillar turns at 立春 and the month pillar at each jie, so a small difference in the
    // term's moment can change them.
    if (jieSettled) {
        QCOMPARE(fp.year.text(), field("yearPillar"));
        QCOMPARE(fp.month.text(), field("monthPillar"));
    }
    const LunarDate lunar = lunarDateOf(*m);
    if (!modern) {
        // The reference follows historical calendars there (other leap months, mean new
        // moons), so the lunar year itself may differ near a new year; wherever both
        // calendars put the moment in the same lunar year, the animal must agree.
        if (lunar.year == field("lunarYear").toInt())
            QCOMPARE(yearAnimal(*m), field("animal"));
        return;
    }
    QCOMPARE(lunar.year, field("lunarYear").toInt());
    QCOMPARE(lunar.month, field("lunarMonth").toInt());
    QCOMPARE(lunar.leap, field("leap") == u"1");
    QCOMPARE(lunar.day, field("lunarDay").toInt());
    QCOMPARE(lunar.yearWords(), field("yearWords"));
    QCOMPARE(lunar.monthWords(), field("monthWords"));
    QCOMPARE(lunar.dayWords(), field("dayWords"));
    QCOMPARE(yearAnimal(*m), field("animal"));
    if (jieSettled) {
        // The name must match exactly, while the moment may be off by 60 s, the tolerance that
        // solarTerms() uses.
        const SolarTerm previous = previousSolarTerm(*m);
        QCOMPARE(previous.name(), field("prevTerm"));
        const auto expected = parseMoment(field("prevTermMoment"));
        QVERIFY(expected);
        QVERIFY2(std::abs(secondsOf(previous.moment()) - secondsOf(*expected)) <= 60,
                 qPrintable(previous.moment().toString()));
        // The start of the luck is worked out from the distance between birth and a neighbouring
        // jie, so it too needs a settled jie.
        QCOMPARE(luck.startYear, field("luckStartYear").toInt());
    }
}

QTEST_GUILESS_MAIN(TestCalendarReference)
#include "tst_calendar_reference.moc"
