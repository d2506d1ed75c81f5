#include "xlsx_workbook.h"

#include "xlsx_number_format.h"
#include "xlsx_zip.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace xlsx {

namespace {

constexpr int kMaxRow = 1'048'576;
constexpr int kMaxColumn = 16'384;

// Streams one XML part and turns every failure (broken XML, a DTD, a part over its
// budget, a damaged zip entry) into an Error naming the part.
class PartXml {
public:
    PartXml(ZipArchive &zip, const QString &name) : m_name(name), m_device(zip.openPart(name)), m_xml(m_device.get()) {}

    QXmlStreamReader &xml() { return m_xml; }

    // Next token; false at the end of the document.
    bool next()
    {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::DTD) // no entity tricks: OOXML parts never carry one
            throw Error(QStringLiteral("%1 含有不允许的DTD声明").arg(m_name));
        if (token == QXmlStreamReader::Invalid)
            fail();
        return token != QXmlStreamReader::EndDocument;
    }

    QString elementText()
    {
        QString text = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (m_xml.hasError())
            fail();
        return text;
    }

    [[noreturn]] void fail()
    {
        if (!m_device->failure().isEmpty())
            throw Error(m_device->failure());
        throw Error(QStringLiteral("%1 的XML格式错误（第%2行）：%3")
                        .arg(m_name)
                        .arg(m_xml.lineNumber())
                        .arg(m_xml.errorString()));
    }

private:
    QString m_name;
    std::unique_ptr<ZipPartDevice> m_device;
    QXmlStreamReader m_xml;
};

// OOXML text escapes characters XML cannot hold as _xHHHH_ (ECMA-376 §22.9.2.19).
QString unescapeXstring(QString text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// Folds "a/../b" and "./" and resolves a relationship target against its base folder.
QString resolveTarget(const QString &baseDir, const QString &target)
{
    QString path = target.startsWith(u'/') ? target.mid(1) : baseDir + target;
    QStringList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(u'/');
}

struct Relationship {
    QString type; // the last segment of the type URI: "officeDocument", "worksheet", ...
    QString target;
};

QHash<QString, Relationship> readRelationships(ZipArchive &zip, const QString &relsPath, const QString &baseDir)
{
    QHash<QString, Relationship> rels;
    if (!zip.contains(relsPath))
        return rels;
    PartXml part(zip, relsPath);
    while (part.next()) {
        auto &xml = part.xml();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const auto attrs = xml.attributes();
            if (attrs.value(QLatin1String("TargetMode")) == u"External")
                continue;
            const QString type = attrs.value(QLatin1String("Type")).toString();
            rels.insert(attrs.value(QLatin1String("Id")).toString(),
                        {type.mid(type.lastIndexOf(u'/') + 1), resolveTarget(baseDir, attrs.value(QLatin1String("Target")).toString())});
        }
    }
    return rels;
}

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString relsPathOf(const QString &path)
{
    return folderOf(path) + QStringLiteral("_rels/") + path.mid(path.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
}

QString partOfType(const QHash<QString, Relationship> &rels, QStringView type)
{
    for (const auto &rel : rels)
        if (rel.type == type)
            return rel.target;
    return {};
}

// "BC12" → column 1 (0-based) and row 12; false when it is no cell reference.
bool parseCellRef(QStringView ref, int *column, int *row)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            col = col * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            col = col * 26 + (c - u'a' + 1);
        else
            break;
        if (col > kMaxColumn)
            return false;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kMaxRow)
        return false;
    *column = col - 1;
    *row = r;
    return true;
}

// An ISO 8601 value of a cell of type "d" (written by some libraries instead of a serial).
Cell isoDateCell(const QString &text)
{
    Cell cell;
    const qsizetype t = text.indexOf(u'T');
    const bool hasDate = text.contains(u'-');
    const QString datePart = hasDate ? (t < 0 ? text : text.left(t)) : QString();
    const QString timePart = hasDate ? (t < 0 ? QString() : text.mid(t + 1)) : text;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        QString clock = timePart;
        clock.remove(QRegularExpression(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$")));
        time = QTime::fromString(clock, Qt::ISODateWithMs);
    }
    const QDate date = hasDate ? QDate::fromString(datePart, Qt::ISODate) : QDate();
    if ((hasDate && !date.isValid()) || !time.isValid()) {
        cell.kind = Cell::Kind::Text;
        cell.text = text;
        return cell;
    }
    cell.kind = hasDate ? Cell::Kind::Date : Cell::Kind::Time;
    cell.date = date;
    cell.time = time;
    return cell;
}

} // namespace

struct Workbook::Impl {
    Impl(QByteArray bytes, const Limits &limits) : zip(std::move(bytes), limits) {}

    struct SheetRef {
        QString name;
        QString path;
    };

    ZipArchive zip;
    QList<SheetRef> sheets;
    bool date1904 = false;
    QStringList sharedStrings;
    QList<FormatClass> styleClasses; // by cell style index (the "s" attribute)

