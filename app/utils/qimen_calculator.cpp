#include "qimen_calculator.h"

#include "calendar/calendar.h"
#include "ganzhi.h"
#include "shensha_tables.h"

namespace qimen_calculator {

namespace {

// The ju of the upper, middle and lower yuan and the dun of each term, in the calendar's
// term order (冬至 = 0 … 大雪 = 23). Source: the chaibu table of the classical manuals
// (阳遁 from 冬至 to 芒种, 阴遁 from 夏至 to 大雪).
constexpr std::array<JieQi, 24> jieQiMap{{
    {1, 7, 4, true}, // 冬至
    {2, 8, 5, true}, // 小寒
    {3, 9, 6, true}, // 大寒
    {8, 5, 2, true}, // 立春
    {9, 6, 3, true}, // 雨水
    {1, 7, 4, true}, // 惊蛰
    {3, 9, 6, true}, // 春分
    {4, 1, 7, true}, // 清明
    {5, 2, 8, true}, // 谷雨
    {4, 1, 7, true}, // 立夏
    {5, 2, 8, true}, // 小满
    {6, 3, 9, true}, // 芒种
    {9, 3, 6, false}, // 夏至
    {8, 2, 5, false}, // 小暑
    {7, 1, 4, false}, // 大暑
    {2, 5, 8, false}, // 立秋
    {1, 4, 7, false}, // 处暑
    {9, 3, 6, false}, // 白露
    {7, 1, 4, false}, // 秋分
    {6, 9, 3, false}, // 寒露
    {5, 8, 2, false}, // 霜降
    {6, 9, 3, false}, // 立冬
    {5, 8, 2, false}, // 小雪
    {4, 7, 1, false}, // 大雪
}};

enum Yuan { Upper, Middle, Lower };
//                                  子      丑     寅      卯     辰     巳      午     未     申      酉     戌     亥
constexpr std::array<Yuan, 12> fuTouMap{Upper, Lower, Middle, Upper, Lower, Middle, Upper, Lower, Middle, Upper, Lower, Middle};
constexpr std::array<int, 12> branchToPalace{1, 8, 8, 3, 4, 4, 9, 2, 2, 7, 6, 6};

// 戊 己 庚 辛 壬 癸 (六仪), then 丁 丙 乙 (三奇); stem indexes.
constexpr std::array<int, 9> earthStemOrder{4, 5, 6, 7, 8, 9, 3, 2, 1};

// Home star and door of palaces 1..9 (index 0 unused); the centre's door is 死门.
constexpr std::array<const char16_t *, 10> homeStar{
    u"", u"天蓬", u"天芮", u"天冲", u"天辅", u"天禽", u"天心", u"天柱", u"天任", u"天英"};
constexpr std::array<const char16_t *, 10> homeDoor{
    u"", u"休门", u"死门", u"伤门", u"杜门", u"死门", u"开门", u"惊门", u"生门", u"景门"};

// Ring orders: stars from palace 6, doors from palace 9, both clockwise.
constexpr std::array<const char16_t *, 8> starRing{u"天心", u"天蓬", u"天任", u"天冲",
                                                   u"天辅", u"天英", u"芮禽", u"天柱"};
constexpr int kCombinedStar = 6;
constexpr std::array<const char16_t *, 8> doorRing{u"景门", u"死门", u"惊门", u"开门",
                                                   u"休门", u"生门", u"伤门", u"杜门"};
constexpr std::array<const char16_t *, 8> spiritOrder{u"值符", u"螣蛇", u"太阴", u"六合",
                                                      u"白虎", u"玄武", u"九地", u"九天"};

// Position of a palace on outerRing [0, 7]; -1 for 5 or a number off the board.
constexpr std::array<int, 10> ringPosition{-1, 1, 6, 3, 4, -1, 0, 7, 2, 5};
static_assert(outerRing[ringPosition[1]] == 1 && outerRing[ringPosition[9]] == 9);

// The texts above as shared QStrings, made once: plates copy them without allocating.
template <size_t N>
std::array<QString, N> texts(const std::array<const char16_t *, N> &raw)
{
    std::array<QString, N> out;
    for (size_t i = 0; i < N; ++i)
        out[i] = QString::fromUtf16(raw[i]);
    return out;
}

const std::array<QString, 10> &homeStars() { static const auto t = texts(homeStar); return t; }
const std::array<QString, 10> &homeDoors() { static const auto t = texts(homeDoor); return t; }
const std::array<QString, 8> &starTexts() { static const auto t = texts(starRing); return t; }
const std::array<QString, 8> &doorTexts() { static const auto t = texts(doorRing); return t; }
const std::array<QString, 8> &spiritTexts() { static const auto t = texts(spiritOrder); return t; }

// Two stems in one text (palace 2 carrying the centre's stem), indexed [first][second].
const QString &stemPairText(int first, int second)
{
    static const auto table = [] {
        std::array<std::array<QString, 10>, 10> t;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                t[a][b] = ganzhi::stems().at(a) + ganzhi::stems().at(b);
        return t;
    }();
    return table[first][second];
}

// Instrument stem index of a xun (pair index / 10): 甲子 戊, 甲戌 己, … 甲寅 癸.
constexpr int xunStemIndex(int pairIndex) { return 4 + pairIndex / 10; }

int ringStep(int palace, int steps)
{
    return outerRing[((ringPosition[palace] + steps) % 8 + 8) % 8];
}

int palaceOfStem(const QString &stem, const StemPalaces &stemToPalace)
{
    const int s = ganzhi::stemIndex(stem);
    return s < 0 ? 0 : stemToPalace[s];
}

} // namespace

QString DunJu::text() const
{
    return QString::fromUtf16(isYang ? u"阳遁" : u"阴遁") + QString::number(ju) + u'局';
}

PalaceGridItem PalaceGridItem::next(bool clockwise) const
{
    if (palace < 0 || palace > 9 || ringPosition[palace] < 0)
        return *this;
    return {ringStep(palace, clockwise ? 1 : -1)};
}

const JieQi *jieQiAt(int termIndex)
{
    return termIndex >= 0 && termIndex < 24 ? &jieQiMap[termIndex] : nullptr;
}

const JieQi *jieQiOf(const QString &term)
{
    for (int i = 0; i < 24; ++i) {
        if (term == calendar::solarTermName(i))
            return &jieQiMap[i];
    }
    return nullptr;
}

QString getFuTou(const QString &day)
{
    const int i = ganzhi::pairIndex(day);
    if (i < 0)
        return {};
    const int head = i - i % 10;                      // [0, 50], the 甲 pair of the xun
    const int fuTou = i % 10 + 1 > 5 ? head + 5 : head; // the 己 pair for the second half
    return ganzhi::branches().at(fuTou % 12);
}

QString yuanOf(const QString &fuTouBranch)
{
    const int b = ganzhi::branchIndex(fuTouBranch);
    if (b < 0)
        return {};
    static const QString names[] = {QStringLiteral("上元"), QStringLiteral("中元"), QStringLiteral("下元")};
    return names[fuTouMap[b]];
}

DunJu getDunJu(int termIndex, int dayIndex)
{
    const JieQi *row = jieQiAt(termIndex);
    if (!row || dayIndex < 0 || dayIndex >= 60)
        return {};
    const int fuTou = dayIndex % 10 + 1 > 5 ? dayIndex - dayIndex % 10 + 5 : dayIndex - dayIndex % 10;
    const Yuan yuan = fuTouMap[fuTou % 12];
    const int ju = yuan == Upper ? row->upperJu : yuan == Middle ? row->middleJu : row->lowerJu;
    return {row->isYang, ju};
}

DunJu getDunJu(const QString &term, const QString &day)
{
    const JieQi *row = jieQiOf(term);
    return row ? getDunJu(int(row - jieQiMap.data()), ganzhi::pairIndex(day)) : DunJu{};
}

Plate getDiPan(const DunJu &dunJu)
{
    Plate earth;
    int n = dunJu.ju;
    for (int stem : earthStemOrder) {
        if (dunJu.isYang && n > 9)
            n = 1;
        if (!dunJu.isYang && n < 1)
            n = 9;
        if (n < 1 || n > 9) // a ju outside 1..9: no plate rather than a write off the board
            return {};
        earth[n] = ganzhi::stems().at(stem);
        n += dunJu.isYang ? 1 : -1;
    }
    return earth;
}

StemPalaces invert(const Plate &earth)
{
    StemPalaces map{};
    for (int p = 1; p <= 9; ++p) {
        const int s = ganzhi::stemIndex(earth[p]);
        if (s > 0)
            map[s] = p;
    }
    return map;
}

QString safeGetShiGan(const QString &pair)
{
    const int i = ganzhi::pairIndex(pair);
    if (i < 0)
        return {};
    return ganzhi::stems().at(i % 10 == 0 ? xunStemIndex(i) : i % 10);
}

ZhiFuZhiShi getZhiFuAndZhiShi(const QString &hour, const StemPalaces &stemToPalace)
{
    const int i = ganzhi::pairIndex(hour);
    if (i < 0)
        return {};
    const int xunStem = xunStemIndex(i);
    const int home = stemToPalace[xunStem];
    if (home < 1 || home > 9)
        return {};
    return {homeStars()[home], homeDoors()[home], ganzhi::stems().at(xunStem), ganzhi::pairAt(i - i % 10)};
}

Plate getTianPan(const QString &hourStem, const QString &xunStem, const Plate &earth)
{
    const StemPalaces stemToPalace = invert(earth);
    int source = palaceOfStem(xunStem, stemToPalace);
    int target = palaceOfStem(hourStem, stemToPalace);
    if (source < 1 || target < 1)
        return {};
    source = source == 5 ? 2 : source;
    target = target == 5 ? 2 : target;
    const int shift = ringPosition[source] - ringPosition[target];
    const int centre = ganzhi::stemIndex(earth[5]);
    Plate heaven;
    for (int palace : outerRing) {
        const int from = ringStep(palace, shift);
        heaven[palace] = from == 2 && centre >= 0
                             ? stemPairText(ganzhi::stemIndex(earth[2]), centre)
                             : earth[from];
    }
    return heaven;
}

Plate getStars(PalaceGridItem target, const QString &dutyStar)
{
    int start = -1;
    if (dutyStar == u"天禽" || dutyStar == u"天芮")
        start = kCombinedStar;
    for (int k = 0; k < 8 && start < 0; ++k) {
        if (dutyStar == starTexts()[k])
            start = k;
    }
    if (start < 0 || target.palace < 1 || target.palace > 9)
        return {};
    std::array<QString, 8> labels = starTexts();
    if (target.palace == 5) {
        labels[kCombinedStar] = QStringLiteral("禽芮");
        target.palace = 2;
    }
    Plate stars;
    for (int k = 0; k < 8; ++k)
        stars[ringStep(target.palace, k)] = labels[(start + k) % 8];
    return stars;
}

Plate getEightDoors(const QString &xunHead, const QString &hour, const QString &dutyDoor, bool isYang,
                    const StemPalaces &stemToPalace)
{
    const int head = ganzhi::pairIndex(xunHead);
    const int h = ganzhi::pairIndex(hour);
    int start = -1;
    for (int k = 0; k < 8; ++k) {
        if (dutyDoor == doorTexts()[k])
            start = k;
    }
    if (head < 0 || head % 10 != 0 || h < 0 || start < 0)
        return {};
    const int steps = ((h - head) % 60 + 60) % 60; // [0, 9] for an hour of this xun
    const int home = stemToPalace[xunStemIndex(head)];
    if (steps > 9 || home < 1 || home > 9)
        return {};
    int c = isYang ? home + steps : home - steps; // [-8, 18]
    if (c > 9)
        c -= 9;
    else if (c < 1)
        c += 9;
    if (c == 5)
        c = 2;
    Plate doors;
    for (int k = 0; k < 8; ++k)
        doors[ringStep(c, k)] = doorTexts()[(start + k) % 8];
    return doors;
}

Plate getEightGods(PalaceGridItem target, bool clockwise)
{
    if (target.palace == 5)
        target.palace = 2;
    if (target.palace < 1 || target.palace > 9)
        return {};
    Plate spirits;
    for (const QString &spirit : spiritTexts()) {
        spirits[target.palace] = spirit;
        target = target.next(clockwise);
    }
    return spirits;
}

ganzhi::Branch getYima(ganzhi::Branch branch)
{
    // The table's column holds branch characters only: the lookup always finds one.
    return {ganzhi::branchIndex(shensha::entry(shensha::kYima, branch.index))};
}

std::optional<ganzhi::Branch> getYima(const QString &branch)
{
    const std::optional<ganzhi::Branch> b = ganzhi::Branch::fromText(branch);
    return b ? std::optional(getYima(*b)) : std::nullopt;
}

int calculatePalace(ganzhi::Branch branch)
{
    return branchToPalace[branch.index];
}

int calculatePalace(const QString &branch)
{
    const std::optional<ganzhi::Branch> b = ganzhi::Branch::fromText(branch);
    return b ? calculatePalace(*b) : -1;
}

} // namespace qimen_calculator
