// tessory-calc's calendar operations through the real binary: one JSON line in, one out, in
// order, with {"error": …} for bad lines and the program going on.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// The tests hand their request lines to run(), which starts a new process per call, and then read
// the answers by position. They compare the number of answers before indexing, because run()
// reports a failure as an empty list: a program that did not start or ran out of time shows up as
// a wrong count.
class TestCalendarCalc : public QObject {
    Q_OBJECT

private slots:
    void answersLineByLine();
    void badInput_data();
    void badInput();
    void errorEchoesTextExactly();
    void overLongLine_data();
    void overLongLine();

private:
    static QList<QJsonObject> run(const QByteArrayList &lines, bool finalNewline = true);
};

// Returns one object per non-empty output line, in output order. A failed start, a timeout and a
// nonzero exit code all give an empty list, so callers cannot tell these apart.
QList<QJsonObject> TestCalendarCalc::run(const QByteArrayList &lines, bool finalNewline)
{
    QProcess process;
    process.start(QStringLiteral(TESSORY_CALC_PATH), {});
    if (!process.waitForStarted())
        return {};
    // The newline after the last request is optional so that a test can end the input in the
    // middle of a line.
    process.write(lines.join('\n') + (finalNewline ? "\n" : ""));
    // Closing the channel gives the program its end of input once the written data has gone out.
    // Without it, a program that reads until the input ends would keep waiting and the wait below
    // would time out.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QList<QJsonObject> out;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // Splitting at line ends leaves an empty piece after the final newline; counting it would
        // make the list one longer than the number of answers.
        if (line.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        // A line that is not a JSON object keeps its place in the list and carries its raw text,
        // so the count stays right and a failed comparison can be traced.
        out << (doc.isObject() ? doc.object() : QJsonObject{{QStringLiteral("notJson"), QString::fromUtf8(line)}});
    }
    return out;
}

