#include "xlsx_zip_directory.h"

#include <QString>

// Record layouts from PKWARE's APPNOTE.TXT (6.3.x), sections 4.3.7 (local header),
// 4.3.12 (central directory header), 4.3.14-4.3.16 (ZIP64 end record and locator, end
// record) and 4.5.3 (ZIP64 extra field). All numbers are little-endian.

namespace xlsx {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEnd = 0x06054b50;
constexpr quint32 kZip64End = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint16 kZip64Extra = 0x0001;

constexpr quint64 kLocalSize = 30;
constexpr quint64 kCentralSize = 46;
constexpr quint64 kEndSize = 22;
constexpr quint64 kZip64EndSize = 56;
constexpr quint64 kZip64LocatorSize = 20;
constexpr quint64 kMaxComment = 0xffff;

Error notZip(const QString &detail)
{
    return Error(QStringLiteral("不是有效的xlsx文件（无法按ZIP格式打开：%1）").arg(detail));
}

// Little-endian fields of a record whose whole length was checked against the buffer.
class Record {
public:
    explicit Record(const char *at) : m_at(reinterpret_cast<const uchar *>(at)) {}
    quint16 u16(int offset) const { return quint16(m_at[offset] | m_at[offset + 1] << 8); }
    quint32 u32(int offset) const { return quint32(u16(offset)) | quint32(u16(offset + 2)) << 16; }
    quint64 u64(int offset) const { return quint64(u32(offset)) | quint64(u32(offset + 4)) << 32; }

private:
    const uchar *m_at;
};

// True when [offset, offset + length) lies inside a buffer of `size` bytes, without overflow.
bool fits(quint64 offset, quint64 length, quint64 size)
{
    return offset <= size && length <= size - offset;
}

struct DirectoryPlace {
    quint64 offset = 0;
    quint64 size = 0;
    quint64 entries = 0;
    quint64 end = 0; // where the directory must end at the latest: the first end record
};

// The end record is the last thing in the file but for a comment of up to 64 KiB, so it
// is searched for backwards from the end.
qint64 findEndRecord(QByteArrayView bytes)
{
    const quint64 size = quint64(bytes.size());
    if (size < kEndSize)
        return -1;
    const quint64 lowest = size - kEndSize > kMaxComment ? size - kEndSize - kMaxComment : 0;
    for (quint64 at = size - kEndSize + 1; at-- > lowest;) {
        const Record end(bytes.data() + at);
        if (end.u32(0) == kEnd && fits(at + kEndSize, end.u16(20), size))
            return qint64(at);
    }
    return -1;
}

// The ZIP64 end record, when a locator sits right before the end record; false when
// there is none (or it is unusable) and the plain end record must do.
bool readZip64End(QByteArrayView bytes, quint64 endAt, DirectoryPlace &place)
{
    if (endAt < kZip64LocatorSize)
        return false;
    const quint64 locatorAt = endAt - kZip64LocatorSize;
    const Record locator(bytes.data() + locatorAt);
    if (locator.u32(0) != kZip64Locator)
        return false;
    const quint64 recordAt = locator.u64(8);
    if (!fits(recordAt, kZip64EndSize, locatorAt))
        return false;
    const Record record(bytes.data() + recordAt);
    if (record.u32(0) != kZip64End)
        return false;
    place.entries = record.u64(32);
    place.size = record.u64(40);
    place.offset = record.u64(48);
    place.end = recordAt;
    return true;
}

DirectoryPlace locateDirectory(QByteArrayView bytes)
{
    const qint64 endAt = findEndRecord(bytes);
    if (endAt < 0)
        throw notZip(QStringLiteral("找不到ZIP目录的结尾记录"));
    const Record end(bytes.data() + endAt);
    DirectoryPlace place{end.u32(16), end.u32(12), end.u16(10), quint64(endAt)};
    // A writer puts all-ones in the plain record where the ZIP64 record holds the value.
    const bool needsZip64 = place.entries == 0xffff || place.size == 0xffffffff || place.offset == 0xffffffff;
    if (!readZip64End(bytes, quint64(endAt), place) && needsZip64)
        throw notZip(QStringLiteral("ZIP64目录结尾记录缺失或已损坏"));
    if (!fits(place.offset, place.size, place.end))
        throw notZip(QStringLiteral("ZIP目录超出文件范围"));
    return place;
}

// Replaces the all-ones fields of a central header with the values of its ZIP64 extra
// field, which holds exactly those fields, in this order.
bool applyZip64Extra(QByteArrayView extra, ZipEntry &entry, bool needSize, bool needCompressed, bool needOffset)
{
    quint64 at = 0;
    const quint64 length = quint64(extra.size());
    while (fits(at, 4, length)) {
        const Record field(extra.data() + at);
        const quint16 id = field.u16(0);
        const quint64 fieldSize = field.u16(2);
        at += 4;
        if (!fits(at, fieldSize, length))
            return false;
        if (id == kZip64Extra) {
            const quint64 wanted = 8 * (int(needSize) + int(needCompressed) + int(needOffset));
            if (fieldSize < wanted)
                return false;
            const Record values(extra.data() + at);
            int next = 0;
            const auto take = [&] { const quint64 v = values.u64(next); next += 8; return v; };
            if (needSize)
                entry.size = take();
            if (needCompressed)
                entry.compressedSize = take();
            if (needOffset)
                entry.localHeader = take();
            return true;
        }
        at += fieldSize;
    }
    return !(needSize || needCompressed || needOffset);
}

} // namespace

