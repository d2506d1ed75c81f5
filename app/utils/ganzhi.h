#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Stems, branches and the sixty pairs. Values are plain strings of Chinese characters
// throughout the system; indexes are offered for arithmetic on the cycle.
namespace ganzhi {

inline constexpr int kStemCount = 10;
inline constexpr int kBranchCount = 12;
inline constexpr int kCycleLength = 60;

// "甲乙丙丁戊己庚辛壬癸" and "子丑寅卯辰巳午未申酉戌亥" as lists of one-character strings.
const QStringList &stems();
const QStringList &branches();

// Index 0–9 / 0–11, or -1 for anything that is not a stem / branch.
int stemIndex(const QString &stem);
int branchIndex(const QString &branch);

// The pair at sexagenary index n (any integer, reduced modulo 60): 0 is 甲子, 59 癸亥.
const QString &pairAt(int n);
// Sexagenary index 0–59 of a two-character pair, or -1 when it is not one of the sixty.
int pairIndex(const QString &pair);

// One of the twelve branches, kept as its index: for answers that are always a branch, so
// that no caller meets a text that is none.
struct Branch {
    int index = 0; // [0, 11], 子 = 0 … 亥 = 11
    const QString &text() const { return branches().at(index); }
    friend bool operator==(const Branch &, const Branch &) = default;
    // nullopt when the text is not one branch character.
    static std::optional<Branch> fromText(const QString &text)
    {
        const int i = branchIndex(text);
        return i < 0 ? std::nullopt : std::optional<Branch>(Branch{i});
    }
};

// The sixty pairs in cycle order.
const QStringList &ganzhiDays();
// The month branches from the first month: 寅 卯 辰 巳 午 未 申 酉 戌 亥 子 丑.
const QStringList &dizhiMonths();

} // namespace ganzhi
