#pragma once

#include "model/filter_option_model.h"
#include "providers/fliter_options.h"
#include "providers/record_model.h"
#include "service/sync/cloud_writer.h"
#include "store/record_store_handle.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQmlIntegration>

// What every record list holder shows QML: its state, the rows, and the operations.
// Operations take records as QML values (`bazi`, `liuyao`, `qimen`) or plain objects
// with the fields by name. QML: RecordList.Loading / Data / Failure.
class RecordListBase : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(RecordList)
    QML_UNCREATABLE("owned by AppContainer")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(QAbstractListModel *model READ listModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)

public:
    enum Status { Loading, Data, Failure };
    Q_ENUM(Status)

    // How long `search` waits for more typing before it queries.
    static constexpr int kSearchDelayMs = 100;

    Status status() const;
    QString errorText() const { return m_errorText; }
    QAbstractListModel *listModel() const;
    int count() const;

    Q_INVOKABLE void add(const QVariant &record);
    Q_INVOKABLE void addList(const QVariantList &records);
    Q_INVOKABLE void remove(const QVariant &record);
    Q_INVOKABLE void clear();
    // Queries after kSearchDelayMs without another call; the caller trims the text.
    Q_INVOKABLE void search(const QString &text);
    // Cancels a pending search and loads the filtered, sorted list again (a changed filter,
    // a pull-to-refresh). Changed records need no call: the store's `recordsChanged` says so.
    Q_INVOKABLE void invalidate();

    // The cards the user selected for a batch action, by row of the list shown. Rows out of
    // range are ignored; a reload keeps the selected records still listed.
    int selectedCount() const;
    Q_INVOKABLE bool isSelected(int row) const;
    Q_INVOKABLE void setSelected(int row, bool selected);
    Q_INVOKABLE void selectRange(int from, int to);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    // The selected records as QML values, in list order.
    Q_INVOKABLE QVariantList selectedRecords() const;
    // Deletes the selected records in one write transaction, then their backend copies.
    Q_INVOKABLE void removeSelected();

    // Set by the backend layer; null means local only.
    void setCloudWriter(CloudWriter *writer) { m_cloud = writer; }

    // The clear operation as a task the caller may await (C++).
    QCoro::Task<void> clearAll();

    // A page of the shown rows could not be read: the failure state, with the reason.
    void readFailed(const QString &error);

signals:
    void statusChanged();
    void countChanged();
    // After `add` stored the record: the record as stored (with its id).
    void saved(const QVariant &record);
    // After `add` could not store the record (the store cannot be opened or the write
    // failed): the reason, so the screen can say so and keep the record.
    void saveFailed(const QString &reason);
    void selectionChanged();
    // After removeSelected committed: how many records went.
    void selectionRemoved(int count);

protected:
    RecordListBase(RecordKind kind, RecordStoreHandle *store, FliterOptions *options, QObject *parent);

    // filterBuilder: the range conditions of this kind's options.
    Condition filterCondition() const;
    // sortBuilder: the sort the user changed last leads (createdAt by default), the other
    // breaks ties; absent dates last.
    QList<SortKey> sortKeys() const;

    // Loads the records passing filterBuilder and `extra`, ordered by sortBuilder, into
    // the model. Throws StoreError.
    virtual void reload(RecordStore &store, const Condition &extra) = 0;
    virtual bool showsLoadingOnSearch() const { return false; }
    virtual QCoro::Task<void> clearTable() = 0;

    // Runs one write transaction in the loading state. Once it has committed, the store's
    // `recordsChanged` reloads the list into the data state (a write that changed nothing
    // goes back to the data state as it was); a failure of either step becomes the failure
    // state. Returns whether the write was committed (its reload may still have failed).
    QCoro::Task<bool> writeThenReload(std::function<QCoro::Task<void>(WriteTxn &)> action);
    virtual void addVariant(const QVariant &record) = 0;
    virtual void addListVariant(const QVariantList &records) = 0;
    virtual void removeVariant(const QVariant &record) = 0;
    virtual void removeSelectedRecords() = 0;
    virtual QVariantList selectedValues() const = 0;
    virtual int rows() const = 0;
    virtual RecordRows *typedModel() const = 0;

    void setLoading();
    // A write starts: loading, and any pending search is dropped.
    void beginWrite();
    void setData();
    void setFailure(const QString &text);
    // Loads the list (unsearched) into the data or failure state.
    void reloadNow();
    void ensureBuilt() const;

    RecordKind m_kind;
    RecordStoreHandle *m_store;
    FliterOptions *m_options;
    CloudWriter *m_cloud = nullptr;

