#pragma once

#include "xlsx_error.h"
#include "xlsx_zip_directory.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace xlsx {

class ZipArchive;

// One part of the archive, unpacked as it is read. Reading past the part's budget (or
// the archive's) fails like a broken stream; `budgetExceeded` then tells the reason.
class ZipPartDevice : public QIODevice {
public:
    ~ZipPartDevice() override;
    bool isSequential() const override { return true; }
    bool budgetExceeded() const { return m_overBudget; }
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    friend class ZipArchive;
    struct Stream;
    ZipPartDevice(ZipArchive *archive, std::unique_ptr<Stream> stream, QString name);
    qint64 fail(const QString &reason);
    ZipArchive *m_archive;
    std::unique_ptr<Stream> m_stream;
    QString m_name;
    qint64 m_read = 0;
    bool m_overBudget = false;
    QString m_failure;
};

// A read-only zip archive held in memory, unpacked with zlib.
class ZipArchive {
public:
    ZipArchive(QByteArray bytes, const Limits &limits);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool contains(const QString &name) const;
    // Opens a part for streaming; throws Error when it is missing or unreadable.
    std::unique_ptr<ZipPartDevice> openPart(const QString &name);
    // The whole part; throws Error beyond the budget.
    QByteArray readPart(const QString &name);

    const Limits &limits() const { return m_limits; }

private:
    friend class ZipPartDevice;
    QByteArray m_bytes; // the parts are unpacked straight from this buffer
    Limits m_limits;
    ZipDirectory m_directory;
    qint64 m_totalRead = 0;
};

// The text of an archive failure for the user.
QString partTooLarge(const QString &name, qint64 limit);

} // namespace xlsx
