// The hexagram data against the eight-palace rules, the repository, codes and the line
// round trip.

#include "gua.h"
#include "gua_repository.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

using Y = YaoType;

// Trigram → its lines from the bottom up, and its image in a full name.
struct Trigram {
    QString name;
    // Runs opposite to Gua's code, which is written top first, so each part of a code is reversed
    // before it is looked up. 兑 is "110": two solid lines below an open one.
    QString bottomUp;
    QString image;
    QString element; // of the palace it heads
};
// The static list is built once and never changed, so the pointers handed out by trigramOf stay
// valid until the program ends.
const QList<Trigram> &trigrams()
{
    static const QList<Trigram> list = {
        {"乾", "111", "天", "金"}, {"兑", "110", "泽", "金"}, {"离", "101", "火", "火"}, {"震", "100", "雷", "木"},
        {"巽", "011", "风", "木"}, {"坎", "010", "水", "水"}, {"艮", "001", "山", "土"}, {"坤", "000", "地", "土"},
    };
    return list;
}

// Returns null when the three characters match no trigram; callers check this before using the
// result.
const Trigram *trigramOf(const QString &bottomUp)
{
    for (const Trigram &t : trigrams())
        if (t.bottomUp == bottomUp)
            return &t;
    return nullptr;
}

// Takes its argument by value, so the caller's string is not turned round.
QString reversed(QString s)
{
    std::reverse(s.begin(), s.end());
    return s;
}

// The eight members of a palace from its head's lines: one line more turned over for each
// of the five generations, then the fourth line turned back (游魂), then the lower trigram
// restored (归魂). World lines 6 1 2 3 4 5 4 3; the response is three lines away.
struct Member {
    // Top line first, like Gua's own code, so that it can be passed to getGuaByCode.
    QString code;
    // The world line, counted from the bottom.
    int shi;
    // Place in the palace: 0 is the head, 1 to 5 the generations, 6 游魂 and 7 归魂.
    int stage;
};
QList<Member> palaceMembers(const Trigram &head)
{
    const auto flip = [](QString &lines, int k) { lines[k] = lines[k] == u'1' ? u'0' : u'1'; };
    QString lines = head.bottomUp + head.bottomUp; // bottom first
    QList<Member> out = {{reversed(lines), 6, 0}};
    // The flips add up, since the same string is changed further each time. For 乾, "111111"
    // becomes "011111" in the first round, which reversed is 111110, 姤, with its world line at 1.
    for (int k = 0; k < 5; ++k) {
        flip(lines, k);
        out.append({reversed(lines), k + 1, k + 1});
    }
    // Index 3 is the fourth line, turned over in the loop and now set back to the head's value.
    // For 乾, "000001" becomes "000101", reversed 101000. This must come before the lower trigram
    // is restored, as 归魂 builds on it.
    flip(lines, 3);
    out.append({reversed(lines), 4, 6});
    // The three lower lines return to the head's. For 乾 this gives "111101", reversed 101111,
    // which is 大有.
    lines.replace(0, 3, head.bottomUp);
    out.append({reversed(lines), 3, 7});
    return out;
}

// Reads n as six digits in base 4, the lowest one first. 6 gives 老阳, 少阳 and four times 少阴. Each n
// from 0 to 4095 yields a different list.
QList<Y> linesOfNumber(int n)
{
    QList<Y> lines;
    for (int i = 0; i < 6; ++i, n /= 4)
        lines.append(static_cast<Y>(n % 4));
    return lines;
}

} // namespace

