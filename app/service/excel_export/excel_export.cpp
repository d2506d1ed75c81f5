#include "excel_export.h"

#include "service/excel_import/liuyao_sheet.h"
#include "service/excel_import/sheet_layout.h"
#include "store/record_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace excelexport {

namespace {

namespace L = sheetlayout;

constexpr int kFirstYearOfDateCells = 1901; // Excel's dates start in 1900, with its false 1900-02-29

// One text of a record as a cell holds it: NUL characters taken out (as the import does:
// no one typed them, and SQLite's text functions stop at them), and an underscore that
// would open an OOXML escape (_xHHHH_) escaped itself, so "_x0041_" is not read back as "A".
QString cellText(QString text)
{
    text.remove(QChar(u'\0'));
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_')
            out.append(u"_x005F_");
        else
            out.append(text.at(i));
    }
    return out;
}

QString clean(const std::optional<QString> &text)
{
    return text ? QString(*text).remove(QChar(u'\0')) : QString();
}

QString timeText(const WallClock &clock)
{
    return QStringLiteral("%1:%2").arg(clock.hour()).arg(clock.minute(), 2, 10, QChar(u'0'));
}

// The moment to the second; only where the date and time columns lose something.
bool needsExactMoment(const WallClock &clock)
{
    return clock.second() != 0 || clock.year() < kFirstYearOfDateCells;
}

// The tags joined as the import splits them, when that gives the same list back.
bool tagsJoinBack(const QStringList &tags)
{
    if (tags.isEmpty())
        return false;
    for (const QString &tag : tags)
        if (tag.isEmpty() || tag.contains(u',') || tag.contains(u'，'))
            return false;
    return true;
}

// The optional text fields that hold an empty text, by name (the import cannot tell an
// empty cell from an absent value).
template<typename Fields>
QString emptyTexts(const Fields &fields)
{
    QStringList names;
    forEachField<Fields>([&](const auto &field) {
        const auto &value = fields.*field.member;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::optional<QString>>) {
            if (value && clean(value).isEmpty())
                names.append(QString::fromLatin1(field.name));
        }
    });
    return names.join(u',');
}

QString createdAtText(const QDateTime &createdAt)
{
    if (!createdAt.isValid())
        return {};
    return createdAt.toOffsetFromUtc(WallClock::kOffsetSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString failureOf(lxw_error error)
{
    return QStringLiteral("写入工作簿时出错（%1）").arg(QString::fromUtf8(lxw_strerror(error)));
}

// One sheet being written, one row after the other.
class SheetWriter {
public:
    SheetWriter(lxw_workbook *book, const char *name, RecordKind kind, lxw_format *bold, lxw_format *date)
        : m_sheet(workbook_add_worksheet(book, name)), m_kind(kind), m_bold(bold), m_date(date)
    {
        if (!m_sheet)
            throw ExportError(QStringLiteral("无法添加工作表 %1").arg(QString::fromLatin1(name)));
    }

    // The template's columns, then the added ones.
    template<std::size_t N>
    void header(const L::Column (&columns)[N], std::initializer_list<const char *> added)
    {
        m_firstAdded = int(N);
        lxw_col_t col = 0;
        for (const L::Column &column : columns) {
            check(worksheet_write_string(m_sheet, 0, col, column.header, m_bold));
            worksheet_set_column(m_sheet, col, col, column.width, nullptr);
            ++col;
        }
        for (const char *name : added) {
            m_added.append(name);
            check(worksheet_write_string(m_sheet, 0, col, name, m_bold));
            worksheet_set_column(m_sheet, col, col, 22, nullptr);
            ++col;
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
    }

    // Starts the next record's row; its number and `id` name the record in a refusal.
    void nextRow(qint64 id)
    {
        ++m_row;
        m_id = id;
        check(worksheet_write_number(m_sheet, lxw_row_t(m_row), 0, double(m_row), nullptr));
    }

    void text(int col, const QString &value, const char *field)
    {
        const QString text = cellText(value);
        if (text.isEmpty())
            return;
        if (text.size() > kMaxCellText)
            throw ExportError(QStringLiteral("%1记录（第 %2 条，编号 %3）的“%4”有 %5 个字符，超出 Excel 单元格的上限 %6 个字符；"
                                             "请缩短后再导出，或不选这条记录")
                                  .arg(recordKindLabel(m_kind))
                                  .arg(m_row)
                                  .arg(m_id)
                                  .arg(QString::fromUtf8(field))
                                  .arg(text.size())
                                  .arg(kMaxCellText));
        check(worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(col), text.toUtf8().constData(), nullptr));
    }
    void text(int col, const std::optional<QString> &value, const char *field)
    {
        if (value)
            text(col, *value, field);
    }

    // An added column's cell, by its header.
    void added(const char *header, const QString &value)
    {
        const qsizetype index = m_added.indexOf(header);
        Q_ASSERT(index >= 0);
        text(m_firstAdded + int(index), value, header);
    }

    // The date as a date cell, or as y/m/d text before 1901 (the import reads both
    // where it reads dates at all; the exact column holds it in any case).
    void date(int col, const WallClock &clock, bool textAllowed)
    {
        if (clock.year() >= kFirstYearOfDateCells) {
            lxw_datetime day{clock.year(), clock.month(), clock.day(), 0, 0, 0};
            check(worksheet_write_datetime(m_sheet, lxw_row_t(m_row), lxw_col_t(col), &day, m_date));
        } else if (textAllowed) {
            text(col, QStringLiteral("%1/%2/%3").arg(clock.year()).arg(clock.month()).arg(clock.day()), "日期");
        }
    }

    // The tags joined with "，"; the exact list too where the joined text would not give
    // it back.
    void tags(int col, const std::optional<QStringList> &tags)
    {
        if (!tags)
            return;
        QStringList cleaned;
        for (const QString &tag : *tags)
            cleaned.append(QString(tag).remove(QChar(u'\0')));
        QStringList shown = cleaned;
        shown.removeAll(QString());
        text(col, shown.join(u'，'), "标签");
        if (!tagsJoinBack(cleaned))
            added(L::kExactTags, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(cleaned)).toJson(QJsonDocument::Compact)));
    }

    void moment(int dateCol, int timeCol, const std::optional<WallClock> &clock, bool textAllowed)
    {
        if (!clock)
            return;
        date(dateCol, *clock, textAllowed);
        text(timeCol, timeText(*clock), "时间");
        if (needsExactMoment(*clock))
            added(L::kExactMoment, clock->toString());
    }

    int row() const { return m_row; }

private:
    static void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            throw ExportError(failureOf(error));
    }

    lxw_worksheet *m_sheet;
    RecordKind m_kind;
    lxw_format *m_bold;
    lxw_format *m_date;
    QList<const char *> m_added;
    int m_firstAdded = 0;
    int m_row = 0;
    qint64 m_id = 0;
};

