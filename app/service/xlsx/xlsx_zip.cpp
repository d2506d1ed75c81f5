/*
 * Unpacks the parts of a zip archive held in memory, as streams or whole, checking each against
 * its directory entry. The archive's constructor bounds the file's size and reads the directory;
 * openPart then looks up an entry, rejects what cannot be unpacked and wraps a view of its data in
 * a device. A read on the device runs through readData into Stream::read, which copies or inflates
 * and then checks length and CRC. Devices keep a plain pointer to their archive, for its buffer,
 * limits and running byte total, so the archive must outlive them.
 */
#include "xlsx_zip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace xlsx {

namespace {

constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

} // namespace

// The unread rest of one entry's data and, for a deflated entry, zlib's state. The data
// is a view into the archive's buffer, so nothing is copied before it is unpacked.
struct ZipPartDevice::Stream {
    ZipEntry entry;
    QByteArrayView input;
    z_stream z{};
    bool inflating = false;
    bool finished = false;
    quint64 produced = 0;
    uLong crc = crc32(0, nullptr, 0);

    ~Stream()
    {
        // Set only after inflateInit2 succeeded, so stored entries and failed set-ups skip
        // inflateEnd.
        if (inflating)
            inflateEnd(&z);
    }

    // Unpacks up to `room` bytes into `out`; -1 with `problem` set on broken data.
    qint64 read(char *out, quint64 room, QString *problem)
    {
        const qint64 n = entry.method == kStored ? copy(out, room) : inflateInto(out, room, problem);
        if (n < 0)
            return n;
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(out), size_t(n));
        produced += quint64(n);
        // Checked on every call, so an entry recorded as 10 bytes that has yielded 12 stops here
        // instead of unpacking to its end.
        if (produced > entry.size) {
            *problem = QStringLiteral("解压后的长度超过目录所记的 %1 字节").arg(entry.size);
            return -1;
        }
        if (finished && produced != entry.size) {
            *problem = QStringLiteral("解压后的长度与目录所记的不符");
            return -1;
        }
        // The CRC covers the whole entry, so it can be compared only once the last byte is out.
        if (finished && crc != entry.crc) {
            *problem = QStringLiteral("CRC校验不符");
            return -1;
        }
        return n;
    }

    qint64 copy(char *out, quint64 room)
    {
        const qsizetype n = qsizetype(std::min<quint64>(room, quint64(input.size())));
        std::copy_n(input.data(), n, out);
        input = input.sliced(n);
        // Set in the call that takes the last bytes, so the final checks run before those are
        // handed over; an empty entry finishes at once with 0.
        finished = input.isEmpty();
        return n;
    }

    // Fills `out` until it is full or the deflate stream ends. If `out` fills just before the end
    // marker is seen, `finished` stays false and the next call returns 0 bytes and runs the final
    // checks, so a caller must read on until 0 to have the CRC verified.
    qint64 inflateInto(char *out, quint64 room, QString *problem)
    {
        z.next_out = reinterpret_cast<Bytef *>(out);
        z.avail_out = uInt(std::min<quint64>(room, UINT_MAX));
        while (z.avail_out > 0 && !finished) {
            // zlib counts its input in uInt; the buffer is fed in pieces it can count.
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
            z.avail_in = uInt(std::min<quint64>(quint64(input.size()), UINT_MAX));
            const uInt offered = z.avail_in;
            const uInt space = z.avail_out;
            const int status = inflate(&z, Z_NO_FLUSH);
            // Drops only what zlib consumed: with 100 bytes offered and 30 left in avail_in, the
            // view moves on by 70.
            input = input.sliced(qsizetype(offered - z.avail_in));
            if (status == Z_STREAM_END) {
                finished = true;
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                *problem = QStringLiteral("压缩数据有误");
                return -1;
            } else if (z.avail_in == offered && z.avail_out == space) {
                // No progress with room to spare: the data ended, or it cannot go on.
                *problem = input.isEmpty() ? QStringLiteral("压缩数据不完整") : QStringLiteral("压缩数据有误");
                return -1;
            }
        }
        return qint64(reinterpret_cast<char *>(z.next_out) - out);
    }
};

QString partTooLarge(const QString &name, qint64 limit)
{
    return QStringLiteral("文件内容 %1 解压后超过 %2 MB，可能已损坏或不是普通的Excel文件")
        .arg(name)
        .arg(limit >> 20);
}

