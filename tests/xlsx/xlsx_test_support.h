#pragma once

// Workbooks for tests, written by libxlsxwriter, and a way to alter one part of a
// finished workbook (to make damaged or unusual files from good ones).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <xlsxwriter.h>
#include <zip.h>

#include <functional>
#include <stdexcept>

namespace xlsxtest {

// A workbook being written; closed (written out) by `close` or the destructor.
class Book {
public:
    explicit Book(const QString &path, bool constantMemory = false) : m_path(path.toUtf8())
    {
        lxw_workbook_options options{};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        m_book = workbook_new_opt(m_path.constData(), &options);
        if (!m_book)
            throw std::runtime_error("workbook_new_opt failed");
    }
    ~Book() { close(); }
    Book(const Book &) = delete;
    Book &operator=(const Book &) = delete;

    lxw_worksheet *sheet(const char *name) { return workbook_add_worksheet(m_book, name); }
    lxw_format *format(const char *numFormat)
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, numFormat);
        return f;
    }
    lxw_format *builtinFormat(uint8_t index)
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format_index(f, index);
        return f;
    }
    void close()
    {
        if (m_book && workbook_close(m_book) != LXW_NO_ERROR)
            throw std::runtime_error("workbook_close failed");
        m_book = nullptr;
    }

private:
    QByteArray m_path;
    lxw_workbook *m_book = nullptr;
};

inline void text(lxw_worksheet *sheet, int row, int col, const QString &value)
{
    worksheet_write_string(sheet, row, col, value.toUtf8().constData(), nullptr);
}

inline void number(lxw_worksheet *sheet, int row, int col, double value, lxw_format *format = nullptr)
{
    worksheet_write_number(sheet, row, col, value, format);
}

inline void dateTime(lxw_worksheet *sheet, int row, int col, int y, int m, int d, int hh, int mm, double ss,
                     lxw_format *format)
{
    lxw_datetime dt{y, m, d, hh, mm, ss};
    worksheet_write_datetime(sheet, row, col, &dt, format);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Copies the zip at `from` to `to`, passing each entry's content through `change`
// (which sees the entry name and may return a new content, or return false to drop it).
inline void rewriteParts(const QString &from, const QString &to,
                         const std::function<bool(const QString &name, QByteArray &content)> &change)
{
    int err = 0;
    zip_t *in = zip_open(from.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!in)
        throw std::runtime_error("cannot open source zip");
    QFile::remove(to);
    zip_t *out = zip_open(to.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!out)
        throw std::runtime_error("cannot create target zip");
    QList<QByteArray> keep; // libzip reads the buffers only at zip_close
    const zip_int64_t n = zip_get_num_entries(in, 0);
    keep.reserve(n + 1);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(in, i, 0));
        zip_stat_t st;
        zip_stat_index(in, i, 0, &st);
        QByteArray content(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t *f = zip_fopen_index(in, i, 0);
        zip_fread(f, content.data(), st.size);
        zip_fclose(f);
        if (!change(name, content))
            continue;
        keep.append(content);
        zip_source_t *src = zip_source_buffer(out, keep.last().constData(), keep.last().size(), 0);
        zip_file_add(out, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(out);
    zip_discard(in);
}

// Adds one entry (or replaces it) in a zip file.
inline void putPart(const QString &from, const QString &to, const QString &name, const QByteArray &content)
{
    bool replaced = false;
    rewriteParts(from, to, [&](const QString &entry, QByteArray &data) {
        if (entry == name) {
            data = content;
            replaced = true;
        }
        return true;
    });
    if (!replaced) {
        int err = 0;
        zip_t *out = zip_open(to.toUtf8().constData(), 0, &err);
        zip_source_t *src = zip_source_buffer(out, content.constData(), content.size(), 0);
        zip_file_add(out, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
        zip_close(out);
    }
}

} // namespace xlsxtest
