// Branch assignment, relatives, hidden lines, spirits, stars and the whole chart.

#include "gua_repository.h"
#include "liu_shen_calculator.h"
#include "liuyao_chart.h"
#include "nadizhi_peiliuqin.h"
#include "xingsha_calculator.h"

#include <QTest>

#include <stdexcept>

using namespace nadizhi_peiliuqin;

namespace {

using Y = YaoType;

// The classical table of the sixty-four hexagrams: each line's relative, branch and phase
// from the top line down, and the hidden lines ("n" + annotation) that differ from the
// palace's head hexagram.
struct ClassicalRow {
    // Looked up through gua(), which aborts the run when the repository has no hexagram of this
    // name, so a mistyped name here stops everything.
    const char16_t *name;
    const char16_t *linesTopDown;
    const char16_t *hidden;
};
constexpr ClassicalRow kClassical[] = {
        {u"乾", u"父母戌土 兄弟申金 官鬼午火 父母辰土 妻财寅木 子孙子水", u""},
        {u"姤", u"父母戌土 兄弟申金 官鬼午火 兄弟酉金 子孙亥水 父母丑土", u"1子孙子水 2妻财寅木 3父母辰土"},
        {u"遁", u"父母戌土 兄弟申金 官鬼午火 兄弟申金 官鬼午火 父母辰土", u"1子孙子水 2妻财寅木 3父母辰土"},
        {u"否", u"父母戌土 兄弟申金 官鬼午火 妻财卯木 官鬼巳火 父母未土", u"1子孙子水 2妻财寅木 3父母辰土"},
        {u"观", u"妻财卯木 官鬼巳火 父母未土 妻财卯木 官鬼巳火 父母未土", u"1子孙子水 2妻财寅木 3父母辰土 4官鬼午火 5兄弟申金 6父母戌土"},
        {u"剥", u"妻财寅木 子孙子水 父母戌土 妻财卯木 官鬼巳火 父母未土", u"1子孙子水 2妻财寅木 3父母辰土 4官鬼午火 5兄弟申金 6父母戌土"},
        {u"晋", u"官鬼巳火 父母未土 兄弟酉金 妻财卯木 官鬼巳火 父母未土", u"1子孙子水 2妻财寅木 3父母辰土 4官鬼午火 5兄弟申金 6父母戌土"},
        {u"大有", u"官鬼巳火 父母未土 兄弟酉金 父母辰土 妻财寅木 子孙子水", u"4官鬼午火 5兄弟申金 6父母戌土"},
        {u"坎", u"兄弟子水 官鬼戌土 父母申金 妻财午火 官鬼辰土 子孙寅木", u""},
        {u"节", u"兄弟子水 官鬼戌土 父母申金 官鬼丑土 子孙卯木 妻财巳火", u"1子孙寅木 2官鬼辰土 3妻财午火"},
        {u"屯", u"兄弟子水 官鬼戌土 父母申金 官鬼辰土 子孙寅木 兄弟子水", u"1子孙寅木 2官鬼辰土 3妻财午火"},
        {u"既济", u"兄弟子水 官鬼戌土 父母申金 兄弟亥水 官鬼丑土 子孙卯木", u"1子孙寅木 2官鬼辰土 3妻财午火"},
        {u"革", u"官鬼未土 父母酉金 兄弟亥水 兄弟亥水 官鬼丑土 子孙卯木", u"1子孙寅木 2官鬼辰土 3妻财午火 4父母申金 5官鬼戌土 6兄弟子水"},
        {u"丰", u"官鬼戌土 父母申金 妻财午火 兄弟亥水 官鬼丑土 子孙卯木", u"1子孙寅木 2官鬼辰土 3妻财午火 4父母申金 5官鬼戌土 6兄弟子水"},
        {u"明夷", u"父母酉金 兄弟亥水 官鬼丑土 兄弟亥水 官鬼丑土 子孙卯木", u"1子孙寅木 2官鬼辰土 3妻财午火 4父母申金 5官鬼戌土 6兄弟子水"},
        {u"师", u"父母酉金 兄弟亥水 官鬼丑土 妻财午火 官鬼辰土 子孙寅木", u"4父母申金 5官鬼戌土 6兄弟子水"},
        {u"艮", u"官鬼寅木 妻财子水 兄弟戌土 子孙申金 父母午火 兄弟辰土", u""},
        {u"贲", u"官鬼寅木 妻财子水 兄弟戌土 妻财亥水 兄弟丑土 官鬼卯木", u"1兄弟辰土 2父母午火 3子孙申金"},
        {u"大畜", u"官鬼寅木 妻财子水 兄弟戌土 兄弟辰土 官鬼寅木 妻财子水", u"1兄弟辰土 2父母午火 3子孙申金"},
        {u"损", u"官鬼寅木 妻财子水 兄弟戌土 兄弟丑土 官鬼卯木 父母巳火", u"1兄弟辰土 2父母午火 3子孙申金"},
        {u"睽", u"父母巳火 兄弟未土 子孙酉金 兄弟丑土 官鬼卯木 父母巳火", u"1兄弟辰土 2父母午火 3子孙申金 4兄弟戌土 5妻财子水 6官鬼寅木"},
        {u"履", u"兄弟戌土 子孙申金 父母午火 兄弟丑土 官鬼卯木 父母巳火", u"1兄弟辰土 2父母午火 3子孙申金 4兄弟戌土 5妻财子水 6官鬼寅木"},
        {u"中孚", u"官鬼卯木 父母巳火 兄弟未土 兄弟丑土 官鬼卯木 父母巳火", u"1兄弟辰土 2父母午火 3子孙申金 4兄弟戌土 5妻财子水 6官鬼寅木"},
        {u"渐", u"官鬼卯木 父母巳火 兄弟未土 子孙申金 父母午火 兄弟辰土", u"4兄弟戌土 5妻财子水 6官鬼寅木"},
        {u"震", u"妻财戌土 官鬼申金 子孙午火 妻财辰土 兄弟寅木 父母子水", u""},
        {u"豫", u"妻财戌土 官鬼申金 子孙午火 兄弟卯木 子孙巳火 妻财未土", u"1父母子水 2兄弟寅木 3妻财辰土"},
        {u"解", u"妻财戌土 官鬼申金 子孙午火 子孙午火 妻财辰土 兄弟寅木", u"1父母子水 2兄弟寅木 3妻财辰土"},
        {u"恒", u"妻财戌土 官鬼申金 子孙午火 官鬼酉金 父母亥水 妻财丑土", u"1父母子水 2兄弟寅木 3妻财辰土"},
        {u"升", u"官鬼酉金 父母亥水 妻财丑土 官鬼酉金 父母亥水 妻财丑土", u"1父母子水 2兄弟寅木 3妻财辰土 4子孙午火 5官鬼申金 6妻财戌土"},
        {u"井", u"父母子水 妻财戌土 官鬼申金 官鬼酉金 父母亥水 妻财丑土", u"1父母子水 2兄弟寅木 3妻财辰土 4子孙午火 5官鬼申金 6妻财戌土"},
        {u"大过", u"妻财未土 官鬼酉金 父母亥水 官鬼酉金 父母亥水 妻财丑土", u"1父母子水 2兄弟寅木 3妻财辰土 4子孙午火 5官鬼申金 6妻财戌土"},
        {u"随", u"妻财未土 官鬼酉金 父母亥水 妻财辰土 兄弟寅木 父母子水", u"4子孙午火 5官鬼申金 6妻财戌土"},
        {u"巽", u"兄弟卯木 子孙巳火 妻财未土 官鬼酉金 父母亥水 妻财丑土", u""},
        {u"小畜", u"兄弟卯木 子孙巳火 妻财未土 妻财辰土 兄弟寅木 父母子水", u"1妻财丑土 2父母亥水 3官鬼酉金"},
        {u"家人", u"兄弟卯木 子孙巳火 妻财未土 父母亥水 妻财丑土 兄弟卯木", u"1妻财丑土 2父母亥水 3官鬼酉金"},
        {u"益", u"兄弟卯木 子孙巳火 妻财未土 妻财辰土 兄弟寅木 父母子水", u"1妻财丑土 2父母亥水 3官鬼酉金"},
        {u"无妄", u"妻财戌土 官鬼申金 子孙午火 妻财辰土 兄弟寅木 父母子水", u"1妻财丑土 2父母亥水 3官鬼酉金 4妻财未土 5子孙巳火 6兄弟卯木"},
        {u"噬嗑", u"子孙巳火 妻财未土 官鬼酉金 妻财辰土 兄弟寅木 父母子水", u"1妻财丑土 2父母亥水 3官鬼酉金 4妻财未土 5子孙巳火 6兄弟卯木"},
        {u"颐", u"兄弟寅木 父母子水 妻财戌土 妻财辰土 兄弟寅木 父母子水", u"1妻财丑土 2父母亥水 3官鬼酉金 4妻财未土 5子孙巳火 6兄弟卯木"},
        {u"蛊", u"兄弟寅木 父母子水 妻财戌土 官鬼酉金 父母亥水 妻财丑土", u"4妻财未土 5子孙巳火 6兄弟卯木"},
        {u"离", u"兄弟巳火 子孙未土 妻财酉金 官鬼亥水 子孙丑土 父母卯木", u""},
        {u"旅", u"兄弟巳火 子孙未土 妻财酉金 妻财申金 兄弟午火 子孙辰土", u"1父母卯木 2子孙丑土 3官鬼亥水"},
        {u"鼎", u"兄弟巳火 子孙未土 妻财酉金 妻财酉金 官鬼亥水 子孙丑土", u"1父母卯木 2子孙丑土 3官鬼亥水"},
        {u"未济", u"兄弟巳火 子孙未土 妻财酉金 兄弟午火 子孙辰土 父母寅木", u"1父母卯木 2子孙丑土 3官鬼亥水"},
        {u"蒙", u"父母寅木 官鬼子水 子孙戌土 兄弟午火 子孙辰土 父母寅木", u"1父母卯木 2子孙丑土 3官鬼亥水 4妻财酉金 5子孙未土 6兄弟巳火"},
        {u"涣", u"父母卯木 兄弟巳火 子孙未土 兄弟午火 子孙辰土 父母寅木", u"1父母卯木 2子孙丑土 3官鬼亥水 4妻财酉金 5子孙未土 6兄弟巳火"},
        {u"讼", u"子孙戌土 妻财申金 兄弟午火 兄弟午火 子孙辰土 父母寅木", u"1父母卯木 2子孙丑土 3官鬼亥水 4妻财酉金 5子孙未土 6兄弟巳火"},
        {u"同人", u"子孙戌土 妻财申金 兄弟午火 官鬼亥水 子孙丑土 父母卯木", u"4妻财酉金 5子孙未土 6兄弟巳火"},
        {u"坤", u"子孙酉金 妻财亥水 兄弟丑土 官鬼卯木 父母巳火 兄弟未土", u""},
        {u"复", u"子孙酉金 妻财亥水 兄弟丑土 兄弟辰土 官鬼寅木 妻财子水", u"1兄弟未土 2父母巳火 3官鬼卯木"},
        {u"临", u"子孙酉金 妻财亥水 兄弟丑土 兄弟丑土 官鬼卯木 父母巳火", u"1兄弟未土 2父母巳火 3官鬼卯木"},
        {u"泰", u"子孙酉金 妻财亥水 兄弟丑土 兄弟辰土 官鬼寅木 妻财子水", u"1兄弟未土 2父母巳火 3官鬼卯木"},
        {u"大壮", u"兄弟戌土 子孙申金 父母午火 兄弟辰土 官鬼寅木 妻财子水", u"1兄弟未土 2父母巳火 3官鬼卯木 4兄弟丑土 5妻财亥水 6子孙酉金"},
        {u"夬", u"兄弟未土 子孙酉金 妻财亥水 兄弟辰土 官鬼寅木 妻财子水", u"1兄弟未土 2父母巳火 3官鬼卯木 4兄弟丑土 5妻财亥水 6子孙酉金"},
        {u"需", u"妻财子水 兄弟戌土 子孙申金 兄弟辰土 官鬼寅木 妻财子水", u"1兄弟未土 2父母巳火 3官鬼卯木 4兄弟丑土 5妻财亥水 6子孙酉金"},
        {u"比", u"妻财子水 兄弟戌土 子孙申金 官鬼卯木 父母巳火 兄弟未土", u"4兄弟丑土 5妻财亥水 6子孙酉金"},
        {u"兑", u"父母未土 兄弟酉金 子孙亥水 父母丑土 妻财卯木 官鬼巳火", u""},
        {u"困", u"父母未土 兄弟酉金 子孙亥水 官鬼午火 父母辰土 妻财寅木", u"1官鬼巳火 2妻财卯木 3父母丑土"},
        {u"萃", u"父母未土 兄弟酉金 子孙亥水 妻财卯木 官鬼巳火 父母未土", u"1官鬼巳火 2妻财卯木 3父母丑土"},
        {u"咸", u"父母未土 兄弟酉金 子孙亥水 兄弟申金 官鬼午火 父母辰土", u"1官鬼巳火 2妻财卯木 3父母丑土"},
        {u"蹇", u"子孙子水 父母戌土 兄弟申金 兄弟申金 官鬼午火 父母辰土", u"1官鬼巳火 2妻财卯木 3父母丑土 4子孙亥水 5兄弟酉金 6父母未土"},
        {u"谦", u"兄弟酉金 子孙亥水 父母丑土 兄弟申金 官鬼午火 父母辰土", u"1官鬼巳火 2妻财卯木 3父母丑土 4子孙亥水 5兄弟酉金 6父母未土"},
        {u"小过", u"父母戌土 兄弟申金 官鬼午火 兄弟申金 官鬼午火 父母辰土", u"1官鬼巳火 2妻财卯木 3父母丑土 4子孙亥水 5兄弟酉金 6父母未土"},
        {u"归妹", u"父母戌土 兄弟申金 官鬼午火 父母丑土 妻财卯木 官鬼巳火", u"4子孙亥水 5兄弟酉金 6父母未土"},
};

// Turns a thrown exception into text, so that a test can compare the message itself and not just
// the fact that something was thrown. Exceptions not derived from std::exception are not caught
// here.
template <typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const std::exception &e) {
        // The messages carry Chinese text, so the bytes of what() are decoded as UTF-8.
        return QString::fromUtf8(e.what());
    }
    // Reached only when f returns normally. The marker makes a missing exception show up as a
    // readable mismatch in the comparison.
    return QStringLiteral("<no error>");
}

