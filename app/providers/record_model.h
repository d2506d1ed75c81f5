#pragma once

#include <QAbstractListModel>
#include <QMetaProperty>

// Rows of one record kind for QML. Roles are the record type's properties by their
// names (optional fields `undefined` when absent), plus `record`, the whole value.
template<typename Record>
class RecordModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    static constexpr int kFirstFieldRole = Qt::UserRole + 1;
    static constexpr int kRecordRole = Qt::UserRole;

    const QList<Record> &records() const { return m_records; }

    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Record &record = m_records[index.row()];
        if (role == kRecordRole)
            return QVariant::fromValue(record);
        const QMetaObject &meta = Record::staticMetaObject;
        const int property = role - kFirstFieldRole + meta.propertyOffset();
        if (role < kFirstFieldRole || property >= meta.propertyCount())
            return {};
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
    QList<Record> m_records;
};