ZipArchive::ZipArchive(QByteArray bytes, const Limits &limits) : m_bytes(std::move(bytes)), m_limits(limits)
{
    if (m_bytes.isEmpty())
        throw Error(QStringLiteral("文件为空"));
    if (m_bytes.size() > m_limits.maxFileBytes)
        throw Error(QStringLiteral("文件超过 %1 MB").arg(m_limits.maxFileBytes >> 20));
    m_directory = readZipDirectory(m_bytes, m_limits.maxEntries);
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::contains(const QString &name) const
{
    return m_directory.find(name.toUtf8()) != nullptr;
}

std::unique_ptr<ZipPartDevice> ZipArchive::openPart(const QString &name)
{
    const ZipEntry *entry = m_directory.find(name.toUtf8());
    if (!entry)
        throw Error(QStringLiteral("工作簿缺少 %1").arg(name));
    const auto unreadable = [&](const QString &why) {
        return Error(QStringLiteral("无法读取 %1：%2").arg(name, why));
    };
    if (entry->encrypted())
        throw unreadable(QStringLiteral("内容已加密"));
    if (entry->method != kStored && entry->method != kDeflated)
        throw unreadable(QStringLiteral("不支持的压缩方式（%1）").arg(entry->method));
    // Stored data is handed out as it lies, so both lengths must agree.
    if (entry->method == kStored && entry->compressedSize != entry->size)
        throw unreadable(QStringLiteral("未压缩条目的两个长度不一致"));
    QString problem;
    const QByteArrayView data = entryData(m_bytes, *entry, &problem);
    // An empty view is also valid, for an empty entry; only `problem` tells a failure.
    if (!problem.isEmpty())
        throw unreadable(problem);

    auto stream = std::make_unique<ZipPartDevice::Stream>();
    stream->entry = *entry;
    stream->input = data;
    if (entry->method == kDeflated) {
        // Negative window bits: raw deflate data, without zlib's own header and checksum.
        if (inflateInit2(&stream->z, -MAX_WBITS) != Z_OK)
            throw unreadable(QStringLiteral("无法初始化解压"));
        stream->inflating = true;
    }
    std::unique_ptr<ZipPartDevice> device(new ZipPartDevice(this, std::move(stream), name));
    // QIODevice refuses reads until it is open, so callers get the device ready to use.
    device->open(QIODevice::ReadOnly);
    return device;
}

QByteArray ZipArchive::readPart(const QString &name)
{
    auto device = openPart(name);
    QByteArray data;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = device->read(chunk, sizeof chunk);
        if (n < 0)
            throw Error(device->failure());
        if (n == 0)
            break;
        data.append(chunk, n);
    }
    return data;
}

ZipPartDevice::ZipPartDevice(ZipArchive *archive, std::unique_ptr<Stream> stream, QString name)
    : m_archive(archive), m_stream(std::move(stream)), m_name(std::move(name))
{
}

// Defined here because deleting the unique_ptr's Stream needs the complete type.
ZipPartDevice::~ZipPartDevice() = default;

qint64 ZipPartDevice::fail(const QString &reason)
{
    m_failure = reason;
    setErrorString(m_failure);
    return -1;
}

qint64 ZipPartDevice::readData(char *data, qint64 maxSize)
{
    // A failure is final: later reads repeat it rather than resume a broken stream. This relies on
    // every reason being non-empty.
    if (!m_failure.isEmpty())
        return -1;
    if (maxSize <= 0 || m_stream->finished)
        return 0;
    const Limits &limits = m_archive->m_limits;
    // Ask for one byte more than the budget allows, so that a part exactly at the
    // budget passes and one byte over it is caught.
    const qint64 room = std::min(limits.maxPartBytes - m_read, limits.maxTotalBytes - m_archive->m_totalRead) + 1;
    QString problem;
    // With a budget of 100 and 100 bytes read, `room` is 1: a part that ends there yields 0 and
    // passes, one more byte makes 101 and fails. Once the archive's total is overspent, `room` may
    // drop to 0 for other parts, and the check below still fails them.
    const qint64 n = m_stream->read(data, quint64(std::max<qint64>(std::min(maxSize, room), 0)), &problem);
    if (n < 0)
        return fail(QStringLiteral("%1 已损坏：%2").arg(m_name, problem));
    m_read += n;
    // Never reduced, so reading the same part twice counts twice.
    m_archive->m_totalRead += n;
    if (m_read > limits.maxPartBytes || m_archive->m_totalRead > limits.maxTotalBytes) {
        m_overBudget = true;
        return fail(partTooLarge(m_name, std::min(limits.maxPartBytes, limits.maxTotalBytes)));
    }
    return n;
}

} // namespace xlsx
