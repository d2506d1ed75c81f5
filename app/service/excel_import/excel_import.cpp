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

// Built outside the coroutine: GCC 12 destroys a local list copied inside a coroutine
// frame twice (seen under valgrind), so the records travel in the lambda's capture only.
template<typename Record>
std::function<QCoro::Task<void>(WriteTxn &)> putAllAction(QList<Record> records)
{
    return [records = std::move(records)](WriteTxn &txn) -> QCoro::Task<void> {
        txn.putAll(records);
        co_return;
    };
}

} // namespace

WorkbookImport importWorkbook(const xlsx::Workbook &book, const QDateTime &now)
{
    WorkbookImport import;
    import.liuyao = importSheet<Liuyao>(book, QStringLiteral("hs1"), [&] { return parseLiuyaoSheet(book, now); });
    import.bazi = importSheet<Bazi>(book, QStringLiteral("hs2"), [&] { return parseBaziSheet(book, now); });
    import.qimen = importSheet<Qimen>(book, QStringLiteral("hs3"), [&] { return parseQimenSheet(book, now); });
    return import;
}

QCoro::Task<void> storeSheet(RecordStore &store, const SheetImport<Liuyao> &sheet)
{
    if (hasRecordsToStore(sheet))
        co_await store.write(putAllAction(sheet.parsed.records));
}

QCoro::Task<void> storeSheet(RecordStore &store, const SheetImport<Bazi> &sheet)
{
    if (hasRecordsToStore(sheet))
        co_await store.write(putAllAction(sheet.parsed.records));
}

QCoro::Task<void> storeSheet(RecordStore &store, const SheetImport<Qimen> &sheet)
{
    if (hasRecordsToStore(sheet))
        co_await store.write(putAllAction(sheet.parsed.records));
}

QCoro::Task<void> storeWorkbookImport(RecordStore &store, const WorkbookImport &import)
{
    co_await storeSheet(store, import.liuyao);
    co_await storeSheet(store, import.bazi);
    co_await storeSheet(store, import.qimen);
}

} // namespace excelimport
