#pragma once

#include <QList>
#include <QStringList>

// Hidden stems (藏干) of the twelve branches.
namespace cang_gan_calculator {

// Index: branch 0–11 (子…亥); each row in the order the stems are listed and shown.
const QList<QStringList> &hiddenStemsTable();

// The branch's hidden stems in table order; an empty list for anything but a branch.
QStringList getHiddenStems(const QString &branch);

} // namespace cang_gan_calculator
