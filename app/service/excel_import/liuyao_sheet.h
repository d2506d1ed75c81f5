#pragma once

#include "model/liuyao.h"
#include "sheet_cells.h"

namespace excelimport {

// Sheet "hs1": B moment (date cell, 3 or 4 character pillars text, or y/m/d text), C time,
// D main hexagram name (required), E changed hexagram name, F question (required),
// G summary, H tags. The lines are rebuilt from the names through the hexagram
// repository. Throws SheetError or xlsx::Error.
// The name a line goes by in a sheet (少阴, 少阳, 老阳, 老阴).
QString chineseYaoName(YaoType type);

ParsedSheet<Liuyao> parseLiuyaoSheet(const xlsx::Workbook &book, const QDateTime &now);

} // namespace excelimport
