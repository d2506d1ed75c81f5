#pragma once

#include <QString>

#include <exception>

namespace xlsx {

// Why a workbook could not be read, in words a user can act on (Chinese).
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Bounds on what one workbook may cost. The compressed size says nothing about the
// unpacked size (a few kilobytes can inflate to gigabytes), so every part is counted
// as it is unpacked, against both its own and the workbook's budget.
struct Limits {
    qint64 maxFileBytes = 100LL << 20;       // the .xlsx file itself
    qint64 maxPartBytes = 200LL << 20;       // one unpacked part (a sheet, the strings)
    qint64 maxTotalBytes = 600LL << 20;      // all unpacked parts together
    qint64 maxEntries = 10000;               // entries in the zip directory
    qint64 maxCellsPerSheet = 5'000'000;
    qint64 maxSharedStrings = 2'000'000;
};

} // namespace xlsx
