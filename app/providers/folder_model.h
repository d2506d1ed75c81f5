#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

// The entries of one folder for the app's file chooser: sub-folders first, then the files
// whose names match `nameFilters` (all files when empty), each group by name; hidden
// entries left out. A folder that cannot be listed (gone, not a folder, no permission)
// leaves the model empty with `error` saying why in Chinese.
class FolderModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // An absolute local path; "" lists nothing.
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    // Wildcards such as "*.xlsx", matched without regard to case.
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    // The folder above `folder`, "" at the root.
    Q_PROPERTY(QString parentFolder READ parentFolder NOTIFY folderChanged)
    Q_PROPERTY(QString error READ error NOTIFY listed)
    Q_PROPERTY(int count READ rowCount NOTIFY listed)

public:
    enum Role { NameRole = Qt::UserRole + 1, PathRole, IsFolderRole };
    Q_ENUM(Role)

    explicit FolderModel(QObject *parent = nullptr);

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList &filters);
    QString parentFolder() const;
    QString error() const { return m_error; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Lists `folder` again (a file saved or deleted meanwhile).
    Q_INVOKABLE void refresh();
    // {name, path, isFolder} of row `row`, or an empty map.
    Q_INVOKABLE QVariantMap entry(int row) const;

    // Path helpers for the chooser, so that QML never splices paths itself.
    Q_INVOKABLE static QString join(const QString &folder, const QString &name);
    Q_INVOKABLE static QString folderOf(const QString &path);
    Q_INVOKABLE static QString fileNameOf(const QString &path);
    Q_INVOKABLE static bool isFolder(const QString &path);
    Q_INVOKABLE static bool exists(const QString &path);
    Q_INVOKABLE static QUrl toUrl(const QString &path);
    Q_INVOKABLE static QString toPath(const QUrl &url);
    // The usual places that exist on this machine: [{name, path}] for 主目录, 文档, 下载, 桌面.
    Q_INVOKABLE static QVariantList places();

signals:
    void folderChanged();
    void nameFiltersChanged();
    // After each listing, whether it worked or not.
    void listed();

private:
    struct Entry {
        QString name;
        QString path;
        bool isFolder;
    };

    QString m_folder;
    QStringList m_nameFilters;
    QString m_error;
    QList<Entry> m_entries;
};
