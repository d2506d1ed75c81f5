#pragma once

#include "ganzhi.h"

#include <QString>

#include <array>
#include <optional>

// The rotating-plate (转盘) QiMen DunJia chart, ju fixed by the chaibu (拆补) rule: the solar
// term in force and the fu tou (符头) of the day decide it, with no intercalation.
//
// Palaces are numbered as in the Lo Shu square (1 north … 9 south, 5 the centre) and shown
// 4 9 2 / 3 5 7 / 8 1 6. Stems, branches and pairs are plain texts, as everywhere else; a
// text that is no stem/branch/pair gives an empty answer (or none), never a failure.
namespace qimen_calculator {

// Palace → text, index = palace number (index 0 unused). An empty text is "no entry": the
// earth plate fills 1..9, the other layers the eight outer palaces (never 5).
using Plate = std::array<QString, 10>;

// Stem → palace on the earth plate, indexed by ganzhi::stemIndex; 0 for 甲 (never placed).
using StemPalaces = std::array<int, 10>;

struct DunJu {
    bool isYang = true;
    int ju = 1; // [1, 9]
    QString text() const; // 阳遁4局, 阴遁9局
    friend bool operator==(const DunJu &, const DunJu &) = default;
};

// One row of the ju table: the ju of the upper, middle and lower yuan, and the dun.
struct JieQi {
    int upperJu = 0;
    int middleJu = 0;
    int lowerJu = 0;
    bool isYang = true; // 阳遁 from 冬至 to 芒种, 阴遁 from 夏至 to 大雪
};

// The eight outer palaces clockwise as laid out, starting at 6.
inline constexpr std::array<int, 8> outerRing{6, 1, 8, 3, 4, 9, 2, 7};

struct PalaceGridItem {
    int palace = 1;
    // The neighbour on outerRing (wrapping). Palace 5 is on no ring: its neighbour is itself.
    PalaceGridItem next(bool clockwise = true) const;
    friend bool operator==(const PalaceGridItem &, const PalaceGridItem &) = default;
};

struct ZhiFuZhiShi {
    QString dutyStar; // 值符
    QString dutyDoor; // 值使
    QString xunStem;  // the instrument stem the xun's 甲 hides under
    QString xunHead;  // 甲子 … 甲寅
};

// The row of a term name as the calendar spells it (calendar::solarTermName); nullptr for a
// text that is no term.
const JieQi *jieQiOf(const QString &term);
// The row of a term by the calendar's term index (冬至 = 0 … 大雪 = 23); nullptr outside.
const JieQi *jieQiAt(int termIndex);

// The branch of the day's fu tou; "" for a text that is no pair.
QString getFuTou(const QString &day);
// "上元" / "中元" / "下元" for a fu-tou branch; "" for anything else.
QString yuanOf(const QString &fuTouBranch);
// {yang, 1} when the term or the day is unknown (the caller passes calendar output).
DunJu getDunJu(const QString &term, const QString &day);
DunJu getDunJu(int termIndex, int dayIndex); // term index [0, 23], pair index [0, 59]

Plate getDiPan(const DunJu &dunJu);
StemPalaces invert(const Plate &earth);

// 甲 pairs give their instrument stem, any other pair its own stem; "" for no pair.
QString safeGetShiGan(const QString &pair);

ZhiFuZhiShi getZhiFuAndZhiShi(const QString &hour, const StemPalaces &stemToPalace);
Plate getTianPan(const QString &hourStem, const QString &xunStem, const Plate &earth);
Plate getStars(PalaceGridItem target, const QString &dutyStar);
Plate getEightDoors(const QString &xunHead, const QString &hour, const QString &dutyDoor, bool isYang,
                    const StemPalaces &stemToPalace);
Plate getEightGods(PalaceGridItem target, bool clockwise);

// The horse (驿马) of a branch, by the symbolic-star table the BaZi and LiuYao charts read.
ganzhi::Branch getYima(ganzhi::Branch branch);
std::optional<ganzhi::Branch> getYima(const QString &branch); // none for a text that is no branch
int calculatePalace(ganzhi::Branch branch);  // [1, 9], never 5
int calculatePalace(const QString &branch); // -1 for a text that is no branch

} // namespace qimen_calculator
