// tessory-import WORKBOOK.xlsx --documents DIR [--dry-run] [--records]
// Imports a workbook into the current store of DIR with the app's own sheet rules and
// prints one JSON line per sheet, per skipped row and (with --records) per record.
// Exit 0 when the workbook was read and stored, 1 when it could not be read or the store
// refused the write, 2 for a wrong command line.
#include "store/record_store.h"
#include "store/record_store_handle.h"
#include "store/wait_task.h"
#include "service/excel_import/excel_import.h"
#include "shared/tool_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

using namespace excelimport;

QJsonValue moment(const std::optional<WallClock> &value)
{
    return value ? QJsonValue(value->toString()) : QJsonValue();
}

// An instant (createdAt, updatedAt) as the China Standard Time clock read it.
QJsonValue moment(const std::optional<QDateTime> &value)
{
    return value ? moment(std::optional<WallClock>(WallClock::fromInstant(*value))) : QJsonValue();
}

template<typename T>
QJsonValue optional(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

QJsonValue tags(const std::optional<QStringList> &value)
{
    return value ? QJsonValue(QJsonArray::fromStringList(*value)) : QJsonValue();
}

QJsonObject recordJson(const Liuyao &record)
{
    const LiuyaoFields &f = record.fields();
    return {{"date", moment(f.date)},           {"ganZhiDate", optional(f.ganZhiDate)}, {"question", f.question},
            {"zhuaGua", f.zhuaGua},             {"bianGua", optional(f.bianGua)},       {"summary", optional(f.summary)},
            {"yaoList", QJsonArray::fromStringList(yaoTypeNames(f.yaoList))},           {"tags", tags(f.tags)},
            {"createdAt", moment(std::optional<QDateTime>(f.createdAt))}, {"objectId", optional(f.objectId)},
            {"updatedAt", moment(f.updatedAt)}};
}

QJsonObject recordJson(const Bazi &record)
{
    const BaziFields &f = record.fields();
    return {{"name", optional(f.name)},         {"gender", f.gender},        {"date", moment(f.date)},
            {"isLunar", f.isLunar},             {"isSolar", f.isSolar},      {"region", optional(f.region)},
            {"longitude", optional(f.longitude)}, {"summary", optional(f.summary)}, {"tags", tags(f.tags)},
            {"createdAt", moment(std::optional<QDateTime>(f.createdAt))}, {"siZhu", optional(f.siZhu)}, {"objectId", optional(f.objectId)},
            {"updatedAt", moment(f.updatedAt)}, {"hourUnknown", f.hourUnknown}};
}

QJsonObject recordJson(const Qimen &record)
{
    const QimenFields &f = record.fields();
    return {{"date", moment(f.date)},         {"randomDate", moment(f.randomDate)}, {"question", optional(f.question)},
            {"summary", optional(f.summary)}, {"tags", tags(f.tags)},               {"createdAt", moment(std::optional<QDateTime>(f.createdAt))},
            {"objectId", optional(f.objectId)}, {"updatedAt", moment(f.updatedAt)}};
}

using toolstore::printLine;

struct Options {
    QString workbook;
    QString documents;
    bool dryRun = false;
    bool records = false;
};

template<typename Record>
void report(const SheetImport<Record> &sheet, const char *kind, const Options &options,
            const std::optional<QString> &storeError)
{
    if (!sheet.present)
        return;
    std::optional<QString> error = sheet.error;
    if (!error && !options.dryRun)
        error = storeError;
    const QString name = sheet.sheet;
    for (const SkippedRow &skipped : sheet.parsed.skipped)
        printLine({{"sheet", name}, {"row", skipped.row}, {"skipped", skipped.reason}});
    if (options.records && !error) {
        for (qsizetype i = 0; i < sheet.parsed.records.size(); ++i)
            printLine({{"sheet", name}, {"row", sheet.parsed.rows[i]}, {"record", recordJson(sheet.parsed.records[i])}});
    }
    printLine({{"sheet", name},
               {"kind", QString::fromLatin1(kind)},
               {"imported", error ? 0 : int(sheet.parsed.records.size())},
               {"skipped", int(sheet.parsed.skipped.size())},
               {"error", error ? QJsonValue(*error) : QJsonValue()}});
}

std::optional<Options> parseArguments(const QStringList &args)
{
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--dry-run")
            options.dryRun = true;
        else if (arg == u"--records")
            options.records = true;
        else if (arg == u"--documents" && i + 1 < args.size())
            options.documents = args[++i];
        else if (!arg.startsWith(u"--") && options.workbook.isEmpty())
            options.workbook = arg;
        else
            return std::nullopt;
    }
    if (options.workbook.isEmpty() || options.documents.isEmpty())
        return std::nullopt;
    return options;
}

template<typename Record>
bool wantsStore(const SheetImport<Record> &sheet)
{
    return sheet.present && !sheet.error;
}

// The whole import is one transaction: a store failure is every stored sheet's error.
// A store that stays locked, is read-only or has no room fails within its busy time-out.
std::optional<QString> storeAll(RecordStoreHandle &handle, const WorkbookImport &import)
{
    if (!wantsStore(import.liuyao) && !wantsStore(import.bazi) && !wantsStore(import.qimen))
        return std::nullopt;
    try {
        auto store = handle.get();
        taskwait::waitFor(storeWorkbookImport(*store, import));
    } catch (...) {
        return describeError(std::current_exception());
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    toolstore::useAppPreferences();
    const auto options = parseArguments(app.arguments());
    if (!options) {
        std::fputs("usage: tessory-import WORKBOOK.xlsx --documents DIR [--dry-run] [--records]\n", stderr);
        return 2;
    }
    std::optional<xlsx::Workbook> book;
    try {
        book = xlsx::Workbook::open(options->workbook);
    } catch (const xlsx::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const WorkbookImport import = importWorkbook(*book, QDateTime::currentDateTime());
    RecordStoreHandle handle;
    handle.setDocumentsDirectory(options->documents);
    const std::optional<QString> storeError = options->dryRun ? std::nullopt : storeAll(handle, import);
    report(import.liuyao, "liuyao", *options, storeError);
    report(import.bazi, "bazi", *options, storeError);
    report(import.qimen, "qimen", *options, storeError);
    if (storeError) {
        std::fflush(stdout);
        std::fprintf(stderr, "导入失败：%s\n", storeError->toUtf8().constData());
        return 1;
    }
    return 0;
}
