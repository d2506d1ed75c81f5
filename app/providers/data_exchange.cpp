#include "providers/data_exchange.h"

#include "providers/app_container.h"
#include "model/record_kind.h"
#include "service/excel_export/excel_export.h"
#include "service/excel_import/excel_import.h"
#include "store/record_store.h"
#include "store/store_error.h"
#include "store/store_file_exchange.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThreadPool>

#include <memory>

namespace {

using namespace excelimport;

const QString kExtension = QStringLiteral(".vesk");

// A chosen file as a local path; dialogs give file URLs, tests may give plain paths.
QString localPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// The kind of a sheet's result, in words; a name no kind has reads as the last kind, as
// the import's results name only kinds.
QString kindLabel(const QString &kind)
{
    return recordKindLabel(recordKindFromName(kind).value_or(kAllRecordKinds.back()));
}

template<typename Record, typename List>
QVariantMap handOver(const SheetImport<Record> &sheet, List *list)
{
    QVariantMap result{{QStringLiteral("kind"), recordKindName(RecordKindOf<Record>::kind)},
                       {QStringLiteral("imported"), sheet.error ? 0 : int(sheet.parsed.records.size())},
                       {QStringLiteral("skipped"), int(sheet.parsed.skipped.size())}};
    if (sheet.error)
        result.insert(QStringLiteral("error"), *sheet.error);
    else if (!sheet.parsed.records.isEmpty())
        list->addList(sheet.parsed.records); // not awaited: the list reports store failures
    return result;
}

// What the worker thread read: the failure to open the workbook, or its sheets.
struct ReadWorkbook {
    std::optional<QString> error;
    WorkbookImport import;
};

ReadWorkbook readWorkbook(const QString &path, const QDateTime &now)
{
    ReadWorkbook read;
    try {
        const xlsx::Workbook book = xlsx::Workbook::open(path);
        read.import = importWorkbook(book, now);
    } catch (const xlsx::Error &e) {
        read.error = e.message();
    }
    return read;
}

QVariantMap handOverAll(const ReadWorkbook &read, AppContainer *container)
{
    if (read.error)
        return {{QStringLiteral("error"), *read.error}};
    const WorkbookImport &import = read.import;
    QVariantList sheets;
    if (import.liuyao.present)
        sheets.append(handOver(import.liuyao, container->liuyaoList()));
    if (import.bazi.present)
        sheets.append(handOver(import.bazi, container->baziList()));
    if (import.qimen.present)
        sheets.append(handOver(import.qimen, container->qimenList()));
    return {{QStringLiteral("sheets"), sheets}};
}

} // namespace

DataExchange::DataExchange(AppContainer *container, QObject *parent) : QObject(parent), m_container(container) {}

DataExchange *DataExchange::create(QQmlEngine *, QJSEngine *)
{
    return new DataExchange(appContainer());
}

void DataExchange::importExcel(const QUrl &file, const QJSValue &done)
{
    // The callback stays on this thread: a QJSValue may not be copied or dropped elsewhere.
    const int id = ++m_lastImport;
    m_importDone.insert(id, done);
    if (m_importDone.size() == 1)
        emit importingChanged();
    const QString path = localPath(file);
    const QDateTime now = QDateTime::currentDateTime();
    const QPointer<DataExchange> self(this);
    const std::shared_ptr<QSemaphore> hold = m_importHold;
    // Reading and parsing touch nothing of the UI thread (the calendar and hexagram tables
    // they use are safe to share); the records come back to it to be stored.
    QThreadPool::globalInstance()->start([self, id, path, now, hold] {
        // A held read still starts within a minute, so a test that forgets to let it go
        // fails instead of hanging.
        if (hold)
            hold->tryAcquire(1, 60000);
        auto read = std::make_shared<ReadWorkbook>(readWorkbook(path, now));
        QMetaObject::invokeMethod(
            qApp,
            [self, id, read] {
                if (self)
                    self->finishImport(id, handOverAll(*read, self->m_container));
            },
            Qt::QueuedConnection);
    });
}

void DataExchange::holdImportsForTesting(bool hold)
{
    if (hold) {
        if (!m_importHold)
            m_importHold = std::make_shared<QSemaphore>(0);
        return;
    }
    if (m_importHold) {
        // Every read waiting on it, and any later one that still holds a copy, goes on.
        m_importHold->release(1 << 20);
        m_importHold.reset();
    }
}