// Gives the tests the shared repository as a reference, so they need no null check of their own.
const GuaRepository &repo()
{
    const GuaRepository *r = GuaRepository::getInstance();
    // QVERIFY leaves the enclosing function with a bare return, which a function returning a
    // reference cannot do. qFatal ends the whole run instead, before the null pointer could be
    // used.
    if (!r)
        qFatal("hexagram data did not load");
    return *r;
}

// Returns the repository's own record, not a copy. A test that wants to alter a hexagram has to
// copy it into a local Gua first, as damagedHexagramData does.
const Gua &gua(const char *name)
{
    const Gua *g = repo().getGuaByName(QString::fromUtf8(name));
    if (!g)
        qFatal("no hexagram %s", name);
    return *g;
}

// Lines by their YaoType index (0 少阴, 1 少阳, 2 老阳, 3 老阴), top line first.
QList<Y> lines(const char *digitsTopDown)
{
    // The digits are cast without a range check, so callers may pass only 0 to 3. "211113" becomes
    // 老阳, four times 少阳, then 老阴 at the bottom.
    QList<Y> out;
    for (const char *c = digitsTopDown; *c; ++c)
        out.append(static_cast<Y>(*c - '0'));
    return out;
}

} // namespace

// Each private slot is run by QTest as a separate test. The class has no members, so the slots
// share nothing but the read-only repository and can be reordered or run singly.
class TestLiuyaoCalc : public QObject
{
    Q_OBJECT

private slots:
    // Checks main and hidden lines against the table, one hexagram at a time. Whole lists are
    // compared, so one wrong line fails its hexagram.
    void everyLineOfEveryHexagram()
    {
        // Without this count a row lost from the table would just go untested.
        QCOMPARE(std::size(kClassical), size_t(64));
        for (const ClassicalRow &row : kClassical) {
            // The temporary UTF-8 buffer lives until the end of this statement. That is enough,
            // because the reference that comes back points into the repository and not into the
            // buffer.
            const Gua &g = gua(QString::fromUtf16(row.name).toUtf8().constData());
            const QStringList expected = QString::fromUtf16(row.linesTopDown).split(u' ');
            QStringList actual;
            // Line numbers count from the bottom, while the table is written from the top, hence
            // the descending loop.
            for (int n = 6; n >= 1; --n)
                actual << getZhuGuaDiZhiLiuQin(g, n);
            QCOMPARE(actual, expected);

            QStringList hidden;
            // QMap iterates in ascending key order, which gives the fixed order 1 to 6 that the
            // hidden column relies on.
            const QMap<int, QString> map = getZangFu(g);
            for (auto it = map.begin(); it != map.end(); ++it)
                hidden << QString::number(it.key()) + it.value();
            QCOMPARE(hidden.join(u' '), QString::fromUtf16(row.hidden));
        }
    }

