/*
 * Reads one local folder from disk and swaps the result in under a model reset. Setting a folder
 * or different filters ends in refresh(), which builds the rows and the error text in locals
 * before it touches the members. The listing runs synchronously in the caller and nothing here
 * watches the disk, so later changes show only after another refresh(). The static path helpers
 * use no model state.
 */
#include "providers/folder_model.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

FolderModel::FolderModel(QObject *parent) : QAbstractListModel(parent) {}

void FolderModel::setFolder(const QString &folder)
{
    // An empty folder is kept empty, since QDir would read "" as the current directory. Other
    // paths are made absolute and normalised, so "/a/b/../c/" and "/a/c" compare equal below.
    const QString clean = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    if (clean == m_folder) {
        refresh();
        return;
    }
    m_folder = clean;
    // Handlers of this signal still see the old rows and error; the new ones are in place by
    // listed().
    emit folderChanged();
    refresh();
}

void FolderModel::setNameFilters(const QStringList &filters)
{
    if (filters == m_nameFilters)
        return;
    m_nameFilters = filters;
    emit nameFiltersChanged();
    refresh();
}

QString FolderModel::parentFolder() const
{
    if (m_folder.isEmpty() || QDir(m_folder).isRoot())
        return {};
    // The stored path has no trailing slash, so its last part counts as a file name and is cut
    // off: "/a/b" gives "/a".
    return QFileInfo(m_folder).absolutePath();
}

void FolderModel::refresh()
{
    QList<Entry> entries;
    QString error;
    const QFileInfo info(m_folder);
    if (m_folder.isEmpty()) {
        // nothing to list
    } else if (!info.exists()) {
        error = QStringLiteral("文件夹“%1”不存在或已被移走").arg(m_folder);
    } else if (!info.isDir()) {
        error = QStringLiteral("“%1”不是文件夹").arg(m_folder);
    } else if (!info.isReadable() || !info.isExecutable()) {
        // On Unix a folder needs read permission to list its names and execute permission to reach
        // its entries, so lacking either ends here.
        error = QStringLiteral("没有权限打开文件夹“%1”").arg(m_folder);
    } else {
        QDir dir(m_folder);
        // QDir hides what it cannot read as an empty listing; the checks above tell the
        // two apart. Broken links are left out with the hidden entries.
        const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Set only after the sub-folders are read: name filters apply to folders too, and "*.xlsx"
        // would hide nearly all of them.
        dir.setNameFilters(m_nameFilters);
        const QFileInfoList files = dir.entryInfoList(QDir::Files);
        QCollator collator;
        // Compares digit runs as numbers, so "file2" comes before "file10".
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto byName = [&](const Entry &a, const Entry &b) { return collator.compare(a.name, b.name) < 0; };
        for (const QFileInfo &f : folders)
            entries.append({f.fileName(), f.absoluteFilePath(), true});
        std::sort(entries.begin(), entries.end(), byName);
        // With three folders this is 3, and the second sort starts there, leaving the folders in
        // front.
        const auto firstFile = entries.size();
        for (const QFileInfo &f : files)
            entries.append({f.fileName(), f.absoluteFilePath(), false});
        std::sort(entries.begin() + firstFile, entries.end(), byName);
    }
    // The error changes together with the rows. Both `count` and `error` notify through listed(),
    // so it is emitted last, when they agree.
    beginResetModel();
    m_entries = std::move(entries);
    m_error = error;
    endResetModel();
    emit listed();
}

int FolderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FolderModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return e.name;
    case PathRole:
        return e.path;
    case IsFolderRole:
        return e.isFolder;
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderModel::roleNames() const
{
    return {{NameRole, "name"}, {PathRole, "path"}, {IsFolderRole, "isFolder"}};
}

QVariantMap FolderModel::entry(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return {};
    const Entry &e = m_entries.at(row);
    return {{QStringLiteral("name"), e.name}, {QStringLiteral("path"), e.path}, {QStringLiteral("isFolder"), e.isFolder}};
}

QString FolderModel::join(const QString &folder, const QString &name)
{
    // An absolute `name` replaces the folder: "/a" with "/b/c" gives "/b/c". A relative one may
    // climb: "/a" with "../c" gives "/c".
    return QDir::cleanPath(QDir(folder).filePath(name));
}

QString FolderModel::folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

QString FolderModel::fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

bool FolderModel::isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool FolderModel::exists(const QString &path)
{
    return QFileInfo::exists(path);
}

QUrl FolderModel::toUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

QString FolderModel::toPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

QVariantList FolderModel::places()
{
    const std::pair<const char16_t *, QStandardPaths::StandardLocation> wanted[] = {
        {u"主目录", QStandardPaths::HomeLocation},
        {u"文档", QStandardPaths::DocumentsLocation},
        {u"下载", QStandardPaths::DownloadLocation},
        {u"桌面", QStandardPaths::DesktopLocation},
    };
    QVariantList places;
    // Locations that resolve to the same path are listed once, under the name that comes first in
    // `wanted`.
    QStringList seen;
    const QString home = QDir::homePath();
    for (const auto &[name, location] : wanted) {
        const QString path = QDir::cleanPath(QStandardPaths::writableLocation(location));
        // Without an XDG folder of its own a place falls back to the home folder itself:
        // listing that twice would only confuse.
        if (path.isEmpty() || seen.contains(path) || !QFileInfo(path).isDir()
            || (location != QStandardPaths::HomeLocation && path == home))
            continue;
        seen.append(path);
        places.append(QVariantMap{{QStringLiteral("name"), QString::fromUtf16(name)}, {QStringLiteral("path"), path}});
    }
    return places;
}
