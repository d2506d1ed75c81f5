#pragma once

#include "store/record_store.h"

#include <QAbstractListModel>
#include <QMetaProperty>

#include <functional>
#include <memory>

// Rows of one record kind for QML. Roles are the record type's properties by their
// names (optional fields `undefined` when absent), plus `record`, the whole value.
//
// The model holds the ids of the list in order and reads the records themselves a
// page at a time when a row is first shown: a list screen shows a dozen of 100,000.
template<typename Record>
class RecordModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    static constexpr int kRecordRole = Qt::UserRole;
    static constexpr int kFirstFieldRole = Qt::UserRole + 1;
    static constexpr int kPage = 64;

    // Told when a page of rows cannot be read; the holder then shows its failure state
    // (a blank row would pass a read error off as an empty record).
    void setReadFailureHandler(std::function<void(const QString &)> handler) { m_onReadFailure = std::move(handler); }

    void setRows(QList<qint64> ids, std::shared_ptr<RecordStore> store)
    {
        beginResetModel();
        m_ids = std::move(ids);
        m_store = std::move(store);
        m_cache.clear();
        m_cache.resize(m_ids.size());
        m_pageLoaded.assign(std::size_t((m_ids.size() + kPage - 1) / kPage), false);
        endResetModel();
    }

    // Every record of the list, in order (reads all pages still unread).
    QList<Record> records() const
    {
        QList<Record> out;
        out.reserve(m_ids.size());
        for (qsizetype row = 0; row < m_ids.size(); ++row)
            out.append(recordAt(row));
        return out;
    }

    Record recordAt(qsizetype row) const
    {
        const std::size_t page = std::size_t(row / kPage);
        if (!m_pageLoaded[page])
            loadPage(page);
        return m_cache[row].value_or(Record());
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_ids.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const QMetaObject &meta = Record::staticMetaObject;
        const int property = role - kFirstFieldRole + meta.propertyOffset();
        if (role != kRecordRole && (role < kFirstFieldRole || property >= meta.propertyCount()))
            return {};
        const Record record = recordAt(index.row());
        if (role == kRecordRole)
            return QVariant::fromValue(record);
        return meta.property(property).readOnGadget(&record);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names{{kRecordRole, QByteArrayLiteral("record")}};
        const QMetaObject &meta = Record::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            names.insert(kFirstFieldRole + i - meta.propertyOffset(), meta.property(i).name());
        return names;
    }

private:
    void loadPage(std::size_t page) const
    {
        m_pageLoaded[page] = true;
        const qsizetype from = qsizetype(page) * kPage;
        const QList<qint64> ids = m_ids.mid(from, kPage);
        try {
            const QList<std::optional<Record>> rows = m_store->template findByIds<Record>(ids);
            for (qsizetype i = 0; i < rows.size(); ++i)
                m_cache[from + i] = rows[i];
        } catch (const StoreError &error) {
            qCWarning(lcStore).noquote() << "读取记录失败:" << error.message();
            if (m_onReadFailure)
                m_onReadFailure(error.message());
        }
    }

    QList<qint64> m_ids;
    std::shared_ptr<RecordStore> m_store;
    mutable QList<std::optional<Record>> m_cache;
    mutable std::vector<bool> m_pageLoaded;
    std::function<void(const QString &)> m_onReadFailure;
};
