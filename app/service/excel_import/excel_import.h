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

// Stores the records of a sheet that did not fail, in one transaction.
QCoro::Task<void> storeSheet(RecordStore &store, const SheetImport<Liuyao> &sheet);
QCoro::Task<void> storeSheet(RecordStore &store, const SheetImport<Bazi> &sheet);
QCoro::Task<void> storeSheet(RecordStore &store, const SheetImport<Qimen> &sheet);

// Stores every sheet that did not fail, one transaction per sheet.
QCoro::Task<void> storeWorkbookImport(RecordStore &store, const WorkbookImport &import);

} // namespace excelimport