class TestLiuyaoGua : public QObject
{
    Q_OBJECT

private slots:
    // Checks the data twice: first each stored record for agreement within itself, then each
    // hexagram derived from the palace rules against the record found under its code.
    void resourceHoldsTheEightPalaces()
    {
        QString error;
        const GuaRepository *repo = GuaRepository::getInstance(&error);
        QVERIFY2(repo, qPrintable(error));
        QCOMPARE(repo->all().size(), size_t(64));

        // Sets drop duplicates, so their sizes at the end prove that all codes and names differ.
        QSet<QString> codes, names;
        for (const Gua &g : repo->all()) {
            codes.insert(g.code);
            names.insert(g.name);
            // The code written top first: upper trigram's lines 6..4, then lower 3..1.
            QCOMPARE(g.trigrams.size(), 2);
            const Trigram *upper = trigramOf(reversed(g.code.left(3)));
            const Trigram *lower = trigramOf(reversed(g.code.mid(3)));
            QVERIFY2(upper && lower, qPrintable(g.name));
            QCOMPARE(g.trigrams, upper->name + lower->name);
            QCOMPARE(g.palace.right(1), QStringLiteral("宫"));
            // The palace name is passed with its 宫 ending, which the lookup by name accepts, and
            // this leads to the head hexagram.
            const Gua *head = repo->getGuaByName(g.palace);
            QVERIFY2(head, qPrintable(g.palace));
            QCOMPARE(head->trigrams, head->name + head->name);
            QCOMPARE(g.element, head->element);
            // Full names: a head is "乾为天", any other hexagram its two images and its name.
            const QString expectedFull = &g == head ? g.name + u'为' + upper->image
                                                    : upper->image + lower->image + g.name;
            // The head is recognised by address, which works because both pointers refer to the
            // repository's own records. 姤 is expected as 天 + 风 + 姤.
            QCOMPARE(g.fullName, expectedFull);
        }
        QCOMPARE(codes.size(), 64);
        QCOMPARE(names.size(), 64);

        // These two notes go by name, as they do not follow from the place in the palace; 游魂 and
        // 归魂 do and are taken from the stage.
        const QStringList liuchong = QStringLiteral("乾 坎 艮 震 巽 离 坤 兑 无妄 大壮").split(u' ');
        const QStringList liuhe = QStringLiteral("否 泰 复 豫 节 困 贲 旅").split(u' ');
        for (const Trigram &t : trigrams()) {
            for (const Member &m : palaceMembers(t)) {
                const Gua *g = repo->getGuaByCode(m.code);
                QVERIFY(g);
                // Names the hexagram in each failure message, as the checks below run 64 times in
                // one test.
                const QByteArray label = (g->name + u' ' + m.code).toUtf8();
                QVERIFY2(g->palace == t.name + u'宫', label);
                QVERIFY2(g->element == t.element, label);
                QVERIFY2(g->shi == m.shi, label);
                // The response line lies three lines from the world line, whichever way stays
                // within 1 to 6: 1 gives 4, and 6 gives 3.
                QVERIFY2(g->ying == (m.shi > 3 ? m.shi - 3 : m.shi + 3), label);
                const QString note = liuchong.contains(g->name) ? QStringLiteral("六冲")
                    : liuhe.contains(g->name)                    ? QStringLiteral("六合")
                    : m.stage == 6                               ? QStringLiteral("游魂")
                    : m.stage == 7                               ? QStringLiteral("归魂")
                                                                 : QString();
                QVERIFY2(g->annotation == note, label);
            }
        }
    }

    // Reads the file without Gua::fromJson, so the data is judged independently of the parser that
    // normally loads it.
    void resourceIsStrictJson()
    {
        // Every record spells every key but the optional note, and types are exact.
        QFile file(QString::fromLatin1(kGuaResource));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
        // Text that cannot be parsed gives an empty array, so this count also catches broken JSON.
        QCOMPARE(array.size(), 64);
        for (const QJsonValue &v : array) {
            const QJsonObject o = v.toObject();
            for (const char *key : {"n", "c", "p", "f", "o", "e"})
                QVERIFY(o.value(QLatin1String(key)).isString());
            QVERIFY(o.value("s").isDouble() && o.value("y").isDouble());
        }
    }

