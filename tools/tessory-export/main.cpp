// tessory-export OUT.xlsx --documents DIR [--kind bazi|liuyao|qimen]
// Writes the records of the current store of DIR (all kinds, or the one given) to a
// workbook the import reads back, and prints one JSON line per sheet written. Exit 0 when
// the workbook was written, 1 when the store could not be read or the workbook not
// written (nothing is left at OUT then), 2 for a wrong command line.
#include "service/excel_export/excel_export.h"
#include "shared/tool_store.h"
#include "store/record_store.h"
#include "store/record_store_handle.h"
#include "store/store_error.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdio>

namespace {

struct Options {
    QString workbook;
    QString documents;
    QList<RecordKind> kinds; // empty: every kind
};

std::optional<Options> parseArguments(const QStringList &args)
{
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--documents" && i + 1 < args.size()) {
            options.documents = args[++i];
        } else if (arg == u"--kind" && i + 1 < args.size() && options.kinds.isEmpty()) {
            const auto kind = recordKindFromName(args[++i]);
            if (!kind)
                return std::nullopt;
            options.kinds.append(*kind);
        } else if (!arg.startsWith(u"--") && options.workbook.isEmpty()) {
            options.workbook = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.workbook.isEmpty() || options.documents.isEmpty())
        return std::nullopt;
    return options;
}

template<typename Record>
void report(const std::optional<QList<Record>> &records, const char *sheet, const std::optional<QString> &error)
{
    if (!records)
        return;
    toolstore::printLine({{"sheet", QString::fromLatin1(sheet)},
                          {"kind", recordKindName(RecordKindOf<Record>::kind)},
                          {"exported", error ? 0 : int(records->size())},
                          {"error", error ? QJsonValue(*error) : QJsonValue()}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    toolstore::useAppPreferences();
    const auto options = parseArguments(app.arguments());
    if (!options) {
        std::fputs("usage: tessory-export OUT.xlsx --documents DIR [--kind bazi|liuyao|qimen]\n", stderr);
        return 2;
    }
    RecordStoreHandle handle;
    handle.setDocumentsDirectory(options->documents);
    excelexport::ExportRecords records;
    std::optional<QString> error;
    try {
        auto store = handle.get();
        records = excelexport::readRecords(*store, options->kinds);
        excelexport::writeWorkbook(options->workbook, records);
    } catch (const excelexport::ExportError &e) {
        error = e.message();
    } catch (...) {
        error = describeError(std::current_exception());
    }
    if (error && !records.liuyao && !records.bazi && !records.qimen) {
        // The store failed before any sheet was chosen: report the sheets asked for.
        const QList<RecordKind> kinds = options->kinds.isEmpty() ? QList<RecordKind>(kAllRecordKinds.begin(), kAllRecordKinds.end())
                                                                 : options->kinds;
        if (kinds.contains(RecordKind::Liuyao))
            records.liuyao.emplace();
        if (kinds.contains(RecordKind::Bazi))
            records.bazi.emplace();
        if (kinds.contains(RecordKind::Qimen))
            records.qimen.emplace();
    }
    report(records.liuyao, "hs1", error);
    report(records.bazi, "hs2", error);
    report(records.qimen, "hs3", error);
    if (error) {
        std::fflush(stdout);
        std::fprintf(stderr, "导出失败：%s\n", error->toUtf8().constData());
        return 1;
    }
    return 0;
}
