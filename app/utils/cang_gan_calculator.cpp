/*
 * Builds the hidden-stem table once, on first use, and finds a branch's row by the index that
 * ganzhi gives it.
 */
#include "cang_gan_calculator.h"

#include "ganzhi.h"

namespace cang_gan_calculator {

const QList<QStringList> &hiddenStemsTable()
{
    static const QList<QStringList> table = [] {
        QList<QStringList> out;
        for (const char16_t *row : {u"癸", u"癸辛己", u"甲丙己", u"乙", u"癸乙戊", u"丙庚戊",
                                    u"丁", u"丁乙己", u"庚壬己", u"辛", u"丁辛戊", u"壬甲戊"}) {
            QStringList stems;
            // Each stem is a single UTF-16 unit, so 癸辛己 splits into three one-character strings.
            for (QChar c : QString::fromUtf16(row))
                stems << QString(c);
            out << stems;
        }
        return out;
    }();
    return table;
}

QStringList getHiddenStems(const QString &branch)
{
    const int b = ganzhi::branchIndex(branch);
    return b < 0 ? QStringList() : hiddenStemsTable().at(b);
}

} // namespace cang_gan_calculator