    // Covers the branch lookup for a single trigram: which half of a row a line number selects,
    // and the two different ways in which bad input is reported.
    void naDiZhi()
    {
        // 坎 over 乾: the lower lines from 乾's row, the upper from 坎's.
        const Gua &xu = gua("需");
        // The upper trigram comes first in this string. The index arithmetic below depends on it.
        QCOMPARE(xu.trigrams, QStringLiteral("坎乾"));
        QStringList entries;
        for (int n = 1; n <= 6; ++n)
            entries << getNaDiZhi(xu.trigrams.mid(n > 3 ? 0 : 1, 1), n);
        QCOMPARE(entries.join(u' '), QStringLiteral("子水 寅木 辰土 申金 戌土 子水"));

        QCOMPARE(getNaDiZhi(QStringLiteral("兑"), 6), QStringLiteral("未土"));
        // An unknown trigram is answered with a marker string, while a line number out of range
        // throws. Callers have to handle both.
        QCOMPARE(getNaDiZhi(QStringLiteral("甲"), 1), QStringLiteral("Invalid Gua"));
        // The name must match as a whole; starting with a valid trigram is not enough.
        QCOMPARE(getNaDiZhi(QStringLiteral("乾坤"), 1), QStringLiteral("Invalid Gua"));
        // The values next to both ends of the range, and a negative one.
        for (int n : {0, 7, -1})
            QCOMPARE(errorOf([n] { getNaDiZhi(QStringLiteral("乾"), n); }),
                     QStringLiteral("Yao index must be between 1 and 6"));
        // The same range check has to hold when the call comes in through the whole-hexagram
        // function.
        QCOMPARE(errorOf([] { getZhuGuaDiZhiLiuQin(gua("乾"), 7); }),
                 QStringLiteral("Yao index must be between 1 and 6"));
    }

