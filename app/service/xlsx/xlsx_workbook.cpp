/*
 * Opens an xlsx package and streams its worksheets row by row. `fromBytes` builds an Impl and runs
 * `load`, which follows the relationships from the package to the workbook part and keeps the
 * sheet list, date system, shared strings and a date/time class per cell style. `readSheet` later
 * parses one sheet and turns each cell into a typed value with the help of those tables, so they
 * must be complete before the first row is read. Small parts go through QXmlStreamReader, sheets
 * and shared strings through PullXml. Failures are thrown as Error.
 */
#include "xlsx_workbook.h"

#include "xlsx_number_format.h"
#include "xlsx_pull_xml.h"
#include "xlsx_zip.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

namespace xlsx {

namespace {

// Excel's sheet limits: rows are 1-based up to this value, columns are counted from 1 here but
// stored 0-based, so the last stored column is 16383.
constexpr int kMaxRow = 1'048'576;
constexpr int kMaxColumn = 16'384;

// Streams one XML part and turns every failure (broken XML, a DTD, a part over its
// budget, a damaged zip entry) into an Error naming the part.
class PartXml {
public:
    // The initialisers run in the order of the members below: m_xml reads from m_device, so the
    // device has to be declared before it, and is then also destroyed after it.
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
        // The device's message comes first: a damaged or oversized entry reaches the XML reader
        // only as a failed read, and its own error would hide the cause.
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
        // Seven characters are needed: '_', 'x', four digits, '_'. The scan jumps behind the
        // closing '_', so it cannot open another escape: `_x005F_x000D_` becomes the literal text
        // `_x000D_`.
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                // One UTF-16 unit per escape; a character beyond U+FFFF is formed by two escapes
                // in a row.
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        // Also reached when the four characters are not hexadecimal, so such text stays as
        // written.
        out.append(text.at(i));
    }
    return out;
}

// Folds "a/../b" and "./" and resolves a relationship target against its base folder.
QString resolveTarget(const QString &baseDir, const QString &target)
{
    // A leading '/' means the package root, and the base is ignored. With base "xl/",
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and "../docProps/a.xml" becomes
    // "docProps/a.xml".
    QString path = target.startsWith(u'/') ? target.mid(1) : baseDir + target;
    QStringList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // A ".." at the root is dropped, so the result never climbs out of the package.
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
    // A part without relationships has no such file, so a missing one counts as an empty table.
    if (!zip.contains(relsPath))
        return rels;
    PartXml part(zip, relsPath);
    while (part.next()) {
        auto &xml = part.xml();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const auto attrs = xml.attributes();
            // External targets are addresses outside the package and must not be resolved as part
            // names.
            if (attrs.value(QLatin1String("TargetMode")) == u"External")
                continue;
            const QString type = attrs.value(QLatin1String("Type")).toString();
            // Keyed by Id; if an Id is repeated, the later entry replaces the earlier one.
            rels.insert(attrs.value(QLatin1String("Id")).toString(),
                        {type.mid(type.lastIndexOf(u'/') + 1), resolveTarget(baseDir, attrs.value(QLatin1String("Target")).toString())});
        }
    }
    return rels;
}

QString folderOf(const QString &path)
{
    // Keeps the trailing '/', so a relative target can be appended directly. Without a slash
    // lastIndexOf gives -1 and the result is empty, which is the package root.
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString relsPathOf(const QString &path)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    return folderOf(path) + QStringLiteral("_rels/") + path.mid(path.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
}

QString partOfType(const QHash<QString, Relationship> &rels, QStringView type)
{
    // A QHash has no fixed order, so this suits types that occur once per part; worksheets are
    // looked up by Id instead. An empty result means there is none.
    for (const auto &rel : rels)
        if (rel.type == type)
            return rel.target;
    return {};
}

// "BC12" → column 1 (0-based) and row 12; false when it is no cell reference.
bool parseCellRef(QStringView ref, int *column, int *row)
{
    // Letters are digits of base 26 that run from 1 to 26: "BC" is 2 * 26 + 3 = 55, stored as
    // column 54. The last valid name, "XFD", gives 16384.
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
        // Tested after each letter, so a long run of letters is refused before col can overflow.
        if (col > kMaxColumn)
            return false;
    }
    // Letters alone or digits alone are not a cell reference.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // The outputs are written only after this check, so a refused reference leaves the caller's
    // values as they were.
    if (!ok || r < 1 || r > kMaxRow)
        return false;
    *column = col - 1;
    *row = r;
    return true;
}