void DataExchange::finishImport(int id, const QVariantMap &result)
{
    QJSValue done = m_importDone.take(id);
    if (m_importDone.isEmpty())
        emit importingChanged();
    QJSEngine *engine = qjsEngine(this);
    if (done.isCallable() && engine)
        done.call({engine->toScriptValue(result)});
}

QString DataExchange::sheetMessage(const QVariantMap &sheet)
{
    const QString label = kindLabel(sheet.value(QStringLiteral("kind")).toString());
    if (sheet.contains(QStringLiteral("error")))
        return label + QStringLiteral("数据导入失败\n") + sheet.value(QStringLiteral("error")).toString();
    const int skipped = sheet.value(QStringLiteral("skipped")).toInt();
    QString text = label + QStringLiteral("数据导入成功\n导入 %1 条").arg(sheet.value(QStringLiteral("imported")).toInt());
    if (skipped > 0)
        text += QStringLiteral("，跳过 %1 行").arg(skipped);
    return text;
}

QString DataExchange::excelExportFileName()
{
    return QStringLiteral("tessory-records-%1.xlsx").arg(WallClock::now().dayText());
}

namespace {

// A record handed to the worker thread: a LiuYao record is shared with the screens, which
// may change it meanwhile, so the worker gets a copy of its own.
Liuyao ownCopy(const Liuyao &record)
{
    return Liuyao(record.fields());
}
template<typename Record>
Record ownCopy(const Record &record)
{
    return record;
}

template<typename Record>
void add(std::optional<QList<Record>> &list, const Record &record)
{
    if (!list)
        list.emplace();
    list->append(ownCopy(record));
}

template<typename Record>
void addStored(std::optional<QList<Record>> &list, RecordStore &store, const QList<qint64> &ids)
{
    if (!list)
        list.emplace();
    for (const std::optional<Record> &record : store.findByIds<Record>(ids))
        if (record)
            list->append(*record);
}

std::optional<RecordKind> kindOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return recordKindFromName(value.toString());
    bool ok = false;
    const int number = value.toInt(&ok);
    for (RecordKind kind : kAllRecordKinds)
        if (ok && int(kind) == number)
            return kind;
    return std::nullopt;
}

// The records a list's selection names, read now on the UI thread (the store is not
// shared with the worker).
excelexport::ExportRecords chosenRecords(const QVariantList &items, RecordStore &store)
{
    excelexport::ExportRecords records;
    for (const QVariant &item : items) {
        if (item.metaType() == QMetaType::fromType<Liuyao>()) {
            add(records.liuyao, item.value<Liuyao>());
        } else if (item.metaType() == QMetaType::fromType<Bazi>()) {
            add(records.bazi, item.value<Bazi>());
        } else if (item.metaType() == QMetaType::fromType<Qimen>()) {
            add(records.qimen, item.value<Qimen>());
        } else {
            const QVariantMap map = item.toMap();
            const auto kind = kindOf(map.value(QStringLiteral("kind")));
            if (!kind)
                throw excelexport::ExportError(QStringLiteral("不认识的记录种类“%1”").arg(map.value(QStringLiteral("kind")).toString()));
            QList<qint64> ids;
            for (const QVariant &id : map.value(QStringLiteral("ids")).toList())
                ids.append(id.toLongLong());
            switch (*kind) {
            case RecordKind::Liuyao: addStored(records.liuyao, store, ids); break;
            case RecordKind::Bazi: addStored(records.bazi, store, ids); break;
            case RecordKind::Qimen: addStored(records.qimen, store, ids); break;
            }
        }
    }
    return records;
}

QVariantMap exportFailure(const QString &reason)
{
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("exported"), 0},
            {QStringLiteral("message"), QStringLiteral("导出失败：%1").arg(reason)}};
}

} // namespace

void DataExchange::exportExcel(const QUrl &target, const QJSValue &done)
{
    std::shared_ptr<excelexport::ExportRecords> records;
    try {
        records = std::make_shared<excelexport::ExportRecords>(
            excelexport::readRecords(*m_container->recordStore()->get(), {}));
    } catch (...) {
        answerExport(done, exportFailure(describeError(std::current_exception())));
        return;
    }
    startExport(target, std::move(records), done);
}

void DataExchange::exportRecords(const QUrl &target, const QVariantList &items, const QJSValue &done)
{
    std::shared_ptr<excelexport::ExportRecords> records;
    QString failure;
    try {
        records = std::make_shared<excelexport::ExportRecords>(chosenRecords(items, *m_container->recordStore()->get()));
    } catch (const excelexport::ExportError &e) {
        failure = e.message();
    } catch (...) {
        failure = describeError(std::current_exception());
    }
    if (!records) {
        answerExport(done, exportFailure(failure));
        return;
    }
    startExport(target, std::move(records), done);
}