    // Tries all 25 pairs of phases, then the fallback for unknown ones.
    void liuQin()
    {
        // The position in this string is the index for both the rows and the columns of the table,
        // so the two must keep the same order.
        const QString phases = QStringLiteral("金木水火土");
        // The row is the palace's phase and the column the line's. 金 against 木 is table[0][1], 妻财,
        // while 木 against 金 is table[1][0], 官鬼. Since the table is not symmetric, swapped
        // arguments would be noticed.
        const char *table[5][5] = {
            {"兄弟", "妻财", "子孙", "官鬼", "父母"},
            {"官鬼", "兄弟", "父母", "子孙", "妻财"},
            {"父母", "子孙", "兄弟", "妻财", "官鬼"},
            {"妻财", "父母", "官鬼", "兄弟", "子孙"},
            {"子孙", "官鬼", "妻财", "父母", "兄弟"},
        };
        for (int p = 0; p < 5; ++p)
            for (int l = 0; l < 5; ++l)
                QCOMPARE(getLiuQin(phases.mid(p, 1), phases.mid(l, 1)), QString::fromUtf8(table[p][l]));
        // Either argument can trigger the fallback, and a string of two phases counts as unknown
        // too. No exception is thrown here.
        QCOMPARE(getLiuQin(QStringLiteral("金"), QStringLiteral("风")), QStringLiteral("未知"));
        QCOMPARE(getLiuQin(QString(), QStringLiteral("金")), QStringLiteral("未知"));
        QCOMPARE(getLiuQin(QStringLiteral("金木"), QStringLiteral("金")), QStringLiteral("未知"));
    }

