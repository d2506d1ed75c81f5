#pragma once

#include "model/qimen.h"
#include "sheet_cells.h"

namespace excelimport {

// Sheet "hs3": B date (date cell or y/m/d text; another kind skips the row), C time,
// D question, E summary, F tags. Throws SheetError or xlsx::Error.
ParsedSheet<Qimen> parseQimenSheet(const xlsx::Workbook &book, const QDateTime &now);

} // namespace excelimport