ZipDirectory readZipDirectory(QByteArrayView bytes, qint64 maxEntries)
{
    const DirectoryPlace place = locateDirectory(bytes);
    if (place.entries > quint64(maxEntries))
        throw Error(QStringLiteral("文件包含的条目过多，不是普通的Excel文件"));
    if (place.entries > place.size / kCentralSize)
        throw notZip(QStringLiteral("ZIP目录的条目数与目录长度不符"));

    ZipDirectory directory;
    directory.entries.reserve(size_t(place.entries));
    directory.byName.reserve(qsizetype(place.entries));
    const quint64 directoryEnd = place.offset + place.size;
    quint64 at = place.offset;
    for (quint64 i = 0; i < place.entries; ++i) {
        if (!fits(at, kCentralSize, directoryEnd))
            throw notZip(QStringLiteral("ZIP目录不完整"));
        const Record header(bytes.data() + at);
        if (header.u32(0) != kCentralHeader)
            throw notZip(QStringLiteral("ZIP目录已损坏"));
        ZipEntry entry;
        entry.flags = header.u16(8);
        entry.method = header.u16(10);
        entry.crc = header.u32(16);
        entry.compressedSize = header.u32(20);
        entry.size = header.u32(24);
        entry.localHeader = header.u32(42);
        const quint64 nameLength = header.u16(28);
        const quint64 extraLength = header.u16(30);
        const quint64 commentLength = header.u16(32);
        const quint64 variable = nameLength + extraLength + commentLength;
        if (!fits(at + kCentralSize, variable, directoryEnd))
            throw notZip(QStringLiteral("ZIP目录不完整"));
        const char *name = bytes.data() + at + kCentralSize;
        const QByteArrayView extra(name + nameLength, qsizetype(extraLength));
        if (!applyZip64Extra(extra, entry, entry.size == 0xffffffff, entry.compressedSize == 0xffffffff,
                             entry.localHeader == 0xffffffff))
            throw notZip(QStringLiteral("ZIP64扩展字段已损坏"));
        QByteArray key(name, qsizetype(nameLength));
        if (directory.byName.contains(key))
            throw notZip(QStringLiteral("目录中有重名的条目 %1").arg(QString::fromUtf8(key)));
        directory.byName.insert(std::move(key), qsizetype(directory.entries.size()));
        directory.entries.push_back(entry);
        at += kCentralSize + variable;
    }
    return directory;
}

QByteArrayView entryData(QByteArrayView bytes, const ZipEntry &entry, QString *problem)
{
    const quint64 size = quint64(bytes.size());
    if (!fits(entry.localHeader, kLocalSize, size) || Record(bytes.data() + entry.localHeader).u32(0) != kLocalHeader) {
        *problem = QStringLiteral("找不到条目的本地文件头");
        return {};
    }
    const Record header(bytes.data() + entry.localHeader);
    const quint64 start = entry.localHeader + kLocalSize + header.u16(26) + header.u16(28);
    if (!fits(start, entry.compressedSize, size)) {
        *problem = QStringLiteral("压缩数据超出文件范围");
        return {};
    }
    return bytes.sliced(qsizetype(start), qsizetype(entry.compressedSize));
}

} // namespace xlsx
