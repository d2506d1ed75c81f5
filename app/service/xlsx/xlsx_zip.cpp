#include "xlsx_zip.h"

#include <zip.h>

namespace xlsx {

namespace {

QString libzipText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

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

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (source)
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        const QString detail = libzipText(&error);
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        throw Error(QStringLiteral("不是有效的xlsx文件（无法按ZIP格式打开：%1）").arg(detail));
    }
    zip_error_fini(&error);
    if (zip_get_num_entries(m_zip, 0) > m_limits.maxEntries) {
        zip_discard(m_zip);
        m_zip = nullptr;
        throw Error(QStringLiteral("文件包含的条目过多，不是普通的Excel文件"));
    }
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::contains(const QString &name) const
{
    return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<ZipPartDevice> ZipArchive::openPart(const QString &name)
{
    zip_file_t *file = zip_fopen(m_zip, name.toUtf8().constData(), 0);
    if (!file) {
        if (!contains(name))
            throw Error(QStringLiteral("工作簿缺少 %1").arg(name));
        throw Error(QStringLiteral("无法读取 %1：%2").arg(name, libzipText(zip_get_error(m_zip))));
    }
    std::unique_ptr<ZipPartDevice> device(new ZipPartDevice(this, file, name));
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

ZipPartDevice::ZipPartDevice(ZipArchive *archive, zip_file *file, QString name)
    : m_archive(archive), m_file(file), m_name(std::move(name))
{
}

ZipPartDevice::~ZipPartDevice()
{
    zip_fclose(m_file);
}

qint64 ZipPartDevice::readData(char *data, qint64 maxSize)
{
    if (!m_failure.isEmpty())
        return -1;
    const Limits &limits = m_archive->m_limits;
    // Ask for one byte more than the budget allows, so that a part exactly at the
    // budget passes and one byte over it is caught.
    const qint64 room = std::min(limits.maxPartBytes - m_read, limits.maxTotalBytes - m_archive->m_totalRead) + 1;
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(std::min(maxSize, room)));
    if (n < 0) {
        m_failure = QStringLiteral("%1 已损坏：%2").arg(m_name, libzipText(zip_file_get_error(m_file)));
        setErrorString(m_failure);
        return -1;
    }
    m_read += n;
    m_archive->m_totalRead += n;
    if (m_read > limits.maxPartBytes || m_archive->m_totalRead > limits.maxTotalBytes) {
        m_overBudget = true;
        m_failure = partTooLarge(m_name, std::min(limits.maxPartBytes, limits.maxTotalBytes));
        setErrorString(m_failure);
        return -1;
    }
    return n;
}

} // namespace xlsx
