/*
 * Looks up the name shared by two neighbouring pairs of the sixty-pair cycle, the text overload
 * passing its index to the integer one; fixNaYin is a separate step that lookups do not apply.
 */
#include "nayin.h"

#include "ganzhi.h"

namespace nayin {

const QString &nayinOf(int sexagenaryIndex)
{
    // One name per neighbouring pair of the cycle, from 甲子乙丑 to 壬戌癸亥.
    static const QString names[30] = {
        QStringLiteral("海中金"), QStringLiteral("炉中火"), QStringLiteral("大林木"),
        QStringLiteral("路旁土"), QStringLiteral("剑锋金"), QStringLiteral("山头火"),
        QStringLiteral("涧下水"), QStringLiteral("城头土"), QStringLiteral("白蜡金"),
        QStringLiteral("杨柳木"), QStringLiteral("泉中水"), QStringLiteral("屋上土"),
        QStringLiteral("霹雳火"), QStringLiteral("松柏木"), QStringLiteral("长流水"),
        QStringLiteral("沙中金"), QStringLiteral("山下火"), QStringLiteral("平地木"),
        QStringLiteral("壁上土"), QStringLiteral("金箔金"), QStringLiteral("覆灯火"),
        QStringLiteral("天河水"), QStringLiteral("大驿土"), QStringLiteral("钗钏金"),
        QStringLiteral("桑柘木"), QStringLiteral("大溪水"), QStringLiteral("沙中土"),
        QStringLiteral("天上火"), QStringLiteral("石榴木"), QStringLiteral("大海水"),
    };
    // A negative index leaves a negative first remainder, hence the + 60: −1 becomes 59 and reads
    // names[29]; halving sends 0 and 1 both to names[0].
    return names[((sexagenaryIndex % 60 + 60) % 60) / 2];
}

const QString &nayinOf(const QString &pair)
{
    // Static because the function returns a reference, which must outlive the call.
    static const QString empty;
    const int index = ganzhi::pairIndex(pair);
    return index < 0 ? empty : nayinOf(index);
}

QString fixNaYin(const QString &name)
{
    return name == QStringLiteral("覆灯火") ? QStringLiteral("佛灯火") : name;
}

} // namespace nayin
