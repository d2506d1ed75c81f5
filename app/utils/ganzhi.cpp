#include "ganzhi.h"

namespace ganzhi {

namespace {

QStringList splitChars(const QString &text)
{
    QStringList out;
    for (QChar c : text)
        out << QString(c);
    return out;
}

} // namespace

const QStringList &stems()
{
    static const QStringList list = splitChars(QStringLiteral("甲乙丙丁戊己庚辛壬癸"));
    return list;
}

const QStringList &branches()
{
    static const QStringList list = splitChars(QStringLiteral("子丑寅卯辰巳午未申酉戌亥"));
    return list;
}

namespace {

// Looked up by character rather than through the string lists: chart code calls these
// dozens of times per chart, and a list search compares whole strings.
constexpr char16_t kStemChars[] = u"甲乙丙丁戊己庚辛壬癸";
constexpr char16_t kBranchChars[] = u"子丑寅卯辰巳午未申酉戌亥";

template <size_t N>
int charIndex(const char16_t (&chars)[N], QChar c)
{
    for (size_t i = 0; i + 1 < N; ++i) {
        if (chars[i] == c.unicode())
            return int(i);
    }
    return -1;
}

} // namespace

int stemIndex(const QString &stem)
{
    return stem.size() == 1 ? charIndex(kStemChars, stem.front()) : -1;
}

int branchIndex(const QString &branch)
{
    return branch.size() == 1 ? charIndex(kBranchChars, branch.front()) : -1;
}

const QStringList &ganzhiDays()
{
    static const QStringList list = [] {
        QStringList pairs;
        for (int n = 0; n < kCycleLength; ++n)
            pairs << stems().at(n % kStemCount) + branches().at(n % kBranchCount);
        return pairs;
    }();
    return list;
}

const QString &pairAt(int n)
{
    return ganzhiDays().at(((n % kCycleLength) + kCycleLength) % kCycleLength);
}

int pairIndex(const QString &pair)
{
    if (pair.size() != 2)
        return -1;
    const int s = charIndex(kStemChars, pair.front());
    const int b = charIndex(kBranchChars, pair.back());
    if (s < 0 || b < 0 || (s % 2) != (b % 2))
        return -1;
    // The index n with n ≡ s (mod 10) and n ≡ b (mod 12).
    for (int n = s; n < kCycleLength; n += kStemCount)
        if (n % kBranchCount == b)
            return n;
    return -1;
}

const QStringList &dizhiMonths()
{
    static const QStringList list = splitChars(QStringLiteral("寅卯辰巳午未申酉戌亥子丑"));
    return list;
}

} // namespace ganzhi