    // Starts from one good record and spoils one thing at a time, so each rejection has a single
    // cause.
    void fromJsonFields()
    {
        const QJsonObject full = QJsonDocument::fromJson(
            R"({"n":"姤","c":"111110","p":"乾宫","f":"天风姤","o":"乾巽","e":"金","s":1,"y":4})").object();
        const std::optional<Gua> g = Gua::fromJson(full);
        QVERIFY(g);
        QCOMPARE(g->annotation, QString());
        QCOMPARE(g->title(), QStringLiteral("乾宫:天风姤"));
        QCOMPARE(g->shi, 1);
        QCOMPARE(g->ying, 4);

        QJsonObject noted = full;
        noted.insert("a", "示例");
        QCOMPARE(Gua::fromJson(noted)->title(), QStringLiteral("乾宫:天风姤(示例)"));
        // A null note means the same as no note at all.
        noted.insert("a", QJsonValue::Null);
        QCOMPARE(Gua::fromJson(noted)->annotation, QString());

        // Each of the eight keys is required, and the message has to say which one is missing.
        for (const char *key : {"n", "c", "p", "f", "o", "e", "s", "y"}) {
            QJsonObject missing = full;
            missing.remove(QLatin1String(key));
            QString error;
            QVERIFY2(!Gua::fromJson(missing, &error), key);
            QVERIFY(error.contains(QLatin1String(key)));
        }
        QJsonObject wrongType = full;
        wrongType.insert("s", "1");
        QVERIFY(!Gua::fromJson(wrongType));
        wrongType = full;
        // JSON has only one kind of number, so a fraction has to be refused explicitly where a
        // line number is expected.
        wrongType.insert("s", 1.5);
        QVERIFY(!Gua::fromJson(wrongType));
        wrongType = full;
        wrongType.insert("c", 111110);
        QVERIFY(!Gua::fromJson(wrongType));
        wrongType = full;
        // The note may be left out, but when present it must be text.
        wrongType.insert("a", 3);
        QVERIFY(!Gua::fromJson(wrongType));
    }