    void load();
    void readWorkbookPart(const QString &path, const QHash<QString, Relationship> &rels);
    void readSharedStrings(const QString &path);
    void readStyles(const QString &path);
    void readSheet(const QString &path, const std::function<void(const Row &)> &onRow);
    Cell numberCell(const QString &value, int style) const;
};

void Workbook::Impl::load()
{
    const auto packageRels = readRelationships(zip, QStringLiteral("_rels/.rels"), QString());
    QString workbookPath = partOfType(packageRels, u"officeDocument");
    if (workbookPath.isEmpty())
        workbookPath = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbookPath))
        throw Error(QStringLiteral("不是Excel工作簿：缺少 %1").arg(workbookPath));
    const auto rels = readRelationships(zip, relsPathOf(workbookPath), folderOf(workbookPath));
    readWorkbookPart(workbookPath, rels);

    const QString strings = partOfType(rels, u"sharedStrings");
    if (!strings.isEmpty() && zip.contains(strings))
        readSharedStrings(strings);
    const QString styles = partOfType(rels, u"styles");
    if (!styles.isEmpty() && zip.contains(styles))
        readStyles(styles);
}

void Workbook::Impl::readWorkbookPart(const QString &path, const QHash<QString, Relationship> &rels)
{
    PartXml part(zip, path);
    while (part.next()) {
        auto &xml = part.xml();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"workbookPr") {
            const auto flag = xml.attributes().value(QLatin1String("date1904"));
            date1904 = flag == u"1" || flag == u"true";
        } else if (xml.name() == u"sheet") {
            const auto attrs = xml.attributes();
            QString id;
            for (const auto &attr : attrs)
                if (attr.name() == u"id") // r:id, whatever prefix the writer chose
                    id = attr.value().toString();
            const auto rel = rels.constFind(id);
            // Chart sheets and dialogs are not worksheets; they hold no rows.
            if (rel == rels.cend() || rel->type != u"worksheet")
                continue;
            sheets.append({attrs.value(QLatin1String("name")).toString(), rel->target});
        }
    }
}

void Workbook::Impl::readSharedStrings(const QString &path)
{
    PartXml part(zip, path);
    QString current;
    bool inItem = false;
    int phoneticDepth = 0;
    while (part.next()) {
        auto &xml = part.xml();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"si") {
                inItem = true;
                current.clear();
            } else if (name == u"rPh") {
                ++phoneticDepth; // reading aids, not part of the text
            } else if (name == u"t" && inItem && phoneticDepth == 0) {
                current += part.elementText();
            }
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == u"rPh") {
                --phoneticDepth;
            } else if (name == u"si") {
                if (sharedStrings.size() >= zip.limits().maxSharedStrings)
                    throw Error(QStringLiteral("共享字符串超过 %1 个").arg(zip.limits().maxSharedStrings));
                sharedStrings.append(unescapeXstring(current));
                inItem = false;
            }
        }
    }
}