void TestCalendarCalc::answersLineByLine()
{
    const QList<QJsonObject> out = run({
        R"({"op":"pillars","moment":"2024-01-16 10:00:00"})",
        R"({"op":"terms","year":2024})",
        R"({"op":"lunarMonths","year":2033})",
        R"({"op":"gregorianOfLunar","year":2023,"month":2,"leap":true,"day":1})",
        R"({"op":"luck","moment":"2024-03-04 12:00:00","gender":0})",
    });
    // QCOMPARE returns from the function when it fails, so out[0] to out[4] exist from here on.
    QCOMPARE(out.size(), 5);

    const QJsonObject p = out[0];
    // 16 January lies before 立春 of 2024 (4 February), so both ways of choosing the year pillar
    // still give 癸卯, the pillar of 2023.
    QCOMPARE(p[QStringLiteral("yearPillar")].toString(), QStringLiteral("癸卯"));
    QCOMPARE(p[QStringLiteral("yearPillarByLichunDay")].toString(), QStringLiteral("癸卯"));
    QCOMPARE(p[QStringLiteral("monthPillar")].toString(), QStringLiteral("乙丑"));
    QCOMPARE(p[QStringLiteral("dayPillar")].toString(), QStringLiteral("己卯"));
    QCOMPARE(p[QStringLiteral("hourPillar")].toString(), QStringLiteral("己巳"));
    const QJsonObject lunar = p[QStringLiteral("lunar")].toObject();
    QCOMPARE(lunar[QStringLiteral("year")].toInt(), 2023);
    QCOMPARE(lunar[QStringLiteral("month")].toInt(), 12);
    QCOMPARE(lunar[QStringLiteral("leap")].toBool(), false);
    QCOMPARE(lunar[QStringLiteral("day")].toInt(), 6);
    QCOMPARE(lunar[QStringLiteral("yearWords")].toString(), QStringLiteral("二〇二三"));
    QCOMPARE(lunar[QStringLiteral("monthWords")].toString(), QStringLiteral("腊"));
    QCOMPARE(lunar[QStringLiteral("dayWords")].toString(), QStringLiteral("初六"));
    QCOMPARE(p[QStringLiteral("yearAnimal")].toString(), QStringLiteral("兔"));
    const QJsonObject previous = p[QStringLiteral("previousSolarTerm")].toObject();
    QCOMPARE(previous[QStringLiteral("name")].toString(), QStringLiteral("小寒"));
    // The comparison stops at the hour, which leaves minute and second free to move with the
    // astronomy.
    QVERIFY(previous[QStringLiteral("moment")].toString().startsWith(QStringLiteral("2024-01-06 04:")));
    QCOMPARE(p[QStringLiteral("weekday")].toString(), QStringLiteral("二"));
    // 己卯 is in the run of ten pairs that starts at 甲戌, which leaves out 申酉; the hour's 己巳 is in
    // the run from 甲子, which leaves out 戌亥.
    QCOMPARE(p[QStringLiteral("dayVoid")].toString(), QStringLiteral("申酉"));
    QCOMPARE(p[QStringLiteral("hourVoid")].toString(), QStringLiteral("戌亥"));
    // Derived from the month pillar 乙丑: the stem moves one step to 丙 and the branch three steps to
    // 辰.
    QCOMPARE(p[QStringLiteral("conceptionPillar")].toString(), QStringLiteral("丙辰"));
    const QJsonArray nayin = p[QStringLiteral("nayin")].toArray();
    QCOMPARE(nayin.size(), 4);
    // Index 0 belongs to the year pillar 癸卯 and index 2 to the day pillar 己卯.
    QCOMPARE(nayin[0].toString(), QStringLiteral("金箔金"));
    QCOMPARE(nayin[2].toString(), QStringLiteral("城头土"));

    const QJsonArray terms = out[1][QStringLiteral("terms")].toArray();
    QCOMPARE(terms.size(), 24);
    // The terms follow the civil year, from 小寒 in January to 冬至 in December, which puts 立春 at
    // index 2.
    QCOMPARE(terms.first()[QStringLiteral("name")].toString(), QStringLiteral("小寒"));
    QCOMPARE(terms.last()[QStringLiteral("name")].toString(), QStringLiteral("冬至"));
    QVERIFY(terms[2][QStringLiteral("moment")].toString().startsWith(QStringLiteral("2024-02-04 16:")));

    const QJsonArray months = out[2][QStringLiteral("months")].toArray();
    QCOMPARE(months.size(), 13);
    // Months 1 to 11 take indices 0 to 10, so the leap 11th month is at index 11 and the 12th
    // month at index 12.
    const QJsonObject leap = months[11].toObject();
    QCOMPARE(leap[QStringLiteral("month")].toInt(), 11);
    QCOMPARE(leap[QStringLiteral("leap")].toBool(), true);
    QCOMPARE(leap[QStringLiteral("firstDay")].toString(), QStringLiteral("2033-12-22"));
    QVERIFY(leap[QStringLiteral("days")].toInt() == 29 || leap[QStringLiteral("days")].toInt() == 30);

    QCOMPARE(out[3][QStringLiteral("date")].toString(), QStringLiteral("2023-03-22"));

    const QJsonObject luck = out[4];
    QCOMPARE(luck[QStringLiteral("forward")].toBool(), false);
    // Born in 2024 with the luck starting in 2033, the period before the luck covers 2024 to 2032.
    // Hence the nine years in periods[0], its empty pair, and the age of 10 at the start of
    // periods[1], the birth year counting as 1.
    QCOMPARE(luck[QStringLiteral("startYear")].toInt(), 2033);
    const QJsonArray periods = luck[QStringLiteral("periods")].toArray();
    QCOMPARE(periods.size(), 11);
    QCOMPARE(periods[0][QStringLiteral("pair")].toString(), QString());
    QCOMPARE(periods[0][QStringLiteral("years")].toArray().size(), 9);
    QCOMPARE(periods[1][QStringLiteral("pair")].toString(), QStringLiteral("乙丑"));
    QCOMPARE(periods[1][QStringLiteral("startAge")].toInt(), 10);
    const QJsonObject firstYear = periods[0][QStringLiteral("years")].toArray()[0].toObject();
    QCOMPARE(firstYear[QStringLiteral("year")].toInt(), 2024);
    QCOMPARE(firstYear[QStringLiteral("annualPair")].toString(), QStringLiteral("甲辰"));
    // One step back from the birth hour's pair 丙午, because this cycle runs backward.
    QCOMPARE(firstYear[QStringLiteral("minorPair")].toString(), QStringLiteral("乙巳"));
}