    // QTest calls this first and then runs the test of the same name once for each row.
    void damagedTextsFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("[{\"n\":");
        QTest::newRow("an object") << QByteArray(R"({"n":"乾"})");
        QTest::newRow("element not object") << QByteArray("[1]");
        // A single incomplete record makes the whole load fail; it is not skipped.
        QTest::newRow("missing key") << QByteArray(R"([{"n":"乾","c":"111111"}])");
    }
    void damagedTextsFailTheLoad()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!GuaRepository::fromJsonText(json, &error));
        QVERIFY(!error.isEmpty());
    }

    // Unknown names and codes give null and not an error, so callers have to check the pointer.
    void lookups()
    {
        const GuaRepository *repo = GuaRepository::getInstance();
        QVERIFY(repo);
        // The 宫 ending is ignored in a lookup by name, so a palace name leads straight to its
        // head.
        QCOMPARE(repo->getGuaByName(QStringLiteral("乾宫")), repo->getGuaByName(QStringLiteral("乾")));
        QCOMPARE(repo->getGuaByName(QStringLiteral("大有宫"))->code, QStringLiteral("101111"));
        QCOMPARE(repo->getGuaByName(QStringLiteral("未知")), nullptr);
        QCOMPARE(repo->getGuaByName(QString()), nullptr);
        QCOMPARE(repo->getGuaByCode(u"11111"), nullptr);
        // The right length but a foreign character, as opposed to the code one digit short above.
        QCOMPARE(repo->getGuaByCode(u"11111x"), nullptr);
        QCOMPARE(repo->getGuaByCode(u"111110")->name, QStringLiteral("姤"));

        // The first match wins, also for duplicate codes in damaged data.
        const auto twice = GuaRepository::fromJsonText(R"([
            {"n":"甲","c":"000000","p":"甲宫","f":"x","o":"坤坤","e":"土","s":6,"y":3},
            {"n":"乙","c":"000000","p":"甲宫","f":"y","o":"坤坤","e":"土","s":6,"y":3}])");
        QVERIFY(twice);
        QCOMPARE(twice->getGuaByCode(u"000000")->name, QStringLiteral("甲"));
    }

    void codesAndChangedLines()
    {
        QCOMPARE(guaCode(QList<Y>(6, Y::shaoyin)), QStringLiteral("000000"));
        QCOMPARE(guaCode(QList<Y>(6, Y::shaoyang)), QStringLiteral("111111"));
        QVERIFY(!calculateBianGua(QList<Y>(6, Y::shaoyin)));
        QVERIFY(!calculateBianGua(QList<Y>(6, Y::shaoyang)));

        const QList<Y> lines = {Y::laoyang, Y::shaoyang, Y::shaoyang, Y::shaoyang, Y::shaoyang, Y::laoyin};
        const QList<Y> before = lines;
        // Moving lines count as what they are now: 老阳 as 1 and 老阴 as 0.
        QCOMPARE(guaCode(lines), QStringLiteral("111110"));
        const auto changed = calculateBianGua(lines);
        QVERIFY(changed);
        // Only the moving lines turn, and they come out at rest: 老阳 becomes 少阴 and 老阴 becomes 少阳.
        // A second change of the result would thus find nothing to move.
        QCOMPARE(*changed, (QList<Y>{Y::shaoyin, Y::shaoyang, Y::shaoyang, Y::shaoyang, Y::shaoyang, Y::shaoyang}));
        QCOMPARE(guaCode(*changed), QStringLiteral("011111"));
        // The argument must be left as it was, since callers still need the original lines for the
        // main hexagram.
        QCOMPARE(lines, before);
    }

    void getYaoListOfOneHexagramTwice()
    {
        const GuaRepository *repo = GuaRepository::getInstance();
        const Gua *g = repo->getGuaByName(QStringLiteral("既济"));
        const QList<Y> expected = {Y::shaoyin, Y::shaoyang, Y::shaoyin, Y::shaoyang, Y::shaoyin, Y::shaoyang};
        // With no changed hexagram, or one equal to the main, no line differs and all six come
        // back at rest.
        QCOMPARE(getYaoList(*g, nullptr), expected);
        QCOMPARE(getYaoList(*g, g), expected);
    }

    // Goes from lines to the two codes and back. It can work because a line's digits in both codes
    // fix its kind: 1 and 0 is 老阳, 0 and 1 is 老阴, and equal digits mean a line at rest.
    void roundTripOverAllLineLists()
    {
        const GuaRepository *repo = GuaRepository::getInstance();
        // Six lines of four kinds make 4^6 = 4096 lists, so every possible cast is tried.
        for (int n = 0; n < 4096; ++n) {
            const QList<Y> lines = linesOfNumber(n);
            const Gua *main = repo->getGuaByCode(guaCode(lines));
            QVERIFY(main);
            const auto changedLines = calculateBianGua(lines);
            const Gua *changed = changedLines ? repo->getGuaByCode(guaCode(*changedLines)) : nullptr;
            // A changed hexagram must exist exactly when at least one line moves.
            QCOMPARE(bool(changed), std::any_of(lines.begin(), lines.end(), isMoving));
            if (getYaoList(*main, changed) != lines)
                QFAIL(qPrintable(QStringLiteral("line list %1 (%2) does not come back")
                                     .arg(n).arg(yaoTypeNames(lines).join(u','))));
        }
    }

    void lineMappings()
    {
        // An odd count of yang faces gives a yang line and an even one a yin line; the extremes 0
        // and 3 are the moving kinds. The order differs from the YaoType index, so a count must
        // not be cast to the enum.
        QCOMPARE(*yaoTypeOfYangFaces(0), Y::laoyin);
        QCOMPARE(*yaoTypeOfYangFaces(1), Y::shaoyang);
        QCOMPARE(*yaoTypeOfYangFaces(2), Y::shaoyin);
        QCOMPARE(*yaoTypeOfYangFaces(3), Y::laoyang);
        // Counts that three coins cannot show give no value, so the result has to be tested before
        // it is dereferenced.
        QVERIFY(!yaoTypeOfYangFaces(4));
        QVERIFY(!yaoTypeOfYangFaces(-1));
        for (int k = 0; k < 4; ++k)
            QCOMPARE(yangFacesOf(*yaoTypeOfYangFaces(k)), k);
        // The tap cycle visits all four kinds and comes back.
        QCOMPARE(nextYaoType(Y::shaoyin), Y::shaoyang);
        QCOMPARE(nextYaoType(Y::shaoyang), Y::laoyang);
        QCOMPARE(nextYaoType(Y::laoyang), Y::laoyin);
        QCOMPARE(nextYaoType(Y::laoyin), Y::shaoyin);
        // The labels run from the top line down, in the same order as the line lists.
        QCOMPARE(yaoLabels().first(), QStringLiteral("六爻"));
        QCOMPARE(yaoLabels().last(), QStringLiteral("初爻"));
    }
};

QTEST_GUILESS_MAIN(TestLiuyaoGua)
#include "tst_liuyao_gua.moc"
