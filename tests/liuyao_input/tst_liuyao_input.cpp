// The casting input's rules (hand-typed month and day, digits, taps) and the coin tosser.
#include "liuyao_input.h"
#include "providers/coin_tosser.h"
#include "model/wall_clock.h"
#include "providers/liuyao_charts.h"

#include <QSignalSpy>
#include <QtTest>

using Y = YaoType;
using namespace liuyao_input;

// Checks how typed or tossed input becomes the six lines of a chart and its date text. Free
// functions check and complete a typed month and day and translate between digits, coin faces and
// line types, CoinTosser delivers faces through its tossed signal, and LiuyaoCharts words a moment
// or a pair. Line lists run from top to bottom, so index 5 is the bottom line, whereas digit
// strings start at the bottom. The tosser tests set a seed before the first press so that their
// results repeat.
class LiuyaoInputTest : public QObject {
    Q_OBJECT

private slots:
    void monthAndDayMessages_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("monthMessage");
        QTest::addColumn<QString>("dayMessage");
        QTest::newRow("both empty") << "" << "" << "地支月份不能为空" << "干支日期不能为空";
        QTest::newRow("pair month, good day") << "丙寅" << "甲子" << "" << "";
        QTest::newRow("branch month") << "寅" << "癸亥" << "" << "";
        // A bare branch or a full pair passes, but a trailing 月 is not stripped: 寅 is accepted and
        // 寅月 refused.
        QTest::newRow("month ends in 月") << "寅月" << "甲子" << "地支月份不正确" << "";
        // The sixty-day cycle joins odd stems to odd branches and even to even. 甲 is stem 1 and 丑
        // branch 2, so the pair never occurs although both characters are valid.
        QTest::newRow("impossible pair") << "子" << "甲丑" << "" << "干支日期不正确";
        QTest::newRow("day with suffix") << "子" << "甲子日" << "" << "干支日期不正确";
        QTest::newRow("stem month") << "甲" << "甲" << "地支月份不正确" << "干支日期不正确";
    }
    void monthAndDayMessages()
    {
        QFETCH(QString, month);
        QFETCH(QString, day);
        // QTEST compares with the named column of the current row, so the expected messages need
        // no QFETCH. An empty message means the input is accepted.
        QTEST(validateMonth(month), "monthMessage");
        QTEST(validateDay(day), "dayMessage");
    }

    void suggestions()
    {
        // Empty input offers nothing rather than the whole list.
        QCOMPARE(monthSuggestions(QString()), QStringList());
        QCOMPARE(daySuggestions(QString()), QStringList());
        QCOMPARE(monthSuggestions(QStringLiteral("寅")), QStringList{QStringLiteral("寅")});
        // Sixty pairs share ten stems, so each stem begins 6 of them; with twelve branches, each
        // branch ends 5, as the next check lists in cycle order.
        QCOMPARE(daySuggestions(QStringLiteral("甲")).size(), 6);
        QCOMPARE(daySuggestions(QStringLiteral("子")),
                 (QStringList{"甲子", "丙子", "戊子", "庚子", "壬子"}));
        QCOMPARE(daySuggestions(QStringLiteral("甲子")), QStringList{QStringLiteral("甲子")});
        QCOMPARE(daySuggestions(QStringLiteral("x")), QStringList());
    }

    void digits()
    {
        const QList<Y> fresh(6, Y::shaoyin);
        // One digit sets only the bottom line.
        QCOMPARE(applyDigits(QList<Y>(6, Y::shaoyang), QStringLiteral("3")),
                 (QList<Y>{Y::shaoyang, Y::shaoyang, Y::shaoyang, Y::shaoyang, Y::shaoyang, Y::laoyang}));
        // 012321 sets bottom to top 老阴 少阳 少阴 老阳 少阴 少阳.
        QCOMPARE(applyDigits(fresh, QStringLiteral("012321")),
                 (QList<Y>{Y::shaoyang, Y::shaoyin, Y::laoyang, Y::shaoyin, Y::shaoyang, Y::laoyin}));
        // No digits means no change, not a reset.
        QCOMPARE(applyDigits(fresh, QString()), fresh);
        QCOMPARE(digitsOf(fresh), QStringLiteral("222222"));
        QCOMPARE(digitsOf(applyDigits(fresh, QStringLiteral("012321"))), QStringLiteral("012321"));
        // A tap on the bottom line of a fresh chart, then the digits it writes.
        QList<Y> tapped = fresh;
        // The tap turns 少阴 (digit 2) into 少阳 (digit 1). Index 5 is the bottom line, so the change
        // shows up in the first digit.
        tapped[5] = nextYaoType(tapped[5]);
        QCOMPARE(digitsOf(tapped), QStringLiteral("122222"));
    }

    // The number of true faces equals the line's digit: 0 is 老阴, 1 少阳, 2 少阴 and 3 老阳.
    void facesToLines()
    {
        QCOMPARE(lineOfFaces({false, false, false}), Y::laoyin);
        QCOMPARE(lineOfFaces({true, false, false}), Y::shaoyang);
        QCOMPARE(lineOfFaces({false, true, true}), Y::shaoyin);
        QCOMPARE(lineOfFaces({true, true, true}), Y::laoyang);
    }

    void cardDayText()
    {
        LiuyaoCharts charts;
        QCOMPARE(charts.dayText(QVariant::fromValue(WallClock(2024, 2, 10, 9, 0)), QVariant()),
                 QStringLiteral("丙寅月甲辰日"));
        // The moment wins over the pair; its stored text is read the same way.
        QCOMPARE(charts.dayText(QStringLiteral("2024-02-10 09:00:00"), QStringLiteral("丙寅-甲子")),
                 QStringLiteral("丙寅月甲辰日"));
        // 23:30 already counts as the next day (23:00 day boundary), whatever the machine's zone.
        QCOMPARE(charts.dayText(QVariant::fromValue(WallClock(2024, 2, 10, 23, 30)), QVariant()),
                 QStringLiteral("丙寅月乙巳日"));
        // Without a moment the stored pair is split at its dash and worded like a computed date.
        QCOMPARE(charts.dayText(QVariant(), QStringLiteral("丙寅-甲子")), QStringLiteral("丙寅月甲子日"));
        QCOMPARE(charts.dayText(QVariant(), QVariant()), QStringLiteral("日期未知"));
        // An empty pair text counts as no pair, just like an invalid QVariant.
        QCOMPARE(charts.dayText(QVariant(), QString()), QStringLiteral("日期未知"));
    }

    void tosserRunsSixTossesThenStartsOver()
    {
        CoinTosser tosser;
        tosser.setSeed(42);
        QSignalSpy tossed(&tosser, &CoinTosser::tossed);
        QSignalSpy reset(&tosser, &CoinTosser::resetRequested);
        QCOMPARE(tosser.state(), CoinTosser::Done);
        QCOMPARE(tosser.label(), QStringLiteral("点击开始第1次摇卦"));

        // Each toss takes two presses, one to start the coins and one to stop them. No event loop
        // runs here, so the second press has to emit tossed before it returns.
        for (int toss = 0; toss < 6; ++toss) {
            tosser.press();
            QCOMPARE(tosser.state(), CoinTosser::Cycling);
            QCOMPARE(tosser.label(), QStringLiteral("停止"));
            tosser.press();
            QCOMPARE(tossed.size(), toss + 1);
            // The first toss fills the bottom line, the sixth the top line.
            QCOMPARE(tossed.last().at(1).toInt(), 5 - toss);
            const QVariantList faces = tossed.last().at(0).toList();
            QCOMPARE(faces.size(), 3);
            QCOMPARE(tosser.faces(), faces);
            if (toss < 5) {
                QCOMPARE(tosser.state(), CoinTosser::Done);
                QCOMPARE(tosser.label(), QStringLiteral("点击开始第%1次摇卦").arg(toss + 2));
            }
        }
        // The sixth stop ends the round without asking for a reset, so the finished lines stay
        // until the next press. That press emits resetRequested and only makes the tosser ready;
        // it does not start the coins.
        QCOMPARE(tosser.state(), CoinTosser::Initial);
        QCOMPARE(tosser.counter(), -1);
        QCOMPARE(tosser.label(), QStringLiteral("重新摇卦"));
        QCOMPARE(reset.size(), 0);

        tosser.press();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(tosser.state(), CoinTosser::Done);
        QCOMPARE(tosser.label(), QStringLiteral("点击开始第1次摇卦"));
    }

    void seededTossesRepeatAndVary()
    {
        // A new tosser for each run leaves the seed as the only input, so equal seeds must give
        // equal lists.
        const auto run = [](qint64 seed) {
            CoinTosser tosser;
            tosser.setSeed(seed);
            QSignalSpy tossed(&tosser, &CoinTosser::tossed);
            tosser.randomAll();
            QStringList faces;
            // Each entry is the line index, a colon and the three faces as 0 or 1, for example
            // "0:101".
            for (const auto &args : tossed)
                faces << QString::number(args.at(1).toInt()) + u':' + args.at(0).toStringList().join(QString());
            return faces;
        };
        const QStringList first = run(7);
        QCOMPARE(first.size(), 6);
        QCOMPARE(run(7), first);
        // Index order 0..5, and over a few seeds every face count shows up.
        QSet<QString> counts;
        for (qint64 seed = 1; seed < 40; ++seed)
            for (const QString &entry : run(seed)) {
                // Drops the index and colon; otherwise the index 1 would be counted as a face.
                const QString faces = entry.mid(2);
                counts.insert(QString::number(faces.count(u'1')));
            }
        QCOMPARE(counts, (QSet<QString>{"0", "1", "2", "3"}));
        QVERIFY(first.at(0).startsWith(QLatin1String("0:")));
        QVERIFY(first.at(5).startsWith(QLatin1String("5:")));
    }

    void randomAllResetsFromAnyState()
    {
        CoinTosser tosser;
        tosser.setSeed(3);
        tosser.press();
        QCOMPARE(tosser.state(), CoinTosser::Cycling);
        const QVariantList shown = tosser.faces();
        // Both spies start after the first press, so they count only what randomAll emits.
        QSignalSpy reset(&tosser, &CoinTosser::resetRequested);
        QSignalSpy tossed(&tosser, &CoinTosser::tossed);
        tosser.randomAll();
        QCOMPARE(tosser.state(), CoinTosser::Done);
        // Unlike six manual tosses, which end in Initial with counter -1, randomAll leaves the
        // tosser ready for a first toss.
        QCOMPARE(tosser.counter(), 0);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(tossed.size(), 6);
        QCOMPARE(tosser.faces(), shown); // the coin pictures stay
    }
};

QTEST_MAIN(LiuyaoInputTest)
#include "tst_liuyao_input.moc"
