#pragma once

#include "store/record_store.h"

#include <QAbstractListModel>
#include <QMetaProperty>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>

// The ids of a list's rows and which of them the user selected, whatever the kind. The
// selection is kept by id and only ever holds ids of the rows shown: a reload keeps the
// selected rows still listed and drops the others, so a batch action never reaches a record
// the user can no longer see.
class RecordRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    static constexpr int kSelectedRole = Qt::UserRole + 1000;

    // Told after every change of the selection.
    void setSelectionHandler(std::function<void()> handler) { m_onSelection = std::move(handler); }

    qsizetype selectedCount() const { return m_selected.size(); }
    qint64 idAt(qsizetype row) const { return m_ids.value(row, -1); }
    bool isSelected(qsizetype row) const { return row >= 0 && row < m_ids.size() && m_selected.contains(m_ids[row]); }
    // The selected rows, in list order.
    QList<qsizetype> selectedRows() const
    {
        QList<qsizetype> rows;
        if (m_selected.isEmpty())
            return rows;
        for (qsizetype row = 0; row < m_ids.size(); ++row)
            if (m_selected.contains(m_ids[row]))
                rows.append(row);
        return rows;
    }

    void setSelected(qsizetype row, bool on)
    {
        if (row < 0 || row >= m_ids.size() || isSelected(row) == on)
            return;
        if (on)
            m_selected.insert(m_ids[row]);
        else
            m_selected.remove(m_ids[row]);
        changed(row, row);
    }
    // Selects rows from..to (either order, both included) besides those already selected.
    void selectRange(qsizetype from, qsizetype to)
    {
        if (m_ids.isEmpty())
            return;
        from = std::clamp<qsizetype>(from, 0, m_ids.size() - 1);
        to = std::clamp<qsizetype>(to, 0, m_ids.size() - 1);
        if (from > to)
            std::swap(from, to);
        for (qsizetype row = from; row <= to; ++row)
            m_selected.insert(m_ids[row]);
        changed(from, to);
    }
    void selectAll() { selectRange(0, m_ids.size() - 1); }
    void clearSelection()
    {
        if (m_selected.isEmpty())
            return;
        m_selected.clear();
        changed(0, m_ids.size() - 1);
    }

protected:
    // A new set of rows: the selection keeps the ids still listed.
    void replaceIds(QList<qint64> ids)
    {
        m_ids = std::move(ids);
        if (m_selected.isEmpty())
            return;
        const qsizetype before = m_selected.size();
        QSet<qint64> kept;
        for (qint64 id : std::as_const(m_ids))
            if (m_selected.contains(id))
                kept.insert(id);
        m_selected = std::move(kept);
        if (m_selected.size() != before && m_onSelection)
            m_onSelection();
    }

    QList<qint64> m_ids;
    QSet<qint64> m_selected;

private:
    void changed(qsizetype from, qsizetype to)
    {
        if (from <= to)
            emit dataChanged(index(int(from)), index(int(to)), {kSelectedRole});
        if (m_onSelection)
            m_onSelection();
    }

    std::function<void()> m_onSelection;
};

// Rows of one record kind for QML. Roles are the record type's properties by their
// names (optional fields `undefined` when absent), plus `record`, the whole value, and
// `selected`.
//
// The model holds the ids of the list in order and reads the records themselves a
// page at a time when a row is first shown: a list screen shows a dozen of 100,000.
template<typename Record>
class RecordModel : public RecordRows {
public:
    using RecordRows::RecordRows;

    static constexpr int kRecordRole = Qt::UserRole;
    static constexpr int kFirstFieldRole = Qt::UserRole + 1;
    static constexpr int kPage = 64;

    // Told when a page of rows cannot be read; the holder then shows its failure state
    // (a blank row would pass a read error off as an empty record).
    void setReadFailureHandler(std::function<void(const QString &)> handler) { m_onReadFailure = std::move(handler); }

    void setRows(QList<qint64> ids, std::shared_ptr<RecordStore> store)
    {
        beginResetModel();
        replaceIds(std::move(ids));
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
        if (role == kSelectedRole)
            return m_selected.contains(m_ids[index.row()]);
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
        QHash<int, QByteArray> names{{kRecordRole, QByteArrayLiteral("record")},
                                     {kSelectedRole, QByteArrayLiteral("selected")}};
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

    std::shared_ptr<RecordStore> m_store;
    mutable QList<std::optional<Record>> m_cache;
    mutable std::vector<bool> m_pageLoaded;
    std::function<void(const QString &)> m_onReadFailure;
};
