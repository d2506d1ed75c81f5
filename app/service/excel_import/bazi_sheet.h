#pragma once

#include "model/bazi.h"
#include "sheet_cells.h"

namespace excelimport {

// Sheet "hs2": B name (required), C gender, D birth date, E birth time, F longitude or
// place, G summary, H tags. `now` is the import moment (createdAt, and the moment of
// siZhu for a row without a birth date). Throws SheetError or xlsx::Error.
ParsedSheet<Bazi> parseBaziSheet(const xlsx::Workbook &book, const QDateTime &now);

} // namespace excelimport