void writeRows(SheetWriter &w, const QList<Liuyao> &records, const std::function<void()> &step)
{
    w.header(L::kLiuyao, {L::kCreatedAt, L::kGanZhiDate, L::kYaoList, L::kExactMoment, L::kExactTags, L::kEmptyTexts});
    for (const Liuyao &record : records) {
        const LiuyaoFields &f = record.fields();
        w.nextRow(f.id);
        if (f.date) {
            w.moment(1, 2, f.date, true);
        } else if (f.ganZhiDate) {
            // "寅-甲子" is written 寅甲子 and "丙寅-甲子" 丙寅甲子, as people type them; other
            // texts live in the added column alone.
            const QString pillars = clean(f.ganZhiDate);
            const qsizetype dash = pillars.indexOf(u'-');
            if ((dash == 1 || dash == 2) && pillars.size() == dash + 3)
                w.text(1, QString(pillars).remove(dash, 1), "干支日期");
            else
                w.text(1, QStringLiteral("（无日期）"), "日期");
        } else {
            w.text(1, QStringLiteral("（无日期）"), "日期");
        }
        w.text(3, f.zhuaGua, "主卦");
        w.text(4, f.bianGua, "变卦");
        w.text(5, f.question, "问题");
        w.text(6, f.summary, "备注");
        w.tags(7, f.tags);
        w.added(L::kCreatedAt, createdAtText(f.createdAt));
        if (f.ganZhiDate)
            w.added(L::kGanZhiDate, clean(f.ganZhiDate));
        QStringList lines;
        for (YaoType line : f.yaoList)
            lines.append(excelimport::chineseYaoName(line));
        w.added(L::kYaoList, lines.join(u','));
        w.added(L::kEmptyTexts, emptyTexts(f));
        step();
    }
}

void writeRows(SheetWriter &w, const QList<Bazi> &records, const std::function<void()> &step)
{
    w.header(L::kBazi, {L::kCreatedAt, L::kLunar, L::kSolar, L::kRegion, L::kLongitude, L::kSiZhu, L::kGenderCode,
                        L::kExactMoment, L::kExactTags, L::kEmptyTexts, L::kHourUnknown.header});
    const auto longitudeText = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); };
    for (const Bazi &record : records) {
        const BaziFields &f = record.fields();
        w.nextRow(f.id);
        w.text(1, f.name, "姓名");
        w.text(2, genderOf(f.gender) == Gender::Female ? QStringLiteral("女") : QStringLiteral("男"), "性别");
        // Column D is read as a date cell only: an earlier birth lives in the exact column.
        w.moment(3, 4, f.date, true);
        // Text, not a number cell: a number is written in the C library's locale, which
        // the program's may have changed from the decimal point.
        if (f.isSolar && f.region)
            w.text(5, *f.region, "出生地");
        else if (f.isSolar && f.longitude)
            w.text(5, longitudeText(*f.longitude), "经度");
        w.text(6, f.summary, "备注");
        w.tags(7, f.tags);
        w.added(L::kCreatedAt, createdAtText(f.createdAt));
        w.added(L::kLunar, f.isLunar ? QStringLiteral("是") : QStringLiteral("否"));
        w.added(L::kSolar, f.isSolar ? QStringLiteral("是") : QStringLiteral("否"));
        if (f.region)
            w.added(L::kRegion, *f.region);
        if (f.longitude)
            w.added(L::kLongitude, longitudeText(*f.longitude));
        if (f.siZhu)
            w.added(L::kSiZhu, *f.siZhu);
        if (f.gender != qint64(Gender::Female) && f.gender != qint64(Gender::Male))
            w.added(L::kGenderCode, QString::number(f.gender));
        w.added(L::kEmptyTexts, emptyTexts(f));
        if (f.hourUnknown)
            w.added(L::kHourUnknown.header, QStringLiteral("是"));
        step();
    }
}