void DataExchange::startExport(const QUrl &target, std::shared_ptr<excelexport::ExportRecords> records,
                               const QJSValue &done)
{
    const int id = ++m_lastExport;
    m_exportDone.insert(id, done);
    if (m_exportDone.size() == 1)
        emit exportingChanged();
    const QString path = localPath(target);
    const QPointer<DataExchange> self(this);
    QThreadPool::globalInstance()->start([self, id, path, records] {
        QVariantMap result;
        try {
            excelexport::writeWorkbook(path, *records);
            const int count = int(records->size());
            result = {{QStringLiteral("ok"), true},
                      {QStringLiteral("exported"), count},
                      {QStringLiteral("message"), QStringLiteral("已导出 %1 条记录").arg(count)}};
        } catch (const excelexport::ExportError &e) {
            result = exportFailure(e.message());
        } catch (const std::exception &e) {
            result = exportFailure(QString::fromUtf8(e.what()));
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, id, result] {
                if (self)
                    self->finishExport(id, result);
            },
            Qt::QueuedConnection);
    });
}

void DataExchange::finishExport(int id, const QVariantMap &result)
{
    const QJSValue done = m_exportDone.take(id);
    if (m_exportDone.isEmpty())
        emit exportingChanged();
    answerExport(done, result);
}

void DataExchange::answerExport(QJSValue done, const QVariantMap &result)
{
    QJSEngine *engine = qjsEngine(this);
    if (done.isCallable() && engine)
        done.call({engine->toScriptValue(result)});
}

QString DataExchange::saveResource(const QString &resource, const QUrl &target)
{
    QFile in(resource);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("保存失败：无法读取内置文件");
    QSaveFile out(localPath(target));
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
        return QStringLiteral("保存失败：%1").arg(out.errorString());
    return {};
}

namespace {

QString downloadFolder()
{
    const QString download = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return !download.isEmpty() && QFileInfo(download).isDir() ? download : QDir::homePath();
}

} // namespace

QString DataExchange::liveStorePath() const
{
    RecordStoreHandle *handle = m_container->recordStore();
    return QDir::cleanPath(QDir(handle->documentsDirectory()).filePath(handle->currentDBName() + kExtension));
}

QUrl DataExchange::suggestedFile(const QString &name) const
{
    QString path = QDir::cleanPath(QDir(startFolder()).filePath(name));
    // The backup offered over the store it copies would only be refused.
    if (path == liveStorePath())
        path = QDir::cleanPath(QDir(downloadFolder()).filePath(name));
    if (path == liveStorePath())
        path = QDir::cleanPath(QDir::home().filePath(name));
    return QUrl::fromLocalFile(path);
}

QString DataExchange::startFolder() const
{
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    return downloadFolder();
}

void DataExchange::rememberFolder(const QString &folder)
{
    const QString path = folder.startsWith(u"file:") ? QUrl(folder).toLocalFile() : folder;
    if (!path.isEmpty())
        m_lastFolder = QDir::cleanPath(path);
}

QString DataExchange::backupFileName() const
{
    return m_container->recordStore()->currentDBName() + kExtension;
}

QString DataExchange::backupStoreFile(const QUrl &target)
{
    RecordStoreHandle *handle = m_container->recordStore();
    try {
        handle->get(); // a store never opened has no file yet
        const QString store = QDir(handle->documentsDirectory()).filePath(handle->currentDBName() + kExtension);
        ::backupStoreFile(store, localPath(target));
    } catch (const std::exception &) {
        return QStringLiteral("备份失败：%1").arg(describeError(std::current_exception()));
    }
    return {};
}

QVariantMap DataExchange::importStoreFile(const QUrl &chosen)
{
    const QString path = localPath(chosen);
    if (!path.endsWith(kExtension))
        return {{QStringLiteral("ok"), false}, {QStringLiteral("message"), QStringLiteral("请选择.vesk格式的文件")}};
    RecordStoreHandle *handle = m_container->recordStore();
    try {
        const QString name = ::importStoreFile(path, handle->documentsDirectory(),
                                               QDateTime::currentMSecsSinceEpoch());
        handle->switchTo(name);
    } catch (const std::exception &) {
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("message"), QStringLiteral("导入失败：%1\n当前数据未改变").arg(describeError(std::current_exception()))}};
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("message"), QStringLiteral("导入成功")}};
}
