/*
 * Tallies the five phase characters in one pass over a small table, then sorts that table and
 * prints it.
 */
#include "common.h"

#include <algorithm>
#include <array>
#include <utility>

namespace common {

QString countAndSortCharacters(const QString &text)
{
    std::array<std::pair<QChar, int>, 5> counts = {{
        {QChar(u'金'), 0}, {QChar(u'木'), 0}, {QChar(u'水'), 0}, {QChar(u'火'), 0}, {QChar(u'土'), 0},
    }};
    for (QChar c : text) {
        for (auto &entry : counts) {
            if (entry.first == c) {
                ++entry.second;
                break;
            }
        }
    }
    // Stability matters because phases with equal counts must stay in table order: 木木火 gives
    // 0金0水0土1火2木.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });
    QString out;
    out.reserve(15);
    for (const auto &[phase, count] : counts)
        out += QString::number(count) + phase;
    return out;
}

} // namespace common