bool parseCellRef(QByteArrayView ref, int *column, int *row)
{
    qsizetype letters = 0;
    while (letters < ref.size() && ((ref.at(letters) >= 'A' && ref.at(letters) <= 'Z') || (ref.at(letters) >= 'a' && ref.at(letters) <= 'z')))
        ++letters;
    // Up to 3 letters and 7 digits cannot overflow an int, so the loops below need no checks of
    // their own. Other shapes go to the QStringView overload, which makes the decision.
    const bool plain = letters > 0 && letters <= 3 && letters < ref.size() && ref.size() - letters <= 7
        && std::all_of(ref.begin() + letters, ref.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!plain)
        return parseCellRef(QStringView(QString::fromUtf8(ref)), column, row);
    int col = 0;
    for (qsizetype i = 0; i < letters; ++i)
        col = col * 26 + ((ref.at(i) | 0x20) - 'a' + 1);
    int r = 0;
    for (qsizetype i = letters; i < ref.size(); ++i)
        r = r * 10 + (ref.at(i) - '0');
    if (col > kMaxColumn || r < 1 || r > kMaxRow)
        return false;
    *column = col - 1;
    *row = r;
    return true;
}

// Plain digits are read straight from the bytes; anything else (spaces, a sign, a huge
// value) goes the way QString reads numbers, so both paths accept the same texts.
std::optional<qint64> wholeNumberOf(QByteArrayView text)
{
    // 18 digits always fit a qint64, so the loop cannot overflow.
    if (!text.isEmpty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        qint64 value = 0;
        for (const char c : text)
            value = value * 10 + (c - '0');
        return value;
    }
    bool ok = false;
    const qint64 value = QString::fromUtf8(text).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> decimalOf(QByteArrayView text)
{
    // A leading '+' is excluded because from_chars does not accept one; QString below does.
    const bool plain = !text.isEmpty() && text.at(0) != '+' && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+';
    });
    if (plain) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text has to be used up: for "1.5.2" from_chars stops after "1.5", and the
        // QString path then rejects it as well.
        if (error == std::errc() && end == text.data() + text.size())
            return value;
    }
    bool ok = false;
    const double value = QString::fromUtf8(text).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// An ISO 8601 value of a cell of type "d" (written by some libraries instead of a serial).
