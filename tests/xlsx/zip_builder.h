#pragma once

// Small zip archives written byte by byte for the zip reader's tests, each with exactly
// the feature or the fault a case needs (layouts from PKWARE's APPNOTE.TXT).

#include <QByteArray>
#include <QList>

#include <stdexcept>
#include <zlib.h>

namespace ziptest {

struct Entry {
    QByteArray name;
    QByteArray content;
    quint16 method = 8;           // 0 stored, 8 deflated; any other is written as stored bytes
    quint16 flags = 0;            // bit 0 "encrypted" (the bytes stay plain), bit 3 data descriptor
    bool zip64 = false;           // sizes and offset all-ones in the directory, real ones in the extra
    quint32 crcDelta = 0;         // added to the real CRC-32
    qint64 sizeDelta = 0;         // added to the unpacked size the directory records
    qsizetype dataCut = 0;        // bytes cut from the end of the compressed data
    quint32 offsetDelta = 0;      // added to the local header's offset in the directory
};

struct Archive {
    QList<Entry> entries;
    bool zip64End = false;        // ZIP64 end record and locator, all-ones in the plain end record
    bool zip64Locator = true;     // with zip64End: false leaves the locator out (a broken archive)
    QByteArray comment;
};

inline QByteArray rawDeflate(const QByteArray &data)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(qsizetype(z.total_out));
    return out;
}

inline void put16(QByteArray &out, quint64 v)
{
    out.append(char(v & 0xff)).append(char(v >> 8 & 0xff));
}
inline void put32(QByteArray &out, quint64 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16 & 0xffff);
}
inline void put64(QByteArray &out, quint64 v)
{
    put32(out, v & 0xffffffff);
    put32(out, v >> 32);
}

// Overwrites the 32-bit field at `at`.
inline void patch32(QByteArray &bytes, qsizetype at, quint32 v)
{
    QByteArray field;
    put32(field, v);
    bytes.replace(at, 4, field);
}

inline QByteArray build(const Archive &archive)
{
    QByteArray out;
    QByteArray directory;
    for (const Entry &e : archive.entries) {
        QByteArray data = e.method == 8 ? rawDeflate(e.content) : e.content;
        data.chop(e.dataCut);
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(e.content.constData()),
                                          uInt(e.content.size()))) + e.crcDelta;
        const quint64 size = quint64(e.content.size() + e.sizeDelta);
        const quint64 offset = quint64(out.size());
        const bool descriptor = e.flags & 0x8;

        out.append("PK\3\4", 4);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, e.method);
        put32(out, 0); // time and date
        put32(out, descriptor ? 0 : crc);
        put32(out, descriptor ? 0 : quint64(data.size()));
        put32(out, descriptor ? 0 : size);
        put16(out, e.name.size());
        put16(out, 4); // an unrelated extra field, so the data does not start where the directory's lengths say
        out.append(e.name);
        out.append("\xfe\xca\0\0", 4);
        out.append(data);
        if (descriptor) {
            out.append("PK\7\x8", 4);
            put32(out, crc);
            put32(out, quint64(data.size()));
            put32(out, size);
        }

        QByteArray extra;
        if (e.zip64) {
            put16(extra, 1);
            put16(extra, 24);
            put64(extra, size);
            put64(extra, quint64(data.size()));
            put64(extra, offset);
        }
        directory.append("PK\1\2", 4);
        put16(directory, 45);
        put16(directory, 45);
        put16(directory, e.flags);
        put16(directory, e.method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, e.zip64 ? 0xffffffff : quint64(data.size()));
        put32(directory, e.zip64 ? 0xffffffff : size);
        put16(directory, e.name.size());
        put16(directory, extra.size());
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, e.zip64 ? 0xffffffff : offset + e.offsetDelta);
        directory.append(e.name);
        directory.append(extra);
    }
    const quint64 directoryAt = quint64(out.size());
    out.append(directory);
    if (archive.zip64End) {
        const quint64 recordAt = quint64(out.size());
        out.append("PK\6\6", 4);
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, quint64(archive.entries.size()));
        put64(out, quint64(archive.entries.size()));
        put64(out, quint64(directory.size()));
        put64(out, directoryAt);
        if (archive.zip64Locator) {
            out.append("PK\6\7", 4);
            put32(out, 0);
            put64(out, recordAt);
            put32(out, 1);
        }
    }
    out.append("PK\5\6", 4);
    put32(out, 0); // disks
    put16(out, archive.zip64End ? 0xffff : quint64(archive.entries.size()));
    put16(out, archive.zip64End ? 0xffff : quint64(archive.entries.size()));
    put32(out, archive.zip64End ? 0xffffffff : quint64(directory.size()));
    put32(out, archive.zip64End ? 0xffffffff : directoryAt);
    put16(out, archive.comment.size());
    out.append(archive.comment);
    return out;
}

} // namespace ziptest
