#pragma once

#include "xlsx_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <vector>

namespace xlsx {

// Where one entry of the archive lies and what it unpacks to, as the central directory
// says (the local headers may carry zeros there when the writer streamed the entry).
struct ZipEntry {
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint64 localHeader = 0;
    quint32 crc = 0;
    quint16 flags = 0;
    quint16 method = 0;

    bool encrypted() const { return flags & 0x1; }
};

struct ZipDirectory {
    std::vector<ZipEntry> entries;
    // By the exact bytes of the name: zip names are case-sensitive.
    QHash<QByteArray, qsizetype> byName;

    const ZipEntry *find(const QByteArray &name) const
    {
        const auto it = byName.constFind(name);
        return it == byName.constEnd() ? nullptr : &entries[size_t(*it)];
    }
};

// Reads the end record and the central directory of the archive in `bytes`. Every offset
// and size in it is checked against the buffer; throws Error (for the user) when the
// directory is broken or holds more than `maxEntries` entries.
ZipDirectory readZipDirectory(QByteArrayView bytes, qint64 maxEntries);

// The compressed data of `entry`, found through its local header (whose name and extra
// field lengths may differ from the directory's); empty with `*problem` set when the
// header or the data lies outside the buffer.
QByteArrayView entryData(QByteArrayView bytes, const ZipEntry &entry, QString *problem);

} // namespace xlsx