void TestCalendarCalc::badInput_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("malformed JSON") << QByteArray(R"({"op":"pillars","moment":)");
    QTest::newRow("not an object") << QByteArray("[1,2,3]");
    // An empty request line still has to get its own answer; skipping it would leave badInput()
    // with two answers instead of three.
    QTest::newRow("empty line") << QByteArray("");
    QTest::newRow("no op") << QByteArray(R"({"moment":"2024-01-16 10:00:00"})");
    QTest::newRow("unknown op") << QByteArray(R"({"op":"horoscope"})");
    QTest::newRow("2023-02-30") << QByteArray(R"({"op":"pillars","moment":"2023-02-30 10:00:00"})");
    QTest::newRow("25:00") << QByteArray(R"({"op":"pillars","moment":"2023-02-03 25:00:00"})");
    QTest::newRow("year 0") << QByteArray(R"({"op":"pillars","moment":"0000-06-01 10:00:00"})");
    QTest::newRow("year 2201") << QByteArray(R"({"op":"luck","moment":"2201-01-01 10:00:00","gender":1})");
    // 5 to 14 October 1582 do not exist: the calendar goes from the 4th straight to the 15th.
    QTest::newRow("1582-10-10") << QByteArray(R"({"op":"pillars","moment":"1582-10-10 10:00:00"})");
    QTest::newRow("moment not a string") << QByteArray(R"({"op":"pillars","moment":20240116})");
    QTest::newRow("terms year 0") << QByteArray(R"({"op":"terms","year":0})");
    QTest::newRow("terms year 2201") << QByteArray(R"({"op":"terms","year":2201})");
    // A year given as text must be refused, not converted to a number.
    QTest::newRow("lunarMonths year text") << QByteArray(R"({"op":"lunarMonths","year":"2024"})");
    // 2024's 正月 has 29 days (正月初一 2024-02-10, 二月初一 2024-03-10).
    QTest::newRow("day 30 of a 29-day month") << QByteArray(R"({"op":"gregorianOfLunar","year":2024,"month":1,"leap":false,"day":30})");
    QTest::newRow("leap month the year lacks") << QByteArray(R"({"op":"gregorianOfLunar","year":2024,"month":6,"leap":true,"day":1})");
    QTest::newRow("luck without gender") << QByteArray(R"({"op":"luck","moment":"2024-01-16 10:00:00"})");
}

void TestCalendarCalc::badInput()
{
    QFETCH(QByteArray, line);
    // The bad line sits between two good ones: both still get their answers, in order.
    const QList<QJsonObject> out = run({R"({"op":"gregorianOfLunar","year":2024,"month":1,"day":1})", line,
                                        R"({"op":"gregorianOfLunar","year":2024,"month":1,"day":29})"});
    QCOMPARE(out.size(), 3);
    // The request has no leap field and gets the ordinary first month, so leaving it out means
    // false.
    QCOMPARE(out[0][QStringLiteral("date")].toString(), QStringLiteral("2024-02-10"));
    QVERIFY2(out[1].contains(QStringLiteral("error")), qPrintable(QJsonDocument(out[1]).toJson()));
    QVERIFY(!out[1][QStringLiteral("error")].toString().isEmpty());
    // The error must stand alone, with no partial result beside it.
    QCOMPARE(out[1].size(), 1);
    // Day 29 is 28 days after 2024-02-10, which is 2024-03-09 as February has 29 days that year.
    QCOMPARE(out[2][QStringLiteral("date")].toString(), QStringLiteral("2024-03-09"));
}

