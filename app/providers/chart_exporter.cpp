#include "providers/chart_exporter.h"

#include "providers/app_container.h"
#include "providers/app_version.h"
#include "service/chart_export/chart_export.h"
#include "service/chart_export/print/chart_print.h"
#include "service/chart_export/record_sheet.h"
#include "service/chart_export/sheet_painter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QLibrary>
#include <QStandardPaths>
#include <QThreadPool>

#include <dlfcn.h>

namespace {

const QString kFolderKey = QStringLiteral("exportFolder");
constexpr int kNameLength = 40; // characters of a name or question kept in a file name

QString localPath(const QUrl &url)
{
    // A URL that is not a local file keeps its full text, so a plain path handed over as a URL
    // still works.
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// The Gregorian year of now in China, which marks a BaZi chart's current luck period.
int currentYear()
{
    return WallClock::now().year();
}

// `text` made fit for a file name on every system: no path separators, no characters
// Windows refuses, no control characters, no leading dots (a hidden file) and no trailing
// dots or spaces (which Windows drops); shortened without splitting a character.
QString fileNamePart(const QString &text)
{
    QString cleaned;
    // simplified() runs first, so line breaks and tabs become single spaces instead of
    // underscores. "A/B: C" comes out as "A_B_ C".
    for (const QChar ch : text.simplified()) {
        static const QString illegal = QStringLiteral("/\\:*?\"<>|");
        cleaned += illegal.contains(ch) || ch.category() == QChar::Other_Control ? QLatin1Char('_') : ch;
    }
    // Counted in code points, since cutting the UTF-16 string could split a surrogate pair. With
    // 41 of them, the first 40 stay and an ellipsis follows.
    const QList<uint> points = cleaned.toUcs4();
    if (points.size() > kNameLength)
        cleaned = QString::fromUcs4(points.constData(), kNameLength).trimmed() + QStringLiteral("…");
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    while (cleaned.endsWith(QLatin1Char('.')) || cleaned.endsWith(QLatin1Char(' ')))
        cleaned.chop(1);
    return cleaned.trimmed();
}

// The print module (tessory_print, beside libApp.so), loaded on first use and kept; null
// when it cannot be loaded, which the print dialog shows as no printer.
QLibrary *printModule()
{
    // The static initialiser runs once, even when several threads arrive together. A failed load
    // is remembered too, so the module is not tried again until the process restarts.
    static QLibrary *module = [] {
        Dl_info self{};
        // Finds the file this very function was loaded from, so the module is looked for beside it
        // and not in the working directory.
        if (dladdr(reinterpret_cast<void *>(&printModule), &self) == 0 || !self.dli_fname)
            return static_cast<QLibrary *>(nullptr);
        // The name carries no prefix or suffix; QLibrary tries the platform's own forms, such as
        // libtessory_print.so.
        auto *library = new QLibrary(QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absoluteDir().filePath(
            QStringLiteral("tessory_print")));
        if (!library->load()) {
            qWarning("tessory: the print module cannot be loaded: %s", qPrintable(library->errorString()));
            delete library;
            return static_cast<QLibrary *>(nullptr);
        }
        return library;
    }();
    return module;
}

} // namespace

ChartExporter::ChartExporter(AppContainer *container, QObject *parent) : QObject(parent), m_container(container) {}
ChartExporter::~ChartExporter() = default;

ChartExporter *ChartExporter::create(QQmlEngine *, QJSEngine *)
{
    // Unlike the container, an exporter is made for each engine that asks and is left to that
    // engine's ownership. They share the one container, and with it the remembered folder.
    return new ChartExporter(appContainer());
}

QString ChartExporter::footer()
{
    return QStringLiteral("Tessory ") + formatAppVersion(QStringLiteral(TESSORY_VERSION), QStringLiteral(TESSORY_BUILD_NUMBER));
}

std::optional<AnyRecord> ChartExporter::recordOf(const QVariant &value)
{
    std::optional<AnyRecord> record;
    forEachRecordType([&]<typename Record>(std::type_identity<Record>) {
        // The type must match exactly. A map, an undefined value or a null matches no record type
        // and gives nullopt.
        if (!record && value.metaType() == QMetaType::fromType<Record>())
            record = AnyRecord(value.value<Record>());
    });
    return record;
}

QString ChartExporter::proposedFileName(const AnyRecord &record, const QString &extension)
{
    // The visitor brings the three record types to one shape: a text, an optional date and the
    // kind. A missing name or question becomes an empty string.
    const auto [text, date, kind] = std::visit(
        []<typename Record>(const Record &r) -> std::tuple<QString, std::optional<WallClock>, RecordKind> {
            if constexpr (std::is_same_v<Record, Liuyao>)
                return {r.question(), r.fields().date, RecordKindOf<Record>::kind};
            else if constexpr (std::is_same_v<Record, Bazi>)
                return {r.name().value_or(QString()), r.date(), RecordKindOf<Record>::kind};
            else
                return {r.question().value_or(QString()), r.date(), RecordKindOf<Record>::kind};
        },
        record);
    QString name = fileNamePart(text);
    // Reached by a blank text and also by one made of dots alone, which fileNamePart strips to
    // nothing.
    if (name.isEmpty())
        name = recordKindLabel(kind);
    // The date is added after the cleaning and does not count toward the length limit. A name
    // "A/B" dated 1990-05-01 with extension "png" gives "A_B 1990-05-01.png".
    if (date && date->isValid())
        name += QLatin1Char(' ') + date->dayText();
    return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
}

QString ChartExporter::proposedFileName(const QVariant &record, const QString &extension) const
{
    const std::optional<AnyRecord> any = recordOf(record);
    // A value that is no record still gets a usable name; the export itself will refuse it later.
    return any ? proposedFileName(*any, extension) : QStringLiteral("命盘.") + extension;
}

QString ChartExporter::lastFolder() const
{
    const QString saved = m_container->recordStore()->preferences()->value(kFolderKey).toString();
    // The saved folder may have been deleted or unmounted since, so it is checked on each call.
    // The download directory comes next, then the home directory.
    if (!saved.isEmpty() && QFileInfo(saved).isDir())
        return saved;
    const QString download = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return !download.isEmpty() && QFileInfo(download).isDir() ? download : QDir::homePath();
}

void ChartExporter::rememberFolder(const QString &folder)
{
    // Stored in the same preferences that lastFolder reads, with "." and ".." parts and doubled
    // separators resolved.
    m_container->recordStore()->preferences()->setValue(kFolderKey, QDir::cleanPath(folder));
}

QUrl ChartExporter::proposedFile(const QVariant &record, const QString &extension) const
{
    return QUrl::fromLocalFile(QDir(lastFolder()).filePath(proposedFileName(record, extension)));
}

QUrl ChartExporter::proposedBatchFile(const QVariantList &records, const QString &extension) const
{
    // A single record keeps its personal file name; the count and date form is for real batches
    // and the empty list.
    if (records.size() == 1)
        return proposedFile(records.first(), extension);
    const std::optional<AnyRecord> first = records.isEmpty() ? std::nullopt : recordOf(records.first());
    // The first record names the whole batch, even if other kinds follow it.
    const QString kind = first ? recordKindLabel(std::visit([]<typename Record>(const Record &) {
                                     return RecordKindOf<Record>::kind;
                                 }, *first))
                               : QStringLiteral("命盘");
    // Three records on 2024-05-01 with extension "pdf" give the kind's label followed by " 3条
    // 2024-05-01.pdf". The date is today's, not one from the records.
    const QString name = QStringLiteral("%1 %2条 %3.%4")
                             .arg(kind).arg(records.size()).arg(WallClock::now().dayText(), extension);
    return QUrl::fromLocalFile(QDir(lastFolder()).filePath(name));
}

QList<chartsheet::Sheet> ChartExporter::sheetsOf(const QVariantList &records, QString *error) const
{
    QList<chartsheet::Sheet> sheets;
    const int year = currentYear();
    for (const QVariant &value : records) {
        const std::optional<AnyRecord> record = recordOf(value);
        if (!record) {
            *error = QStringLiteral("不是命盘记录");
            return {};
        }
        // The chart screen's late-zi view and its look at one hour leave the app as they
        // show: the draft on screen, exported while one is open, is read as the screen reads
        // it (and the sheet says so).
        const BaziCreate *bazi = m_container->baziCreate();
        const Bazi *b = std::get_if<Bazi>(&*record);
        const ChartOptions options = b && *b == bazi->draft() ? bazi->chartOptions() : m_container->chartOptions();
        sheets.append(recordSheet(*record, year, options));
    }
    if (sheets.isEmpty())
        *error = QStringLiteral("没有可导出的命盘");
    return sheets;
}

void ChartExporter::start(const QString &busyText)
{
    // Call this only when offThread follows, because its done callback is what leads to end and
    // clears the text again.
    m_busyText = busyText;
    emit busyChanged();
}

void ChartExporter::end(bool ok, const QString &message, const QUrl &file)
{
    // The busy state is lifted before finished goes out, so a handler of finished already sees the
    // cleared text.
    m_busyText.clear();
    emit busyChanged();
    emit finished(ok, message, file);
}

namespace {

// Runs `work` (which gives "" or the failure) on a worker thread and hands the outcome back
// to `self` on the GUI thread. The sheets are computed before, on the GUI thread: the
// painting and the file are what take time.
template<typename Work, typename Done>
void offThread(ChartExporter *self, Work work, Done done)
{
    // The exporter can be destroyed while the worker runs, for instance with its engine. The
    // worker must not touch it, so work has to capture copies and never the exporter.
    const QPointer<ChartExporter> guard(self);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
        const QString error = work();
        // Queued to the application object, which outlasts the exporter. The guard is tested on
        // the GUI thread, right before done uses the exporter.
        QMetaObject::invokeMethod(
            qApp, [guard, error, done] {
                if (guard)
                    done(error);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

void ChartExporter::exportImage(const QVariant &record, const QUrl &file, bool dark)
{
    // A call made during another job is dropped silently; no finished signal answers it.
    if (busy())
        return;
    QString error;
    const QList<chartsheet::Sheet> sheets = sheetsOf({record}, &error);
    const QString path = localPath(file);
    // Nothing has been started yet, so the failure is reported directly and not through end.
    if (sheets.isEmpty()) {
        emit finished(false, QStringLiteral("导出失败：") + error, {});
        return;
    }
    // Remembered before the file is written, so the next dialog opens there even if writing fails.
    rememberFolder(QFileInfo(path).absolutePath());
    start(QStringLiteral("正在导出图片…"));
    const QString text = footer();
    offThread(
        this,
        [sheet = sheets.first(), path, dark, text] {
            QString reason;
            // An empty string stands for success, so writePng has to fill in reason whenever it
            // returns false. The PDF and print jobs follow the same rule.
            return chartexport::writePng(sheet, path, dark, text, &reason) ? QString() : reason;
        },
        [this, path](const QString &reason) {
            if (reason.isEmpty())
                end(true, QStringLiteral("已导出图片：%1").arg(QFileInfo(path).fileName()), QUrl::fromLocalFile(path));
            else
                end(false, QStringLiteral("导出失败：") + reason, {});
        });
}

void ChartExporter::exportPdf(const QVariantList &records, const QUrl &file)
{
    if (busy())
        return;
    QString error;
    const QList<chartsheet::Sheet> sheets = sheetsOf(records, &error);
    const QString path = localPath(file);
    // Covers an empty selection as well as a value that is no record; error tells which of the two
    // it was.
    if (sheets.isEmpty()) {
        emit finished(false, QStringLiteral("导出失败：") + error, {});
        return;
    }
    rememberFolder(QFileInfo(path).absolutePath());
    start(QStringLiteral("正在导出PDF…"));
    const QString text = footer();
    // The sheets are captured by value, so the worker owns its list for as long as it writes. They
    // all go into the one file.
    offThread(
        this,
        [sheets, path, text] {
            QString reason;
            return chartexport::writePdf(sheets, path, text, &reason) ? QString() : reason;
        },
        [this, path](const QString &reason) {
            if (reason.isEmpty())
                end(true, QStringLiteral("已导出PDF：%1").arg(QFileInfo(path).fileName()), QUrl::fromLocalFile(path));
            else
                end(false, QStringLiteral("导出失败：") + reason, {});
        });
}

bool ChartExporter::openFile(const QUrl &file)
{
    return QDesktopServices::openUrl(file);
}

QStringList ChartExporter::printers() const
{
    QStringList names;
    // A module that did not load, or one without this symbol, leaves the list empty. print then
    // finds no matching name and refuses the job.
    if (QLibrary *module = printModule())
        if (const auto list = reinterpret_cast<ChartPrintersFunction>(module->resolve("tessory_printers")))
            list(&names);
    return names;
}

QUrl ChartExporter::pagePreview(const QVariant &record)
{
    QString error;
    const QList<chartsheet::Sheet> sheets = sheetsOf({record}, &error);
    if (sheets.isEmpty())
        return {};
    // Made at the first preview and kept for later ones. QTemporaryDir deletes the directory with
    // its images when the exporter goes.
    if (!m_previewDir)
        m_previewDir = std::make_unique<QTemporaryDir>();
    // An A4 page at 96 logical pixels an inch, drawn as it will print: the sheet at the
    // printable width, scaled down when taller than the page.
    const QSizeF page(210 / 25.4 * 96, 297 / 25.4 * 96);
    // Millimetres to logical pixels, as for the page, which comes to about 794 by 1123.
    const qreal margin = chartexport::kPageMarginMm / 25.4 * 96;
    const chartexport::SheetPainter sheet(sheets.first(), {false, footer()}, page.width() - 2 * margin);
    // One and a half device pixels per logical pixel give an image of 1191 by 1684. The device
    // pixel ratio set next lets the drawing below stay in logical units.
    QImage image((page * 1.5).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1.5);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        // Capped at 1, so a short sheet is not enlarged. A sheet twice as tall as the printable
        // area gets 0.5.
        const qreal fit = std::min(1.0, (page.height() - 2 * margin) / sheet.size().height());
        // Half of the width lost to scaling goes to the left, which centres the sheet: at 0.5 that
        // is a quarter of the printable width. Moving before scaling keeps the margin at full
        // size.
        painter.translate(margin + (page.width() - 2 * margin) * (1 - fit) / 2, margin);
        painter.scale(fit, fit);
        sheet.paint(painter);
    }
    // A new name each time: the image element caches by URL.
    const QString path = m_previewDir->filePath(QStringLiteral("page-%1.png").arg(++m_previews));
    if (!image.save(path))
        return {};
    return QUrl::fromLocalFile(path);
}

void ChartExporter::print(const QVariantList &records, const QString &printerName, int copies)
{
    if (busy())
        return;
    QString error;
    const QList<chartsheet::Sheet> sheets = sheetsOf(records, &error);
    if (sheets.isEmpty()) {
        emit finished(false, QStringLiteral("打印失败：") + error, {});
        return;
    }
    // The printers are listed again, since the chosen one may have gone while the dialog was open.
    // A match also proves that the module is loaded, which the worker relies on when it uses
    // printModule() without a null check.
    if (!printers().contains(printerName)) {
        emit finished(false, QStringLiteral("打印失败：未找到打印机“%1”").arg(printerName), {});
        return;
    }
    start(QStringLiteral("正在发送到打印机…"));
    const QString text = footer();
    offThread(
        this,
        [sheets, printerName, copies, text] {
            // The printer is made on the thread that paints on it (inside the module).
            const auto print = reinterpret_cast<ChartPrintFunction>(printModule()->resolve("tessory_print"));
            // The module can offer the printer list and still lack this function, so it is checked
            // separately.
            if (!print)
                return QStringLiteral("打印功能不可用");
            // The job just points to the sheets. They belong to this lambda's capture and so
            // outlive the call.
            const ChartPrintJob job{&sheets, printerName, copies, text};
            QString reason;
            return print(&job, &reason) ? QString() : reason;
        },
        [this, printerName](const QString &reason) {
            // Printing leaves no file, so finished carries an empty URL even on success.
            if (reason.isEmpty())
                end(true, QStringLiteral("已发送到打印机“%1”").arg(printerName), {});
            else
                end(false, QStringLiteral("打印失败：") + reason, {});
        });
}
