// The 81 stem-pair readings and the lines a palace shows.
#include "qimen_meaning.h"

#include <QtTest>

using qimen_meaning::meaningLines;
using qimen_meaning::meaningMap;

// The table tests pin the readings themselves; linesOfACell pins how meaningLines splits a cell's
// text into stems and lays the readings out. A key is the heaven stem followed by the earth stem.
// Qt Test runs each slot once per row of the _data slot that shares its name.
class QimenMeaningTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPairHasOneReading();
    void quotedReadingsVerbatim_data();
    void quotedReadingsVerbatim();
    void patternNamesSitOnTheirKeys_data();
    void patternNamesSitOnTheirKeys();
    void linesOfACell_data();
    void linesOfACell();
};

void QimenMeaningTest::everyPairHasOneReading()
{
    // 甲 is left out, so nine stems on each side give 9 × 9 = 81 ordered pairs. With the size check
    // below, finding every pair also proves that the table has no other key.
    const QString stems = QStringLiteral("乙丙丁戊己庚辛壬癸");
    QCOMPARE(meaningMap().size(), 81);
    QSet<QString> distinct;
    for (QChar h : stems) {
        for (QChar e : stems) {
            const QString key = QString(h) + e;
            QVERIFY2(meaningMap().contains(key), qPrintable(key));
            const QString text = meaningMap().value(key);
            QVERIFY2(text.endsWith(u'。'), qPrintable(key));
            // The text is already known to end in 。, so the count is at least 1; a third full stop
            // fails.
            const qsizetype sentences = text.count(u'。');
            QVERIFY2(sentences == 1 || sentences == 2, qPrintable(key));
            QVERIFY2(text.size() >= 12, qPrintable(key));
            distinct.insert(text);
        }
    }
    // A row pasted twice or shifted by one shows up as a repeated text.
    QCOMPARE(distinct.size(), 81);
    QVERIFY(!meaningMap().contains(QStringLiteral("甲子")));
    QVERIFY(!meaningMap().contains(QStringLiteral("戊甲")));
}

void QimenMeaningTest::quotedReadingsVerbatim_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("乙乙") << "乙乙" << "日奇伏吟，不宜见上层领导贵人，不宜求名求利，宜安分守已。";
    // The two spaces after 门凶、 belong to the expected text, and the comparison is exact, so
    // dropping them on one side only breaks this row.
    QTest::newRow("乙戊") << "乙戊"
                          << "阴害阳门，利于阴人、阴事，不利阳人、阳事，门吉尚可谋为，门凶、"
                             "\u0020\u0020门迫则破财伤人。";
    QTest::newRow("丙戊") << "丙戊" << "飞鸟跌穴，百事吉，事业可为，可谋大事。";
    // Same stems as the row above in the other order, with a different reading: swapping heaven
    // and earth in a lookup shows up here.
    QTest::newRow("戊丙") << "戊丙" << "青龙返首，为事所谋，大吉大利，若逢迫墓击刑，吉事也凶。";
    // The reading speaks of 甲甲 although the key is 戊戊, as 甲 has no key of its own.
    QTest::newRow("戊戊") << "戊戊" << "甲甲比肩，各谓伏吟，凡事不利，道路闭塞，以守为好。";
    QTest::newRow("戊庚") << "戊庚"
                          << "值符飞宫，吉事不吉，凶事更凶，求财没利益，测病也主凶，同时甲庚相冲，也主换地方。";
    QTest::newRow("庚庚") << "庚庚" << "太白同宫，又名战格，官灾横祸，兄弟或同辈朋友相冲撞，不利为事。";
    QTest::newRow("癸癸") << "癸癸" << "天网四张，主行人失伴，病讼皆伤。";
}

void QimenMeaningTest::quotedReadingsVerbatim()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(meaningMap().value(key), text);
}

void QimenMeaningTest::patternNamesSitOnTheirKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("乙己") << "乙己" << "日奇入墓";
    QTest::newRow("乙辛") << "乙辛" << "青龙逃走";
    QTest::newRow("丁乙") << "丁乙" << "人遁吉格";
    QTest::newRow("丁辛") << "丁辛" << "朱雀入狱";
    QTest::newRow("己戊") << "己戊" << "犬遇青龙";
    QTest::newRow("庚癸") << "庚癸" << "大格";
    QTest::newRow("辛乙") << "辛乙" << "白虎猖狂";
    QTest::newRow("壬戊") << "壬戊" << "小蛇化龙";
    QTest::newRow("癸戊") << "癸戊" << "天乙会合";
    QTest::newRow("癸壬") << "癸壬" << "复见腾蛇";
}

void QimenMeaningTest::patternNamesSitOnTheirKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    // The comma makes the name the whole first clause, so a longer name that merely begins the
    // same way fails.
    QVERIFY2(meaningMap().value(key).startsWith(name + u'，'), qPrintable(meaningMap().value(key)));
}

void QimenMeaningTest::linesOfACell_data()
{
    const QString r = QStringLiteral("：");
    // Takes the reading from the table itself, so rows built with it check splitting, order and
    // layout but not wording.
    auto line = [&](const char *h, const char *e) {
        const QString key = QString::fromUtf8(h) + QString::fromUtf8(e);
        return QString::fromUtf8(h) + u'+' + QString::fromUtf8(e) + r + meaningMap().value(key) + u'\n';
    };
    QTest::addColumn<QString>("heaven");
    QTest::addColumn<QString>("earth");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one line") << "丙" << "戊"
                              << QStringLiteral("丙+戊：飞鸟跌穴，百事吉，事业可为，可谋大事。\n");
    QTest::newRow("palace 2 earth: two lines") << "丁" << "己壬" << line("丁", "己") + line("丁", "壬");
    QTest::newRow("two heaven stems: two lines") << "丙壬" << "戊" << line("丙", "戊") + line("壬", "戊");
    // Heaven stems form the outer loop: both earth stems are read under 己 before 壬 begins.
    QTest::newRow("four lines") << "己壬" << "丙癸"
                                << line("己", "丙") + line("己", "癸") + line("壬", "丙") + line("壬", "癸");
    // An empty side yields no lines at all, whereas an unlisted pair, as in the next row, still
    // yields one, reading 未知.
    QTest::newRow("centre: no heaven stem") << "" << "壬" << "";
    QTest::newRow("a key outside the table") << "戊" << "甲" << QStringLiteral("戊+甲：未知\n");
}

void QimenMeaningTest::linesOfACell()
{
    QFETCH(QString, heaven);
    QFETCH(QString, earth);
    QFETCH(QString, expected);
    QCOMPARE(meaningLines(heaven, earth), expected);
}

QTEST_APPLESS_MAIN(QimenMeaningTest)
#include "tst_qimen_meaning.moc"
