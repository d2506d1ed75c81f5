#pragma once

#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "model/record_kind.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class RecordStore;

// The spreadsheet export: records to a workbook the import reads back as they were. Each
// kind's sheet has the template's columns (hs1 LiuYao, hs2 BaZi, hs3 QiMen), filled as the
// import's cell rules read them, and after them the added columns of
// service/excel_import/sheet_layout.h for what the template's columns cannot hold.
namespace excelexport {

// Why a workbook was not written, in words a user can act on (Chinese, without the
// "导出失败：" the callers put before it). Nothing is left at the target then.
class ExportError : public std::exception {
public:
    explicit ExportError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The most characters (UTF-16 code units, as Excel counts them) one cell holds. A longer
// text is refused with the record named: cut, it would come back shorter, and split over
// cells no spreadsheet program shows it as one text.
inline constexpr qsizetype kMaxCellText = 32767;

// What goes into a workbook: one list per sheet. A kind whose list is absent gets no
// sheet; an empty list gets a sheet with the header row only.
struct ExportRecords {
    std::optional<QList<Liuyao>> liuyao;
    std::optional<QList<Bazi>> bazi;
    std::optional<QList<Qimen>> qimen;

    qsizetype size() const;
};

// The records of each of `kinds` in the store, oldest id first.
ExportRecords readRecords(RecordStore &store, const QList<RecordKind> &kinds);

// Called now and then with the records written so far and their total.
using Progress = std::function<void(qsizetype written, qsizetype total)>;

// Writes the workbook to a temporary file in the target's folder (rows in order, in
// libxlsxwriter's constant-memory mode, so memory does not grow with the records) and
// renames it to `path` when complete; a file already there is replaced only then.
// Throws ExportError; the temporary file is removed on every failure.
void writeWorkbook(const QString &path, const ExportRecords &records, const Progress &progress = {});

} // namespace excelexport