Cell isoDateCell(const QString &text)
{
    Cell cell;
    // "2024-03-05T10:30:00" splits at 10 into a date and a time. A '-' marks the presence of a
    // date, and a date without a 'T' gets midnight.
    const qsizetype t = text.indexOf(u'T');
    const bool hasDate = text.contains(u'-');
    const QString datePart = hasDate ? (t < 0 ? text : text.left(t)) : QString();
    const QString timePart = hasDate ? (t < 0 ? QString() : text.mid(t + 1)) : text;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        QString clock = timePart;
        // The zone suffix is cut off, not applied: "10:30:00Z" stays 10:30, the clock reading as
        // written.
        clock.remove(QRegularExpression(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$")));
        time = QTime::fromString(clock, Qt::ISODateWithMs);
    }
    const QDate date = hasDate ? QDate::fromString(datePart, Qt::ISODate) : QDate();
    // What cannot be parsed is kept as text, so the content is not lost and the sheet stays
    // readable.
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

// Declared ahead because Impl::cellOf takes a reference to it; the definition follows below.
struct SheetCell;

// The state behind a Workbook: filled once by `load`, then only read by the conversion functions
// and the public methods.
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
    // One entry per `xf` of cellXfs in file order, so a cell's style number is a direct index.
    QList<FormatClass> styleClasses; // by cell style index (the "s" attribute)

    void load();
    void readWorkbookPart(const QString &path, const QHash<QString, Relationship> &rels);
    void readSharedStrings(const QString &path);
    void readStyles(const QString &path);
    void readSheet(const QString &path, const std::function<void(const Row &)> &onRow);
    Cell cellOf(const SheetCell &cell, const QString &path) const;
    Cell numberCell(QByteArrayView value, int style) const;
};

void Workbook::Impl::load()
{
    const auto packageRels = readRelationships(zip, QStringLiteral("_rels/.rels"), QString());
    QString workbookPath = partOfType(packageRels, u"officeDocument");
    // Falls back to the customary path when the package names no workbook part.
    if (workbookPath.isEmpty())
        workbookPath = QStringLiteral("xl/workbook.xml");
    if (!zip.contains(workbookPath))
        throw Error(QStringLiteral("不是Excel工作簿：缺少 %1").arg(workbookPath));
    // Targets are relative to the folder of the workbook part, not to the package root.
    const auto rels = readRelationships(zip, relsPathOf(workbookPath), folderOf(workbookPath));
    readWorkbookPart(workbookPath, rels);

    const QString strings = partOfType(rels, u"sharedStrings");
    // Both tables are optional. Without strings a cell that refers to one is an error; without
    // styles numbers are not turned into dates.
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
            // Sheets are tied to their parts by relationship Id alone; an Id without an entry is
            // skipped like the other kinds of sheet.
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
    PullXml part(zip.openPart(path), path);
    QByteArray current;
    bool inItem = false;
    // Counts the open elements from `t` inwards, so text in elements nested in `t` is kept while
    // white space between the tags of an item is not.
    int textDepth = 0;
    int phoneticDepth = 0;
    for (;;) {
        const auto token = part.next();
        if (token == PullXml::Token::EndDocument)
            break;
        if (token == PullXml::Token::Text) {
            // The runs of a rich string are simply joined: two `t` holding "ab" and "cd" give
            // "abcd".
            if (inItem && textDepth > 0 && phoneticDepth == 0)
                current.append(part.text());
        } else if (token == PullXml::Token::StartElement) {
            const auto name = part.name();
            if (sameBytes(name, "si")) {
                inItem = true;
                current.clear();
            } else if (sameBytes(name, "rPh")) {
                ++phoneticDepth; // reading aids, not part of the text
            } else if (sameBytes(name, "t") || textDepth > 0) {
                ++textDepth;
            }
        } else {
            const auto name = part.name();
            // Tested first so that the end of an element inside `t` closes that level and is not
            // matched by name.
            if (textDepth > 0) {
                --textDepth;
            } else if (sameBytes(name, "rPh")) {
                --phoneticDepth;
            } else if (sameBytes(name, "si")) {
                if (sharedStrings.size() >= zip.limits().maxSharedStrings)
                    throw Error(QStringLiteral("共享字符串超过 %1 个").arg(zip.limits().maxSharedStrings));
                // Appended even when empty: cells refer to strings by position, and a skipped item
                // would shift those after it.
                sharedStrings.append(unescapeXstring(QString::fromUtf8(current)));
                inItem = false;
            }
        }
    }
}

void Workbook::Impl::readStyles(const QString &path)
{
    PartXml part(zip, path);
    QHash<int, FormatClass> custom;
    // `xf` also occurs in cellStyleXfs, but cell style numbers count only those in cellXfs; taking
    // both would shift the table.
    bool inCellXfs = false;
    while (part.next()) {
        auto &xml = part.xml();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            const auto attrs = xml.attributes();
            if (name == u"numFmt") {
                // Filled before it is used because numFmts precedes cellXfs in a style sheet; the
                // lookup below happens at once, not at the end.
                custom.insert(attrs.value(QLatin1String("numFmtId")).toInt(), classifyFormatCode(attrs.value(QLatin1String("formatCode")).toString()));
            } else if (name == u"cellXfs") {
                inCellXfs = true;
            } else if (name == u"xf" && inCellXfs) {
                const int id = attrs.value(QLatin1String("numFmtId")).toInt();
                const auto found = custom.constFind(id);
                // A format declared in the file wins over the built-in meaning of the same id.
                styleClasses.append(found != custom.cend() ? *found : classifyBuiltinFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
}

Cell Workbook::Impl::numberCell(QByteArrayView value, int style) const
{
    Cell cell;
    const auto number = decimalOf(value);
    if (!number) {
        cell.kind = Cell::Kind::Text; // a writer that put text under a number type
        cell.text = QString::fromUtf8(value);
        return cell;
    }
    // A style number outside the table is treated as a plain number and not as an error.
    const FormatClass cls = style >= 0 && style < styleClasses.size() ? styleClasses.at(style) : FormatClass::Number;
    // With a date style 45356.5 becomes 5 March 2024, 12:00, in the 1900 system. A serial that no
    // date can show falls through and stays a number.
    if (cls != FormatClass::Number && dateFromSerial(*number, date1904, &cell.date, &cell.time)) {
        cell.kind = cls == FormatClass::Date ? Cell::Kind::Date : Cell::Kind::Time;
        // A time format shows no day, so the date filled in from the serial is removed: 0.75 is
        // just 18:00.
        if (cell.kind == Cell::Kind::Time)
            cell.date = QDate();
        return cell;
    }
    cell.kind = Cell::Kind::Number;
    cell.number = *number;
    return cell;
}

// The cell being read: its attributes and the bytes of its value, kept between cells
// so that their buffers are reused.
struct SheetCell {
    int column = 0;
    QByteArray type;
    int style = 0;
    QByteArray value;
    QByteArray inlineText;
    bool hasValue = false;
    bool hasInline = false;

    void reset(int col, QByteArrayView t, int s)
    {
        column = col;
        type.resize(t.size()); // keeps its buffer: no allocation per cell
        // A cell without a "t" attribute passes a null view, which must not be given to memcpy.
        // The bytes are copied because the view dies with the parser's next token, while the type
        // is needed at the cell's end tag.
        if (!t.isEmpty())
            std::memcpy(type.data(), t.data(), size_t(t.size()));
        style = s;
        value.resize(0); // resize, not clear: clear would free the buffer
        inlineText.resize(0);
        hasValue = hasInline = false;
    }
};

Cell Workbook::Impl::cellOf(const SheetCell &c, const QString &path) const
{
    Cell cell;
    // Inline text takes precedence over a value. A cell with neither, such as one that only
    // carries a style, stays a default Cell.
    if (c.hasInline) {
        cell.kind = Cell::Kind::Text;
        cell.text = unescapeXstring(QString::fromUtf8(c.inlineText));
    } else if (c.hasValue) {
        if (sameBytes(c.type, "s")) {
            const auto index = wholeNumberOf(c.value);
            // Refused instead of left blank: an index outside the table means the sheet and the
            // strings do not belong together.
            if (!index || *index < 0 || *index >= sharedStrings.size())
                throw Error(QStringLiteral("%1 的单元格引用了不存在的共享字符串 %2").arg(path, QString::fromUtf8(c.value)));
            cell.kind = Cell::Kind::Text;
            cell.text = sharedStrings.at(*index);
        } else if (sameBytes(c.type, "str") || sameBytes(c.type, "inlineStr")) {
            cell.kind = Cell::Kind::Text;
            cell.text = unescapeXstring(QString::fromUtf8(c.value));
        } else if (sameBytes(c.type, "b")) {
            const QByteArrayView flag = QByteArrayView(c.value).trimmed();
            cell.kind = Cell::Kind::Boolean;
            cell.number = sameBytes(flag, "1") || sameBytes(flag, "true") ? 1 : 0;
        } else if (sameBytes(c.type, "e")) {
            cell.kind = Cell::Kind::Error;
            cell.text = QString::fromUtf8(c.value);
        } else if (sameBytes(c.type, "d")) {
            cell = isoDateCell(QString::fromUtf8(c.value).trimmed());
        } else {
            // Reached for "n", for a missing type and for unknown ones; only here does the style
            // decide between number, date and time.
            cell = numberCell(c.value, c.style);
        }
    }
    return cell;
}

void Workbook::Impl::readSheet(const QString &path, const std::function<void(const Row &)> &onRow)
{
    PullXml part(zip.openPart(path), path);
    const qint64 maxCells = zip.limits().maxCellsPerSheet;
    qint64 cellCount = 0;
    // A single Row is reused for the whole sheet, so `onRow` has to copy what it wants to keep
    // after it returns.
    Row row;
    bool inRow = false;
    int lastColumn = -1;
    SheetCell cell;
    // What the next text token belongs to. Formula text is tracked only so that it can be ignored
    // and its inner tags are not taken for cell parts.
    enum class In { Other, Value, InlineText, Formula } in = In::Other;
    int inlineDepth = 0;
    int phoneticDepth = 0;

    for (;;) {
        const auto token = part.next();
        if (token == PullXml::Token::EndDocument)
            break;
        if (token == PullXml::Token::Text) {
            if (in == In::Value)
                appendBytes(cell.value, part.text());
            else if (in == In::InlineText && phoneticDepth == 0)
                appendBytes(cell.inlineText, part.text());
        } else if (token == PullXml::Token::StartElement) {
            const auto name = part.name();
            if (in == In::Value || in == In::Formula || in == In::InlineText) {
                continue; // elements inside a value: their text counts, as Excel's readers do
            } else if (sameBytes(name, "row")) {
                const auto r = part.attribute("r");
                // A row without a number follows the previous one; `number` is therefore not reset
                // between rows.
                int number = row.number + 1;
                if (!r.isEmpty()) {
                    const auto parsed = wholeNumberOf(r);
                    if (!parsed || *parsed < 1 || *parsed > kMaxRow)
                        throw Error(QStringLiteral("%1 的行号无效：%2").arg(path, QString::fromUtf8(r)));
                    number = int(*parsed);
                }
                row.number = number;
                row.cells.clear();
                inRow = true;
                lastColumn = -1;
            } else if (sameBytes(name, "c") && inRow) {
                // Counted at the start tag, before anything is stored, and for the sheet as a
                // whole.
                if (++cellCount > maxCells)
                    throw Error(QStringLiteral("工作表的单元格超过 %1 个").arg(maxCells));
                const auto ref = part.attribute("r");
                int column = 0;
                int refRow = row.number;
                if (ref.isEmpty()) {
                    // A cell without a reference stands right of the previous one; lastColumn is
                    // -1 at the start of a row, so the first gets column 0.
                    column = lastColumn + 1;
                } else if (!parseCellRef(ref, &column, &refRow) || refRow != row.number) {
                    throw Error(QStringLiteral("%1 的单元格位置无效：%2").arg(path, QString::fromUtf8(ref)));
                }
                // Only a counted column can get here too large, as parseCellRef refuses such
                // references itself.
                if (column >= kMaxColumn)
                    throw Error(QStringLiteral("%1 的列超出范围").arg(path));
                const auto style = part.attribute("s");
                // A missing, unreadable or out-of-range style number becomes 0, the first entry of
                // the table.
                const qint64 styleIndex = style.isEmpty() ? 0 : wholeNumberOf(style).value_or(0);
                cell.reset(column, part.attribute("t"), styleIndex >= 0 && styleIndex <= INT_MAX ? int(styleIndex) : 0);
                inlineDepth = phoneticDepth = 0;
            } else if (sameBytes(name, "v")) {
                cell.value.resize(0);
                cell.hasValue = true;
                in = In::Value;
            } else if (sameBytes(name, "is")) {
                ++inlineDepth;
                cell.hasInline = true;
            } else if (sameBytes(name, "rPh")) {
                ++phoneticDepth;
            } else if (sameBytes(name, "t") && inlineDepth > 0) {
                in = In::InlineText;
            } else if (sameBytes(name, "f")) {
                in = In::Formula; // the formula; its cached value follows in <v>
            }
        } else {
            const auto name = part.name();
            // While a value is open only its own end tag matters; ends of elements nested in it
            // are passed over, matching the `continue` above.
            if (in != In::Other) {
                if ((in == In::Value && sameBytes(name, "v")) || (in == In::InlineText && sameBytes(name, "t")) || (in == In::Formula && sameBytes(name, "f")))
                    in = In::Other;
            } else if (sameBytes(name, "c") && inRow) {
                // Gaps are filled with default cells so that the index equals the column: with
                // only A and C present the list has 3 entries. A column given twice keeps the
                // later cell.
                if (row.cells.size() <= cell.column)
                    row.cells.resize(cell.column + 1);
                // Converted only at the end tag, since the formula, value and inline text arrive
                // as separate tokens before it.
                row.cells[cell.column] = cellOf(cell, path);
                lastColumn = cell.column;
            } else if (sameBytes(name, "is")) {
                --inlineDepth;
            } else if (sameBytes(name, "rPh")) {
                --phoneticDepth;
            } else if (sameBytes(name, "row")) {
                inRow = false;
                // Rows without cells are not reported, so a callback must go by row.number and not
                // count its calls. Rows are delivered as they close: an error further down is
                // thrown after earlier rows were already handed out.
                if (!row.cells.isEmpty())
                    onRow(row);
            }
        }
    }
}

const Cell &Row::at(qsizetype column) const
{
    // One shared default cell answers for columns beyond the row's last stored one, so callers can
    // ask for any column without checking the length.
    static const Cell empty;
    return column >= 0 && column < cells.size() ? cells.at(column) : empty;
}

Workbook Workbook::fromBytes(QByteArray bytes, const Limits &limits)
{
    auto impl = std::make_shared<Impl>(std::move(bytes), limits);
    // Has to succeed before a Workbook exists; if it throws, the caller gets no half-loaded
    // object.
    impl->load();
    return Workbook(std::move(impl));
}

Workbook Workbook::open(const QString &path, const Limits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法打开文件：%1").arg(file.errorString()));
    // Checked before readAll, so an oversized file is never brought into memory. The shift
    // converts bytes to whole megabytes for the message: 52428800 >> 20 is 50.
    if (file.size() > limits.maxFileBytes)
        throw Error(QStringLiteral("文件超过 %1 MB").arg(limits.maxFileBytes >> 20));
    return fromBytes(file.readAll(), limits);
}

QStringList Workbook::sheetNames() const
{
    // Worksheets only, in the order the workbook part lists them.
    QStringList names;
    for (const auto &sheet : d->sheets)
        names.append(sheet.name);
    return names;
}

bool Workbook::hasSheet(const QString &name) const
{
    // An exact, case-sensitive comparison, the same as in `readSheet`.
    return sheetNames().contains(name);
}

bool Workbook::uses1904Dates() const
{
    return d->date1904;
}

void Workbook::readSheet(const QString &name, const std::function<void(const Row &)> &onRow) const
{
    // The part is parsed afresh on each call and no rows are kept. If two sheets share a name, the
    // first is read.
    for (const auto &sheet : d->sheets) {
        if (sheet.name == name) {
            d->readSheet(sheet.path, onRow);
            return;
        }
    }
    throw Error(QStringLiteral("找不到工作表 %1").arg(name));
}

} // namespace xlsx
