#pragma once

#include <QString>

// NaYin (纳音) names of the sixty pairs: each name is shared by a pair and its neighbour.
namespace nayin {

// The tabulated name of the pair at sexagenary index n (reduced modulo 60).
const QString &nayinOf(int sexagenaryIndex);
// "" when the text is not one of the sixty pairs.
const QString &nayinOf(const QString &pair);

// The name as the system shows it: "佛灯火" for "覆灯火", any other name unchanged.
QString fixNaYin(const QString &name);

} // namespace nayin