void writeRows(SheetWriter &w, const QList<Qimen> &records, const std::function<void()> &step)
{
    w.header(L::kQimen, {L::kCreatedAt, L::kRandomDate, L::kExactMoment, L::kExactTags, L::kEmptyTexts});
    for (const Qimen &record : records) {
        const QimenFields &f = record.fields();
        w.nextRow(f.id);
        if (f.date)
            w.moment(1, 2, f.date, true);
        else
            w.text(1, QStringLiteral("（无日期）"), "日期"); // an empty cell would skip the row
        w.text(3, f.question, "问题");
        w.text(4, f.summary, "备注");
        w.tags(5, f.tags);
        w.added(L::kCreatedAt, createdAtText(f.createdAt));
        if (f.randomDate)
            w.added(L::kRandomDate, f.randomDate->toString());
        w.added(L::kEmptyTexts, emptyTexts(f));
        step();
    }
}

// The workbook handle, closed (and so written out) exactly once.
struct Book {
    lxw_workbook *book = nullptr;
    ~Book()
    {
        if (book)
            lxw_workbook_free(book); // after a failure: nothing more is written
    }
};

} // namespace

qsizetype ExportRecords::size() const
{
    return (liuyao ? liuyao->size() : 0) + (bazi ? bazi->size() : 0) + (qimen ? qimen->size() : 0);
}

ExportRecords readRecords(RecordStore &store, const QList<RecordKind> &kinds)
{
    const Query byId{{}, {SortKey{QStringLiteral("id")}}, std::nullopt};
    ExportRecords records;
    if (kinds.isEmpty() || kinds.contains(RecordKind::Liuyao))
        records.liuyao = store.findAll<Liuyao>(byId);
    if (kinds.isEmpty() || kinds.contains(RecordKind::Bazi))
        records.bazi = store.findAll<Bazi>(byId);
    if (kinds.isEmpty() || kinds.contains(RecordKind::Qimen))
        records.qimen = store.findAll<Qimen>(byId);
    return records;
}

void writeWorkbook(const QString &path, const ExportRecords &records, const Progress &progress)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw ExportError(QStringLiteral("文件夹“%1”不存在").arg(QDir::toNativeSeparators(folder)));
    if (target.isDir())
        throw ExportError(QStringLiteral("“%1”是一个文件夹").arg(QDir::toNativeSeparators(target.absoluteFilePath())));

    // Written beside the target and renamed over it only when complete: a failure
    // midway leaves an earlier file of that name as it was.
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!part.open())
        throw ExportError(QStringLiteral("无法在文件夹“%1”中写入文件：%2").arg(QDir::toNativeSeparators(folder), part.errorString()));
    part.close();
    const QByteArray partPath = QFile::encodeName(part.fileName());
    // libxlsxwriter's row files go to the same folder, not to a /tmp that may be small.
    QByteArray tmpdir = QFile::encodeName(folder);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    Book book{workbook_new_opt(partPath.constData(), &options)};
    if (!book.book)
        throw ExportError(QStringLiteral("无法创建工作簿"));
    lxw_format *bold = workbook_add_format(book.book);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book.book);
    format_set_num_format(date, "yyyy/m/d");

    const qsizetype total = records.size();
    qsizetype written = 0;
    const auto step = [&] {
        ++written;
        if (progress && (written % 500 == 0 || written == total))
            progress(written, total);
    };
    if (records.liuyao) {
        SheetWriter sheet(book.book, "hs1", RecordKind::Liuyao, bold, date);
        writeRows(sheet, *records.liuyao, step);
    }
    if (records.bazi) {
        SheetWriter sheet(book.book, "hs2", RecordKind::Bazi, bold, date);
        writeRows(sheet, *records.bazi, step);
    }
    if (records.qimen) {
        SheetWriter sheet(book.book, "hs3", RecordKind::Qimen, bold, date);
        writeRows(sheet, *records.qimen, step);
    }
    const lxw_error closed = workbook_close(book.book);
    book.book = nullptr;
    if (closed != LXW_NO_ERROR)
        throw ExportError(failureOf(closed));
    // The temporary file was made private; the workbook is as readable as any new file.
    QFile::setPermissions(part.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename(2) replaces a file already there in one step.
    if (std::rename(partPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw ExportError(QStringLiteral("无法写入“%1”：%2")
                              .arg(QDir::toNativeSeparators(target.absoluteFilePath()), QString::fromLocal8Bit(std::strerror(errno))));
    part.setAutoRemove(false);
}

} // namespace excelexport
