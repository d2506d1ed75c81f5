#include "nadizhi_peiliuqin.h"

#include "gua_repository.h"

#include <array>
#include <stdexcept>

namespace nadizhi_peiliuqin {

namespace {

// hexagramMap: the doubled hexagram of each trigram, lines 1 to 6. Source: the classical
// NaJia of 京房 (乾 and 震 start at 子, 坎 at 寅, 艮 at 辰 going forward; 巽 at 丑, 离 at
// 卯, 坤 at 未, 兑 at 巳 going backward, two branches a line).
struct TrigramRow {
    char16_t trigram;
    const char16_t *entries; // six branch entries of two characters each
};
constexpr TrigramRow kHexagramMap[] = {
    {u'乾', u"子水寅木辰土午火申金戌土"},
    {u'坎', u"寅木辰土午火申金戌土子水"},
    {u'艮', u"辰土午火申金戌土子水寅木"},
    {u'震', u"子水寅木辰土午火申金戌土"},
    {u'巽', u"丑土亥水酉金未土巳火卯木"},
    {u'离', u"卯木丑土亥水酉金未土巳火"},
    {u'坤', u"未土巳火卯木丑土亥水酉金"},
    {u'兑', u"巳火卯木丑土亥水酉金未土"},
};

// Palace phase (rows) × line phase (columns), both in the order 金 木 水 火 土.
constexpr char16_t kPhases[] = u"金木水火土";
constexpr const char16_t *kRelatives[5][5] = {
    {u"兄弟", u"妻财", u"子孙", u"官鬼", u"父母"},
    {u"官鬼", u"兄弟", u"父母", u"子孙", u"妻财"},
    {u"父母", u"子孙", u"兄弟", u"妻财", u"官鬼"},
    {u"妻财", u"父母", u"官鬼", u"兄弟", u"子孙"},
    {u"子孙", u"官鬼", u"妻财", u"父母", u"兄弟"},
};

// The tables as shared strings, made once: annotating a chart then copies references.
struct Texts {
    std::array<std::array<QString, 6>, 8> entries;
    std::array<std::array<QString, 5>, 5> relatives;
    Texts()
    {
        for (int t = 0; t < 8; ++t)
            for (int n = 0; n < 6; ++n)
                entries[t][n] = QString::fromUtf16(kHexagramMap[t].entries + 2 * n, 2);
        for (int p = 0; p < 5; ++p)
            for (int l = 0; l < 5; ++l)
                relatives[p][l] = QString::fromUtf16(kRelatives[p][l]);
    }
};

const Texts &texts()
{
    static const Texts t;
    return t;
}

int trigramIndex(QChar c)
{
    for (int t = 0; t < 8; ++t)
        if (kHexagramMap[t].trigram == c.unicode())
            return t;
    return -1;
}

int phaseIndex(QStringView phase)
{
    if (phase.size() != 1)
        return -1;
    for (int i = 0; i < 5; ++i)
        if (kPhases[i] == phase[0].unicode())
            return i;
    return -1;
}

void checkLine(int n)
{
    if (n < 1 || n > 6)
        throw std::invalid_argument("Yao index must be between 1 and 6");
}

const QString &relative(int palace, int line)
{
    static const QString unknown = QStringLiteral("未知");
    return palace < 0 || line < 0 ? unknown : texts().relatives[palace][line];
}

// Entry of line n of a hexagram given by its trigram pair.
QString entryOf(const Gua &gua, int n)
{
    checkLine(n);
    if (gua.trigrams.size() != 2)
        throw std::invalid_argument("hexagram data: trigrams must be two characters, got \""
                                    + gua.trigrams.toStdString() + "\" for " + gua.name.toStdString());
    return getNaDiZhi(QString(gua.trigrams[n > 3 ? 0 : 1]), n);
}

QString annotate(const QString &palacePhase, const QString &entry)
{
    return relative(phaseIndex(palacePhase), phaseIndex(QStringView(entry).mid(1, 1))) + entry;
}

} // namespace

QString getNaDiZhi(const QString &trigram, int n)
{
    checkLine(n);
    const int t = trigram.size() == 1 ? trigramIndex(trigram[0]) : -1;
    if (t < 0)
        return QStringLiteral("Invalid Gua");
    return texts().entries[t][n - 1];
}

QString getLiuQin(const QString &palacePhase, const QString &linePhase)
{
    return relative(phaseIndex(palacePhase), phaseIndex(linePhase));
}

QString getZhuGuaDiZhiLiuQin(const Gua &gua, int n)
{
    return annotate(gua.element, entryOf(gua, n));
}

QString getBianGuaDiZhiLiuQin(const Gua &main, const Gua &changed, int n)
{
    return annotate(main.element, entryOf(changed, n));
}

QMap<int, QString> getZangFu(const GuaRepository &repository, const Gua &main)
{
    const Gua *head = repository.getGuaByName(main.palace);
    if (!head)
        throw std::runtime_error("hexagram data: no head hexagram for palace " + main.palace.toStdString());
    QMap<int, QString> hidden;
    for (int n = 1; n <= 6; ++n) {
        const QString own = getZhuGuaDiZhiLiuQin(main, n);
        QString headLine = getZhuGuaDiZhiLiuQin(*head, n);
        if (own != headLine)
            hidden.insert(n, std::move(headLine));
    }
    return hidden;
}

QMap<int, QString> getZangFu(const Gua &main)
{
    QString error;
    const GuaRepository *repository = GuaRepository::getInstance(&error);
    if (!repository)
        throw std::runtime_error(error.toStdString());
    return getZangFu(*repository, main);
}

} // namespace nadizhi_peiliuqin