    void changedLinesTakeTheMainPalace()
    {
        // 乾 (金) changing into 坤 (土 palace): 坤's branches, relatives reckoned from 金.
        QStringList changed;
        for (int n = 6; n >= 1; --n)
            changed << getBianGuaDiZhiLiuQin(gua("乾"), gua("坤"), n);
        // 坤's own row in the table has 子孙酉金 on top. Here the same 酉金 is 兄弟, because it is measured
        // against 乾's 金 and not against 坤's 土.
        QCOMPARE(changed.join(u' '), QStringLiteral("兄弟酉金 子孙亥水 父母丑土 妻财卯木 官鬼巳火 父母未土"));
    }

    // Feeds in records with a field that cannot be used, and expects an exception whose message
    // points to the cause.
    void damagedHexagramData()
    {
        // A copy, as the repository's record is const and shared with the other tests.
        Gua broken = gua("姤");
        // One character where two are needed, so there is no lower trigram to read.
        broken.trigrams = QStringLiteral("乾");
        QVERIFY(errorOf([&] { getZhuGuaDiZhiLiuQin(broken, 1); }).contains(QLatin1String("trigrams")));
        // The main hexagram is intact here, so the message can only come from checking the changed
        // one.
        QVERIFY(errorOf([&] { getBianGuaDiZhiLiuQin(gua("乾"), broken, 2); }).contains(QLatin1String("trigrams")));

        // Hidden lines are taken from the head of the palace, so a palace without a head hexagram
        // leaves nothing to compare with. The message has to name that palace.
        Gua orphan = gua("姤");
        orphan.palace = QStringLiteral("无宫");
        QVERIFY(errorOf([&] { getZangFu(orphan); }).contains(QStringLiteral("无宫")));
    }

