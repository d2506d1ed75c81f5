#pragma once

#include "gua.h"

#include <QMap>
#include <QString>

class GuaRepository;

// Branch assignment (纳甲) and six relatives (六亲) of a hexagram's lines. Line numbers n
// run 1 (bottom) to 6 (top). A branch entry is a branch and its phase, "子水"; a line
// annotation is a relative and an entry, "父母戌土".
namespace nadizhi_peiliuqin {

// Entry n of the trigram's doubled hexagram. Throws std::invalid_argument "Yao index must
// be between 1 and 6" for n outside 1–6; a text that is no trigram gives "Invalid Gua".
QString getNaDiZhi(const QString &trigram, int n);

// The relative of a line of phase `linePhase` in a palace of phase `palacePhase`; "未知"
// when either is not one of the five phases.
QString getLiuQin(const QString &palacePhase, const QString &linePhase);

// Annotation of line n of a main hexagram. The changed hexagram's lines take their
// branches from the changed hexagram but their relatives from the main hexagram's palace.
// Both throw std::invalid_argument when a `trigrams` text is not two characters (a fault of
// the hexagram data) or n is outside 1–6.
QString getZhuGuaDiZhiLiuQin(const Gua &gua, int n);
QString getBianGuaDiZhiLiuQin(const Gua &main, const Gua &changed, int n);

// Hidden lines (伏神): for every line whose annotation differs from the same line of the
// palace's head hexagram, the head's annotation. Empty for a head hexagram. Throws
// std::runtime_error when the head cannot be found (or the repository cannot load).
QMap<int, QString> getZangFu(const Gua &main);
QMap<int, QString> getZangFu(const GuaRepository &repository, const Gua &main);

} // namespace nadizhi_peiliuqin
