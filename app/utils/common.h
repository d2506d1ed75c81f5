#pragma once

#include <QString>

// Small helpers shared by several screens and calculators.
namespace common {

// Counts 金 木 水 火 土 in the text (other characters ignored) and returns every phase as
// "<count><phase>", ascending by count; ties keep the order 金 木 水 火 土.
// Example: "木木火火土土土土" → "0金0水2木2火4土".
QString countAndSortCharacters(const QString &text);

} // namespace common