    void spiritsForAllStems()
    {
        const char *table[][2] = {
            {"甲乙", "青龙 朱雀 勾陈 螣蛇 白虎 玄武"}, {"丙丁", "朱雀 勾陈 螣蛇 白虎 玄武 青龙"},
            {"戊", "勾陈 螣蛇 白虎 玄武 青龙 朱雀"},   {"己", "螣蛇 白虎 玄武 青龙 朱雀 勾陈"},
            {"庚辛", "白虎 玄武 青龙 朱雀 勾陈 螣蛇"}, {"壬癸", "玄武 青龙 朱雀 勾陈 螣蛇 白虎"},
        };
        // Counts the stems really visited, so that a stem dropped from the table is noticed: 2 + 2
        // + 1 + 1 + 2 + 2 = 10.
        int stems = 0;
        for (const auto &row : table) {
            for (QChar stem : QString::fromUtf8(row[0])) {
                QStringList spirits;
                for (int n = 1; n <= 6; ++n)
                    spirits << LiuShenCalculator::calculateLiuShen(QString(stem), n);
                QCOMPARE(spirits.join(u' '), QString::fromUtf8(row[1]));
                ++stems;
            }
        }
        QCOMPARE(stems, 10);
        // 子 is a branch and not a stem. The message repeats the rejected text.
        QCOMPARE(errorOf([] { LiuShenCalculator::calculateLiuShen(QStringLiteral("子"), 1); }),
                 QStringLiteral("无效的日干: 子"));
        // A full day pillar is refused as well, so callers have to cut out the stem before they
        // ask.
        QCOMPARE(errorOf([] { LiuShenCalculator::calculateLiuShen(QStringLiteral("甲子"), 1); }),
                 QStringLiteral("无效的日干: 甲子"));
        QCOMPARE(errorOf([] { LiuShenCalculator::calculateLiuShen(QStringLiteral("甲"), 0); }),
                 QStringLiteral("爻数必须在1到6之间: 0"));
        QCOMPARE(errorOf([] { LiuShenCalculator::calculateLiuShen(QStringLiteral("甲"), 7); }),
                 QStringLiteral("爻数必须在1到6之间: 7"));
    }

    // Checks the four stars that depend on the day stem alone. Unknown stems give empty results
    // here, unlike the spirits, where they throw.
    void starsByDayStem()
    {
        // 禄神 羊刃 文昌 贵人 for 甲 … 癸.
        const char *table[10][4] = {
            {"寅", "卯", "巳", "丑未"}, {"卯", "寅", "午", "子申"}, {"巳", "午", "申", "亥酉"},
            {"午", "巳", "酉", "亥酉"}, {"巳", "午", "申", "丑未"}, {"午", "巳", "酉", "子申"},
            {"申", "酉", "亥", "午寅"}, {"酉", "申", "子", "午寅"}, {"亥", "子", "寅", "卯巳"},
            {"子", "亥", "卯", "卯巳"},
        };
        // The order must match the rows of the table above, since s indexes both.
        const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
        for (int s = 0; s < 10; ++s) {
            const QString stem = stems.mid(s, 1);
            QCOMPARE(XingshaCalculator::calculateLuShen(stem), QString::fromUtf8(table[s][0]));
            QCOMPARE(XingshaCalculator::calculateYangRen(stem), QString::fromUtf8(table[s][1]));
            QCOMPARE(XingshaCalculator::calculateWenChang(stem), QString::fromUtf8(table[s][2]));
            // 贵人 is a pair of branches. Joining them without a separator also checks their order,
            // so 丙 must give 亥 before 酉.
            QCOMPARE(XingshaCalculator::calculateGuiRen(stem).join(QString()), QString::fromUtf8(table[s][3]));
        }
        QCOMPARE(XingshaCalculator::calculateGuiRen(QStringLiteral("子")), QStringList());
        // Two stems at once are treated as unknown; the first one is not picked out.
        QCOMPARE(XingshaCalculator::calculateLuShen(QStringLiteral("甲乙")), QString());
    }

    // The three branches of a group share all seven stars, so four rows cover the twelve branches.
    void starsByDayBranch()
    {
        // 驿马 桃花 将星 劫煞 灾煞 华盖 谋星 by three-harmony group.
        const char *groups[4][2] = {
            {"申子辰", "寅酉子巳午辰戌"}, {"寅午戌", "申卯午亥子戌辰"},
            {"巳酉丑", "亥午酉寅卯丑未"}, {"亥卯未", "巳子卯申酉未丑"},
        };
        using Fn = QString (*)(const QString &);
        // The order must follow the characters in the second column above: for 申子辰 the first
        // function, 驿马, must give 寅, the second, 桃花, 酉, and the third, 将星, 子.
        const Fn stars[] = {XingshaCalculator::calculateYiMa,     XingshaCalculator::calculateTaoHua,
                            XingshaCalculator::calculateJiangXing, XingshaCalculator::calculateJieSha,
                            XingshaCalculator::calculateZaiSha,    XingshaCalculator::calculateHuaGai,
                            XingshaCalculator::calculateMouXing};
        int branches = 0;
        for (const auto &group : groups) {
            const QString expected = QString::fromUtf8(group[1]);
            for (QChar b : QString::fromUtf8(group[0])) {
                for (int k = 0; k < 7; ++k)
                    QCOMPARE(stars[k](QString(b)), expected.mid(k, 1));
                ++branches;
            }
        }
        // Four groups of three; a branch missing from the table would show here.
        QCOMPARE(branches, 12);
        // 甲 is a stem, so a lookup by branch must find nothing and return an empty string without
        // throwing.
        for (Fn f : stars)
            QCOMPARE(f(QStringLiteral("甲")), QString());
    }