private:
    void runSearch();
    void build();
    // The store's report of changed kinds: this kind's list is read again, at once while
    // this holder's own write is under way (its caller sees the stored rows when the write
    // returns), otherwise as `invalidate` does.
    void recordsChanged(const QList<RecordKind> &kinds);

    int m_writesUnderWay = 0;
    bool m_reloadedInWrite = false;

    Status m_status = Loading;
    QString m_errorText;
    int m_lastCount = 0;
    bool m_built = false;
    mutable bool m_buildScheduled = false;
    QTimer m_searchTimer;
    QString m_pendingSearch;
};

// The typed half shared by the three holders: C++ callers use these operations and
// may await them; QML reaches them through RecordListBase.
template<typename Record>
class RecordList : public RecordListBase {
public:
    using RecordListBase::add;
    using RecordListBase::addList;
    using RecordListBase::remove;

    // The records shown, in order.
    QList<Record> records() const { return m_model->records(); }
    // The selected records shown, in order.
    QList<Record> selectedList() const;

    // Stores one record (insert, or replace by id), reloads the list, then pushes it.
    QCoro::Task<void> add(Record record);
    // Stores all records in one transaction, reloads, then pushes each in input order.
    QCoro::Task<void> addList(QList<Record> records);
    // Deletes the record's id, reloads, then removes the backend copy.
    QCoro::Task<void> remove(Record record);
    // Deletes all the records' ids in one transaction, reloads, then removes the backend
    // copies; gives whether the delete was committed.
    QCoro::Task<bool> removeAll(QList<Record> records);

    RecordList(RecordStoreHandle *store, FliterOptions *options, QObject *parent = nullptr)
        : RecordListBase(RecordKindOf<Record>::kind, store, options, parent)
    {
        m_model->setSelectionHandler([this] { emit selectionChanged(); });
    }

protected:
    // Kind-specific steps (see the table of differences of the three lists); a kind that
    // differs in nothing uses RecordList<Record> itself.
    virtual void prepareForAdd(Record &) {}
    // A copy of the record with its new id.
    virtual Record withStoredId(const Record &record, qint64 id) const
    {
        auto fields = record.fields();
        fields.id = id;
        return Record(std::move(fields));
    }
    virtual Record fromVariantMap(const QVariantMap &map) const { return Record::fromVariantMap(map); }

    void reload(RecordStore &store, const Condition &extra) override;
    QCoro::Task<void> clearTable() override;
    void addVariant(const QVariant &record) override;
    void addListVariant(const QVariantList &records) override;
    void removeVariant(const QVariant &record) override;
    void removeSelectedRecords() override;
    QVariantList selectedValues() const override;
    int rows() const override { return m_model->rowCount(); }
    RecordRows *typedModel() const override { return m_model; }

private:
    std::optional<Record> toRecord(const QVariant &value) const;
    RecordModel<Record> *m_model = new RecordModel<Record>(this);
};

using BaziList = RecordList<Bazi>;
using QimenList = RecordList<Qimen>;

class LiuyaoList : public RecordList<Liuyao> {
public:
    using RecordList<Liuyao>::RecordList;

protected:
    bool showsLoadingOnSearch() const override { return true; }
    // An edited divination goes back to its creation time until the backend answers.
    void prepareForAdd(Liuyao &record) override { record.fields().updatedAt = record.createdAt(); }
    Liuyao withStoredId(const Liuyao &record, qint64 id) const override;
};

// The holder of each kind: RecordList<Record> unless the kind has a class of its own.
template<typename Record>
struct RecordListFor {
    using type = RecordList<Record>;
};
template<>
struct RecordListFor<Liuyao> {
    using type = LiuyaoList;
};