// The unknown op's name comes back inside the error: quotes, backslashes, control characters,
// CJK and characters beyond the BMP must survive the tool's own JSON writer unchanged.
void TestCalendarCalc::errorEchoesTextExactly()
{
    const QString name = QStringLiteral("a\"b\\c\u0001\td\u00e9农历\U0001F600");
    // Compact output keeps the request on one line; the indented form contains line breaks and
    // would arrive as several requests.
    const QByteArray line = QJsonDocument(QJsonObject{{QStringLiteral("op"), name}}).toJson(QJsonDocument::Compact);
    const QList<QJsonObject> out = run({line});
    QCOMPARE(out.size(), 1);
    const QString error = out[0][QStringLiteral("error")].toString();
    // Looks for the name inside the message, so the wording around it may change.
    QVERIFY2(error.contains(name), qPrintable(error));
}

// A request line may hold up to 1 MiB; a longer one is answered with an error, without
// being read whole, and the lines after it are answered as usual. The over-long requests
// are well-formed: read whole, they would get a real answer.
void TestCalendarCalc::overLongLine_data()
{
    constexpr qsizetype kLimit = 1 << 20;
    // {"op":"terms","year":2024,"pad":"xxx…"} of exactly `bytes` bytes.
    const auto request = [](qsizetype bytes, const QByteArray &end = "") {
        // The head is 33 bytes and the plain tail 2, so a request of 1048576 bytes gets 1048541
        // bytes of padding. The line ending passed in end is part of the requested size.
        const QByteArray head = R"({"op":"terms","year":2024,"pad":")";
        const QByteArray tail = "\"}" + end;
        return head + QByteArray(bytes - head.size() - tail.size(), 'x') + tail;
    };
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("answered");
    QTest::newRow("exactly 1 MiB") << request(kLimit) << true;
    // The CR is the extra byte here: the JSON itself is exactly at the limit, so a CR before the
    // line feed must not count towards it.
    QTest::newRow("exactly 1 MiB before CR LF") << request(kLimit + 1, "\r") << true;
    QTest::newRow("1 MiB and one byte") << request(kLimit + 1) << false;
    // One byte is the CR and the JSON is one byte over the limit, so allowing for the CR must not
    // let this line through.
    QTest::newRow("1 MiB and one byte before CR LF") << request(kLimit + 2, "\r") << false;
    QTest::newRow("24 MiB") << request(24 * kLimit) << false;
}

void TestCalendarCalc::overLongLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, answered);
    const QByteArray good = R"({"op":"gregorianOfLunar","year":2024,"month":1,"day":29})";
    // A failing QCOMPARE or QVERIFY2 in here returns from the lambda alone, so the test function
    // has to ask QTest::currentTestFailed() itself before it goes on.
    const auto check = [&](const QJsonObject &answer) {
        if (answered) {
            QCOMPARE(answer[QStringLiteral("terms")].toArray().size(), 24);
        } else {
            const QString error = answer[QStringLiteral("error")].toString();
            // Matching this text keeps some other error, such as one about malformed JSON, from
            // passing as the length check.
            QVERIFY2(error.contains(QStringLiteral("请求行过长")), qPrintable(QJsonDocument(answer).toJson()));
            QCOMPARE(answer.size(), 1);
        }
    };
    const QList<QJsonObject> out = run({good, line, good});
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0][QStringLiteral("date")].toString(), QStringLiteral("2024-03-09"));
    check(out[1]);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(out[2][QStringLiteral("date")].toString(), QStringLiteral("2024-03-09"));
    // The last line, cut off by the end of the input rather than a line end.
    const QList<QJsonObject> last = run({good, line}, false);
    QCOMPARE(last.size(), 2);
    check(last[1]);
}

// Runs the class under a QCoreApplication, without a GUI. The .moc file is included below because
// a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestCalendarCalc)
#include "tst_calendar_calc.moc"