    // The three strings are read in parallel: position m holds the month branch and its two stars.
    void starsByMonthBranch()
    {
        const QString months = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
        // 天医 is the branch just before the month's: 寅 gives 丑, and 子 wraps round to 亥.
        const QString tianyi = QStringLiteral("亥子丑寅卯辰巳午未申酉戌");
        // 天喜 is constant over a season of three months. As the list begins with 子, the winter
        // group 亥子丑 is split: two 未 at the start and one at the end.
        const QString tianxi = QStringLiteral("未未戌戌戌丑丑丑辰辰辰未");
        for (int m = 0; m < 12; ++m) {
            QCOMPARE(XingshaCalculator::calculateTianYi(months.mid(m, 1)), tianyi.mid(m, 1));
            QCOMPARE(XingshaCalculator::calculateTianXi(months.mid(m, 1)), tianxi.mid(m, 1));
        }
        QCOMPARE(XingshaCalculator::calculateTianYi(QStringLiteral("月")), QString());
    }

    // The arguments are day stem, day branch and month branch, in that order, and each star draws
    // on one of them.
    void starLine()
    {
        QCOMPARE(XingshaCalculator::starLine(QStringLiteral("甲"), QStringLiteral("子"), QStringLiteral("寅")),
                 QStringLiteral("禄神-寅 羊刃-卯 文昌-巳 驿马-寅 桃花-酉 将星-子 劫煞-巳 灾煞-午 华盖-辰 谋星-戌 "
                                "天医-丑 天喜-戌 贵人-丑未"));
        // With an unknown stem and no month, just the seven stars of the day branch are filled in.
        // The other labels stay in place with nothing after the dash, so the layout of the line
        // never shifts.
        QCOMPARE(XingshaCalculator::starLine(QStringLiteral("x"), QStringLiteral("丑"), QString()),
                 QStringLiteral("禄神- 羊刃- 文昌- 驿马-亥 桃花-午 将星-酉 劫煞-寅 灾煞-卯 华盖-丑 谋星-未 "
                                "天医- 天喜- 贵人-"));
    }

    // The most complete case: a moment near midnight, two moving lines, hidden lines and a changed
    // hexagram, checked down to each cell of the chart.
    void gregorianChartAt2330TakesTheNextDay()
    {
        // 2023-12-31 is 癸亥 (the day before 2024-01-01 甲子); from 23:00 the chart reckons 甲子.
        LiuyaoChartInput in;
        in.lines = lines("211113"); // 老阳 on top, 老阴 at the bottom: 姤 changing into 夬
        in.moment = calendar::Moment{2023, 12, 31, 23, 30, 0};
        const LiuyaoChart c = computeLiuyaoChart(repo(), in);
        // The printed date and weekday stay those of the 31st even though the day pillar has moved
        // on. The year is still 癸卯, as 立春 of 2024 has not come yet.
        QCOMPARE(c.dateLine, QStringLiteral("2023-12-31 23:30  星期日  癸卯年 甲子时"));
        QCOMPARE(c.headerMain, QStringLiteral("[甲子月  甲子日]"));
        // The ten days that begin with 甲子 use the branches 子 to 酉, which leaves 戌 and 亥 void.
        QCOMPARE(c.headerChanged, QStringLiteral("[旬空：戌亥]"));
        // Eleven characters reach just past the first two stars. 寅 and 卯 belong to the stem 甲; had
        // the chart stayed with 癸, they would read 子 and 亥.
        QCOMPARE(c.stars.left(11), QStringLiteral("禄神-寅 羊刃-卯 文"));
        QCOMPARE(c.main->name, QStringLiteral("姤"));
        QCOMPARE(c.changed->name, QStringLiteral("夬"));
        // The title names 夬's own palace, although the relatives of the changed lines below are
        // reckoned from 姤's.
        QCOMPARE(guaTitle(c.changed), QStringLiteral("坤宫:泽天夬"));
        const char *expected[6][6] = {
            // spirit, hidden, main, changed, mark, move
            {"玄武", "", "父母戌土", "父母未土", "", "○"},
            {"白虎", "", "兄弟申金", "兄弟酉金", "", ""},
            {"螣蛇", "", "官鬼午火", "子孙亥水", "应", ""},
            {"勾陈", "父母辰土", "兄弟酉金", "父母辰土", "", ""},
            {"朱雀", "妻财寅木", "子孙亥水", "妻财寅木", "", ""},
            {"青龙", "子孙子水", "父母丑土", "子孙子水", "世", "✕"},
        };
        for (int i = 0; i < 6; ++i) {
            const LiuyaoRow &r = c.rows[i];
            QCOMPARE(QStringList({r.spirit, r.hidden, r.main, r.changed, r.mark, r.move}),
                     QStringList({QString::fromUtf8(expected[i][0]), QString::fromUtf8(expected[i][1]),
                                  QString::fromUtf8(expected[i][2]), QString::fromUtf8(expected[i][3]),
                                  QString::fromUtf8(expected[i][4]), QString::fromUtf8(expected[i][5])}));
        }
    }