void Workbook::Impl::readStyles(const QString &path)
{
    PartXml part(zip, path);
    QHash<int, FormatClass> custom;
    bool inCellXfs = false;
    while (part.next()) {
        auto &xml = part.xml();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            const auto attrs = xml.attributes();
            if (name == u"numFmt") {
                custom.insert(attrs.value(QLatin1String("numFmtId")).toInt(), classifyFormatCode(attrs.value(QLatin1String("formatCode")).toString()));
            } else if (name == u"cellXfs") {
                inCellXfs = true;
            } else if (name == u"xf" && inCellXfs) {
                const int id = attrs.value(QLatin1String("numFmtId")).toInt();
                const auto found = custom.constFind(id);
                styleClasses.append(found != custom.cend() ? *found : classifyBuiltinFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
}

Cell Workbook::Impl::numberCell(const QString &value, int style) const
{
    Cell cell;
    bool ok = false;
    const double number = QStringView(value).trimmed().toDouble(&ok);
    if (!ok) {
        cell.kind = Cell::Kind::Text; // a writer that put text under a number type
        cell.text = value;
        return cell;
    }
    const FormatClass cls = style >= 0 && style < styleClasses.size() ? styleClasses.at(style) : FormatClass::Number;
    if (cls != FormatClass::Number && dateFromSerial(number, date1904, &cell.date, &cell.time)) {
        cell.kind = cls == FormatClass::Date ? Cell::Kind::Date : Cell::Kind::Time;
        if (cell.kind == Cell::Kind::Time)
            cell.date = QDate();
        return cell;
    }
    cell.kind = Cell::Kind::Number;
    cell.number = number;
    return cell;
}

void Workbook::Impl::readSheet(const QString &path, const std::function<void(const Row &)> &onRow)
{
    PartXml part(zip, path);
    const qint64 maxCells = zip.limits().maxCellsPerSheet;
    qint64 cellCount = 0;
    Row row;
    bool inRow = false;
    int lastColumn = -1;

    // The cell being read.
    int column = 0;
    QString type;
    int style = 0;
    QString value;
    QString inlineText;
    bool hasValue = false;
    bool hasInline = false;
    bool inInline = false;
    int phoneticDepth = 0;

    auto finishCell = [&] {
        Cell cell;
        if (hasInline) {
            cell.kind = Cell::Kind::Text;
            cell.text = unescapeXstring(inlineText);
        } else if (hasValue) {
            if (type == u"s") {
                bool ok = false;
                const qsizetype index = value.trimmed().toLongLong(&ok);
                if (!ok || index < 0 || index >= sharedStrings.size())
                    throw Error(QStringLiteral("%1 的单元格引用了不存在的共享字符串 %2").arg(path, value));
                cell.kind = Cell::Kind::Text;
                cell.text = sharedStrings.at(index);
            } else if (type == u"str" || type == u"inlineStr") {
                cell.kind = Cell::Kind::Text;
                cell.text = unescapeXstring(value);
            } else if (type == u"b") {
                cell.kind = Cell::Kind::Boolean;
                cell.number = value.trimmed() == u"1" || value.trimmed() == u"true" ? 1 : 0;
            } else if (type == u"e") {
                cell.kind = Cell::Kind::Error;
                cell.text = value;
            } else if (type == u"d") {
                cell = isoDateCell(value.trimmed());
            } else {
                cell = numberCell(value, style);
            }
        }
        if (row.cells.size() <= column)
            row.cells.resize(column + 1);
        row.cells[column] = std::move(cell);
        lastColumn = column;
    };

    while (part.next()) {
        auto &xml = part.xml();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"row") {
                const auto r = xml.attributes().value(QLatin1String("r"));
                int number = row.number + 1;
                if (!r.isEmpty()) {
                    bool ok = false;
                    number = r.toInt(&ok);
                    if (!ok || number < 1 || number > kMaxRow)
                        throw Error(QStringLiteral("%1 的行号无效：%2").arg(path, r.toString()));
                }
                row.number = number;
                row.cells.clear();
                inRow = true;
                lastColumn = -1;
            } else if (name == u"c" && inRow) {
                if (++cellCount > maxCells)
                    throw Error(QStringLiteral("工作表的单元格超过 %1 个").arg(maxCells));
                const auto attrs = xml.attributes();
                const auto ref = attrs.value(QLatin1String("r"));
                int refRow = row.number;
                if (ref.isEmpty()) {
                    column = lastColumn + 1;
                } else if (!parseCellRef(ref, &column, &refRow) || refRow != row.number) {
                    throw Error(QStringLiteral("%1 的单元格位置无效：%2").arg(path, ref.toString()));
                }
                if (column >= kMaxColumn)
                    throw Error(QStringLiteral("%1 的列超出范围").arg(path));
                type = attrs.value(QLatin1String("t")).toString();
                style = attrs.value(QLatin1String("s")).toInt();
                value.clear();
                inlineText.clear();
                hasValue = hasInline = inInline = false;
                phoneticDepth = 0;
            } else if (name == u"v") {
                value = part.elementText();
                hasValue = true;
            } else if (name == u"is") {
                inInline = true;
                hasInline = true;
            } else if (name == u"rPh") {
                ++phoneticDepth;
            } else if (name == u"t" && inInline && phoneticDepth == 0) {
                inlineText += part.elementText();
            } else if (name == u"f") {
                part.elementText(); // the formula; its cached value follows in <v>
            }
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == u"c" && inRow) {
                finishCell();
            } else if (name == u"is") {
                inInline = false;
            } else if (name == u"rPh") {
                --phoneticDepth;
            } else if (name == u"row") {
                inRow = false;
                if (!row.cells.isEmpty())
                    onRow(row);
            }
        }
    }
}

const Cell &Row::at(qsizetype column) const
{
    static const Cell empty;
    return column >= 0 && column < cells.size() ? cells.at(column) : empty;
}

Workbook Workbook::fromBytes(QByteArray bytes, const Limits &limits)
{
    auto impl = std::make_shared<Impl>(std::move(bytes), limits);
    impl->load();
    return Workbook(std::move(impl));
}

Workbook Workbook::open(const QString &path, const Limits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开文件：%1").arg(file.errorString()));
    if (file.size() > limits.maxFileBytes)
        throw Error(QStringLiteral("文件超过 %1 MB").arg(limits.maxFileBytes >> 20));
    return fromBytes(file.readAll(), limits);
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const auto &sheet : d->sheets)
        names.append(sheet.name);
    return names;
}

bool Workbook::hasSheet(const QString &name) const
{
    return sheetNames().contains(name);
}

bool Workbook::uses1904Dates() const
{
    return d->date1904;
}

void Workbook::readSheet(const QString &name, const std::function<void(const Row &)> &onRow) const
{
    for (const auto &sheet : d->sheets) {
        if (sheet.name == name) {
            d->readSheet(sheet.path, onRow);
            return;
        }
    }
    throw Error(QStringLiteral("找不到工作表 %1").arg(name));
}

} // namespace xlsx
