#include "excel_import.h"

#include "store/record_store.h"

namespace excelimport {

namespace {

template<typename Record, typename Parse>
SheetImport<Record> importSheet(const xlsx::Workbook &book, const QString &sheet, Parse parse)
{
    SheetImport<Record> result;
    result.sheet = sheet;
    result.present = book.hasSheet(sheet);
    if (!result.present)
        return result;
    try {
        result.parsed = parse();
    } catch (const SheetError &e) {
        result.error = e.message();
    } catch (const xlsx::Error &e) {
        result.error = e.message();
    }
    return result;
}

template<typename Record>
bool hasRecordsToStore(const SheetImport<Record> &sheet)
{
    return sheet.present && !sheet.error && !sheet.parsed.records.isEmpty();
}

template<typename Record>
void putSheet(WriteTxn &txn, const SheetImport<Record> &sheet)
{
    if (hasRecordsToStore(sheet))
        txn.putAll(sheet.parsed.records);
}

// Built outside the coroutine: GCC 12 destroys a local list copied inside a coroutine
// frame twice (seen under valgrind), so the records travel in the lambda's capture only.
std::function<QCoro::Task<void>(WriteTxn &)> putAllAction(WorkbookImport import)
{
    return [import = std::move(import)](WriteTxn &txn) -> QCoro::Task<void> {
        putSheet(txn, import.liuyao);
        putSheet(txn, import.bazi);
        putSheet(txn, import.qimen);
        co_return;
    };
}

} // namespace

WorkbookImport importWorkbook(const xlsx::Workbook &book, const QDateTime &now)
{
    // In UTC once: a local-time stamp would cost a time-zone lookup in every row's write.
    const QDateTime stamp = now.toUTC();
    WorkbookImport import;
    import.liuyao = importSheet<Liuyao>(book, QStringLiteral("hs1"), [&] { return parseLiuyaoSheet(book, stamp); });
    import.bazi = importSheet<Bazi>(book, QStringLiteral("hs2"), [&] { return parseBaziSheet(book, stamp); });
    import.qimen = importSheet<Qimen>(book, QStringLiteral("hs3"), [&] { return parseQimenSheet(book, stamp); });
    return import;
}

QCoro::Task<void> storeWorkbookImport(RecordStore &store, const WorkbookImport &import)
{
    if (hasRecordsToStore(import.liuyao) || hasRecordsToStore(import.bazi) || hasRecordsToStore(import.qimen))
        co_await store.write(putAllAction(import));
}

} // namespace excelimport
