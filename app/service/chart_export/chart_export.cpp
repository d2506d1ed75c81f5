#include "service/chart_export/chart_export.h"

#include "service/chart_export/sheet_painter.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <csetjmp>
#include <functional>

#include <png.h>

namespace chartexport {

namespace {

// Why `path` cannot be written, before anything is tried; "" when it may be.
QString refuseTarget(const QString &path)
{
    const QFileInfo target(path);
    if (path.trimmed().isEmpty())
        return QStringLiteral("没有指定文件");
    if (target.isDir())
        return QStringLiteral("“%1”是一个文件夹").arg(target.fileName());
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (!folder.isDir())
        return QStringLiteral("“%1”不是文件夹").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (!folder.isWritable())
        return QStringLiteral("没有写入文件夹“%1”的权限").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (target.exists() && !target.isWritable())
        return QStringLiteral("文件“%1”是只读的").arg(target.fileName());
    return {};
}

// The reason a save file failed, in the user's words.
QString describe(const QSaveFile &file)
{
    switch (file.error()) {
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
        return QStringLiteral("无法写入文件，磁盘可能已满（%1）").arg(file.errorString());
    case QFileDevice::PermissionsError:
        return QStringLiteral("没有写入权限（%1）").arg(file.errorString());
    case QFileDevice::OpenError:
        return QStringLiteral("无法创建文件（%1）").arg(file.errorString());
    case QFileDevice::RenameError:
        return QStringLiteral("无法替换原有文件（%1）").arg(file.errorString());
    default:
        return QStringLiteral("无法写入文件（%1）").arg(file.errorString());
    }
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// The image as a PNG on `device`; false when libpng or the device failed. Written here
// instead of through QImageWriter, whose PNG writer lets libpng try every row filter on every
// row: for a chart (flat colour and text) no filter at zlib level 3 packs as small within a
// few per cent, in a quarter of the time (30 ms instead of 120 for a BaZi chart of 1440 ×
// 2300 pixels). Nothing with a destructor may live in this function: libpng leaves it by
// longjmp on an error.
bool encodePng(const QImage &image, QIODevice *device)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(
        png, device,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto *out = static_cast<QIODevice *>(png_get_io_ptr(p));
            if (out->write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
                png_error(p, "write failed");
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 3);
    // Density: two pixels a point at 96 a inch, so viewers that honour it show it at size.
    const auto perMetre = png_uint_32(std::lround(96 * 2 / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // RGB32 rows are B, G, R, 0xff in memory on a little-endian machine; libpng swaps and
    // drops the filler byte as it writes.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Qt names each glyph of an embedded face by the lowest code point that maps to it. The CJK
// faces share one glyph between an ideograph and its radical form (Kangxi radicals, the CJK
// radicals supplement), so "子" would be copied out of the PDF as "⼦" (U+2F26) and "门" as
// "⻔" (U+2ED4): they look the same and no search finds them. A space shares its glyph with
// the tab. Every text-to-glyph entry of the PDF's ToUnicode maps is set back to the
// ideograph that shares the radical's glyph in the face the sheets use, and to the space.
// The maps are plain streams with a direct length; the objects after a changed one move,
// and the cross-reference table is written again.
const QHash<char16_t, char16_t> &radicalIdeographs()
{
    static const QHash<char16_t, char16_t> map = [] {
        QHash<char16_t, char16_t> result;
        const QRawFont face = QRawFont::fromFont(sheetFont(16), QFontDatabase::SimplifiedChinese);
        if (!face.isValid())
            return result;
        QString radicals;
        for (char16_t r = 0x2E80; r <= 0x2FDF; ++r)
            radicals += QChar(r);
        QString ideographs;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(c);
        const QList<quint32> radicalGlyphs = face.glyphIndexesForString(radicals);
        const QList<quint32> ideographGlyphs = face.glyphIndexesForString(ideographs);
        QHash<quint32, char16_t> byGlyph;
        for (qsizetype i = ideographGlyphs.size() - 1; i >= 0; --i)
            if (ideographGlyphs[i] != 0)
                byGlyph.insert(ideographGlyphs[i], char16_t(0x4E00 + i));
        for (qsizetype i = 0; i < radicalGlyphs.size(); ++i)
            if (const auto it = byGlyph.constFind(radicalGlyphs[i]); radicalGlyphs[i] != 0 && it != byGlyph.cend())
                result.insert(char16_t(0x2E80 + i), *it);
        return result;
    }();
    return map;
}

QByteArray fixedTextMaps(const QByteArray &pdf)
{
    QSet<int> maps;
    static const QRegularExpression mapRef(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    for (auto it = mapRef.globalMatch(QString::fromLatin1(pdf)); it.hasNext();)
        maps.insert(it.next().captured(1).toInt());
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    if (maps.isEmpty() || xref < 0)
        return pdf;
    // The table: "xref\n0 N\n" and N entries of 20 bytes.
    const qsizetype headerEnd = pdf.indexOf('\n', xref + 6);
    const QList<QByteArray> header = pdf.mid(xref + 6, headerEnd - xref - 6).trimmed().split(' ');
    if (header.size() != 2 || header[0] != "0")
        return pdf;
    const int count = header[1].toInt();
    const qsizetype trailer = headerEnd + 1 + qsizetype(count) * 20;
    if (count <= 0 || trailer > pdf.size() || !pdf.mid(trailer).startsWith("trailer"))
        return pdf;
    QList<qsizetype> offsets(count, -1);
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(headerEnd + 1 + qsizetype(i) * 20, 20);
        if (entry.size() == 20 && entry[17] == 'n')
            offsets[i] = entry.left(10).toLongLong();
    }
    static const QRegularExpression target(QStringLiteral("(<[0-9A-F]{4}> <[0-9A-F]{4}> )(<[0-9A-F]{4}>|\\[[^\\]]*\\])"));
    static const QRegularExpression code(QStringLiteral("<([0-9A-F]{4})>"));
    const auto fixCode = [](const QString &hex) {
        const char16_t point = char16_t(hex.toUShort(nullptr, 16));
        if (point == u'\t')
            return QStringLiteral("0020");
        if (const auto it = radicalIdeographs().constFind(point); it != radicalIdeographs().cend())
            return QStringLiteral("%1").arg(uint(*it), 4, 16, QLatin1Char('0')).toUpper();
        return hex;
    };
    // Object spans in file order, each replaced where it is a text map.
    QList<std::pair<qsizetype, int>> order;
    for (int i = 1; i < count; ++i)
        if (offsets[i] >= 0)
            order.append({offsets[i], i});
    std::sort(order.begin(), order.end());
    QByteArray out = pdf.left(order.isEmpty() ? xref + 1 : order.first().first);
    QList<qsizetype> moved = offsets;
    for (qsizetype k = 0; k < order.size(); ++k) {
        const auto [start, object] = order[k];
        const qsizetype end = k + 1 < order.size() ? order[k + 1].first : xref + 1;
        QByteArray span = pdf.mid(start, end - start);
        moved[object] = out.size();
        const QByteArray head = QByteArray::number(object) + " 0 obj\n<< /Length ";
        const qsizetype streamAt = span.indexOf(">>\nstream\n");
        if (maps.contains(object) && span.startsWith(head) && streamAt > 0) {
            const qsizetype length = span.mid(head.size(), streamAt - head.size()).trimmed().toLongLong();
            const qsizetype body = streamAt + 10;
            if (length > 0 && body + length <= span.size()) {
                QString text = QString::fromLatin1(span.mid(body, length));
                QString fixed;
                qsizetype last = 0;
                for (auto it = target.globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    fixed += QStringView(text).mid(last, m.capturedStart(2) - last);
                    // A range of several glyphs mapped to one start code counts up from it:
                    // only a single glyph's code, or each code of a list, is one glyph's.
                    const bool single = m.captured(1).left(6) == m.captured(1).mid(7, 6);
                    QString dest = m.captured(2);
                    if (dest.startsWith(QLatin1Char('[')) || single) {
                        QString mapped;
                        qsizetype at = 0;
                        for (auto c = code.globalMatch(dest); c.hasNext();) {
                            const QRegularExpressionMatch cm = c.next();
                            mapped += dest.mid(at, cm.capturedStart(1) - at) + fixCode(cm.captured(1));
                            at = cm.capturedEnd(1);
                        }
                        dest = mapped + dest.mid(at);
                    }
                    fixed += dest;
                    last = m.capturedEnd(2);
                }
                fixed += QStringView(text).mid(last);
                const QByteArray stream = fixed.toLatin1();
                span = head + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + span.mid(body + length);
            }
        }
        out += span;
    }
    const qsizetype newXref = out.size();
    out += "xref\n0 " + QByteArray::number(count) + " \n";
    out += pdf.mid(headerEnd + 1, 20); // the free head of the list
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(headerEnd + 1 + qsizetype(i) * 20, 20);
        out += moved[i] >= 0 ? QByteArray::number(moved[i]).rightJustified(10, '0') + entry.mid(10) : entry;
    }
    QByteArray tail = pdf.mid(trailer);
    const qsizetype startxref = tail.lastIndexOf("startxref\n");
    if (startxref < 0)
        return pdf;
    tail = tail.left(startxref) + "startxref\n" + QByteArray::number(newXref) + " \n%%EOF\n";
    return out + tail;
}

} // namespace

void paintPages(QPainter &painter, const std::function<bool()> &newPage, const QList<chartsheet::Sheet> &sheets,
                const QString &footer, qreal pageWidth, qreal pageHeight, qreal dpi)
{
    const qreal deviceScale = dpi / 96.0;
    const qreal logicalWidth = pageWidth / deviceScale;
    const qreal logicalHeight = pageHeight / deviceScale;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !newPage())
            return;
        const SheetPainter sheet(sheets[i], SheetLook{false, footer}, logicalWidth);
        const QSizeF size = sheet.size();
        const qreal fit = std::min({1.0, logicalWidth / size.width(), logicalHeight / size.height()});
        painter.save();
        // A scaled-down sheet stays centred across the page.
        painter.translate((pageWidth - size.width() * fit * deviceScale) / 2, 0);
        painter.scale(deviceScale * fit, deviceScale * fit);
        sheet.paint(painter);
        painter.restore();
    }
}

bool writePng(const chartsheet::Sheet &sheet, const QString &path, bool dark, const QString &footer, QString *error)
{
    if (const QString refused = refuseTarget(path); !refused.isEmpty())
        return fail(error, refused);
    const SheetPainter painter(sheet, SheetLook{dark, footer});
    const QSize pixels = (painter.size() * 2).toSize();
    // Opaque: the sheet paints its own background, and PNG stores three channels instead of four.
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return fail(error, QStringLiteral("图片太大，内存不足"));
    image.setDevicePixelRatio(2);
    {
        QPainter p(&image);
        painter.paint(p);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, describe(file));
    if (!encodePng(image, &file)) {
        const QString reason = file.error() != QFileDevice::NoError
            ? QStringLiteral("无法写入文件，磁盘可能已满（%1）").arg(file.errorString())
            : QStringLiteral("无法生成PNG图片");
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, describe(file));
    return true;
}

bool writePdf(const QList<chartsheet::Sheet> &sheets, const QString &path, const QString &footer, QString *error)
{
    if (sheets.isEmpty())
        return fail(error, QStringLiteral("没有可导出的命盘"));
    if (const QString refused = refuseTarget(path); !refused.isEmpty())
        return fail(error, refused);
    // Painted in memory first: the file is written in one go, and the text maps mended.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Tessory"));
        pdf.setTitle(sheets.first().title.isEmpty() ? sheets.first().kindLabel : sheets.first().title);
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                                      QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&pdf))
            return fail(error, QStringLiteral("无法生成PDF"));
        paintPages(painter, [&pdf] { return pdf.newPage(); }, sheets, footer, pdf.width(), pdf.height(),
                   pdf.resolution());
        painter.end();
    }
    const QByteArray bytes = fixedTextMaps(buffer.data());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, describe(file));
    if (file.write(bytes) != bytes.size()) {
        // A short write is the disk filling up (or a quota) far more often than anything else.
        const QString reason = QStringLiteral("无法写入文件，磁盘可能已满（%1）").arg(file.errorString());
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, describe(file));
    return true;
}

} // namespace chartexport
