#pragma once

#include "bazi_sheet.h"
#include "liuyao_sheet.h"
#include "qimen_sheet.h"

#include <QCoro/QCoroTask>

class RecordStore;

namespace excelimport {

// One sheet of an import: absent, failed (nothing of it is stored), or parsed.
template<typename Record>
struct SheetImport {
    QString sheet;
    bool present = false;
    std::optional<QString> error;
    ParsedSheet<Record> parsed;
};

// What a workbook gives, sheet by sheet; a failing sheet does not stop the others.
struct WorkbookImport {
    SheetImport<Liuyao> liuyao;
    SheetImport<Bazi> bazi;
    SheetImport<Qimen> qimen;
};

WorkbookImport importWorkbook(const xlsx::Workbook &book, const QDateTime &now);

// Stores the records of every sheet that did not fail, all in one transaction (one
// sync to disk for the whole import): either all of them are stored or, when the store
// fails, none.
QCoro::Task<void> storeWorkbookImport(RecordStore &store, const WorkbookImport &import);

} // namespace excelimport