    // The year on the date line and the month pillar follow different rules, so a morning on the
    // day of the term is where they disagree.
    void yearOnTheDateLineTurnsOnTheDayOfLichun()
    {
        // 立春 2024 falls at 16:27 on 4 February: the morning already reads 甲辰年, while the
        // month is still 乙丑 until the term's moment.
        LiuyaoChartInput in;
        in.lines = lines("000000");
        in.moment = calendar::Moment{2024, 2, 4, 10, 0, 0};
        const LiuyaoChart c = computeLiuyaoChart(repo(), in);
        QCOMPARE(c.dateLine, QStringLiteral("2024-02-04 10:00  星期日  甲辰年 丁巳时"));
        QCOMPARE(c.headerMain, QStringLiteral("[乙丑月  戊戌日]"));
        QCOMPARE(c.rows[5].spirit, QStringLiteral("勾陈"));
        // The same input with another moment. One day earlier the old year must still show, which
        // pins the turn between the two dates.
        in.moment = calendar::Moment{2024, 2, 3, 10, 0, 0};
        QVERIFY(computeLiuyaoChart(repo(), in).dateLine.contains(QStringLiteral("癸卯年")));
    }

    // Month and day come as text and no moment is set, so the date line is put together from the
    // texts and has no clock time or weekday.
    void ganzhiChartWithoutMovingLines()
    {
        LiuyaoChartInput in;
        in.lines = lines("000000"); // 坤
        // A bare branch is enough for the month, since the month stars look at nothing else.
        in.monthText = QStringLiteral("寅");
        in.dayText = QStringLiteral("甲子");
        const LiuyaoChart c = computeLiuyaoChart(repo(), in);
        QCOMPARE(c.dateLine, QStringLiteral("寅月甲子日"));
        QCOMPARE(c.headerMain, QStringLiteral("[寅月  甲子日]"));
        QCOMPARE(c.headerChanged, QStringLiteral("[旬空：戌亥]"));
        QCOMPARE(c.stars, QStringLiteral("禄神-寅 羊刃-卯 文昌-巳 驿马-寅 桃花-酉 将星-子 劫煞-巳 灾煞-午 华盖-辰 "
                                         "谋星-戌 天医-丑 天喜-戌 贵人-丑未"));
        // Without a moving line there is no second hexagram, so code using the chart must expect a
        // null pointer here.
        QCOMPARE(c.changed, nullptr);
        QVERIFY(!c.changedLines);
        QCOMPARE(guaTitle(c.main), QStringLiteral("坤宫:坤为地(六冲)"));
        // The 甲 day starts with 青龙 at the bottom, so the sixth spirit lands on the top row.
        QCOMPARE(c.rows[0].spirit, QStringLiteral("玄武"));
        QCOMPARE(c.rows[0].mark, QStringLiteral("世"));
        QCOMPARE(c.rows[3].mark, QStringLiteral("应"));
        // 坤 heads its own palace and so hides nothing, and with no line moving the changed and
        // move columns stay blank.
        for (const LiuyaoRow &r : c.rows) {
            QCOMPARE(r.changed, QString());
            QCOMPARE(r.hidden, QString());
            QCOMPARE(r.move, QString());
        }
    }

    void storedDayTextWithoutAStem()
    {
        // An imported text that never passed the input checks: no spirits, the rest shows.
        LiuyaoChartInput in;
        in.lines = lines("100000");
        // A full pillar also works for the month: its branch 寅 gives the 天医-丑 expected below.
        in.monthText = QStringLiteral("丙寅");
        in.dayText = QStringLiteral("子日");
        // calculateLiuShen throws when it is given no valid stem, yet the chart as a whole must
        // still be produced.
        const LiuyaoChart c = computeLiuyaoChart(repo(), in);
        for (const LiuyaoRow &r : c.rows) {
            QCOMPARE(r.spirit, QString());
            QVERIFY(!r.main.isEmpty());
        }
        // The void branches need the full day pillar, so just the frame of the label remains.
        QCOMPARE(c.headerChanged, QStringLiteral("[旬空：]"));
        QVERIFY(c.stars.startsWith(QStringLiteral("禄神- ")));
        // The month text is sound, so its stars must not be lost along with those of the day.
        QVERIFY(c.stars.contains(QStringLiteral("天医-丑")));
    }
};

// Needs no GUI application, so the test also runs without a display. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLiuyaoCalc)
#include "tst_liuyao_calc.moc"
