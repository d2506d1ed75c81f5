/*
 * Keeps a filtered, sorted and searchable list of stored records for QML and carries out the
 * writes made through it. The first look at status, count or model queues build(), which loads the
 * row ids; the model reads the records later, page by page. Changed filter options or a store
 * notice for the kind mark the list stale and queue another build. Writes run as coroutines
 * through writeThenReload(), during which the store's notice reloads the rows at once. The cloud
 * is told only after the local write.
 */
#include "providers/record_list.h"

#include "common_dates.h"

#include <QMetaObject>

namespace {

const QString kCreatedAt = QStringLiteral("createdAt");
const QString kDate = QStringLiteral("date");

// Every await in a holder's operation may outlive the holder (tests, engine teardown).
using Guard = QPointer<RecordListBase>;

} // namespace

RecordListBase::RecordListBase(RecordKind kind, RecordStoreHandle *store, FliterOptions *options, QObject *parent)
    : QObject(parent), m_kind(kind), m_store(store), m_options(options)
{
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, &RecordListBase::runSearch);
    connect(m_store, &RecordStoreHandle::recordsChanged, this, &RecordListBase::recordsChanged);
    connect(m_options, &FliterOptions::optionChanged, this, [this](FilterOptionType::Value type) {
        if (type == m_kind)
            invalidate();
    });
}

RecordListBase::Status RecordListBase::status() const
{
    // The build is queued, not run here, so the first read returns the status from before it;
    // statusChanged brings the result.
    ensureBuilt();
    return m_status;
}

QAbstractListModel *RecordListBase::listModel() const
{
    ensureBuilt();
    return typedModel();
}

int RecordListBase::selectedCount() const { return int(typedModel()->selectedCount()); }
bool RecordListBase::isSelected(int row) const { return typedModel()->isSelected(row); }
void RecordListBase::setSelected(int row, bool selected) { typedModel()->setSelected(row, selected); }
void RecordListBase::selectRange(int from, int to) { typedModel()->selectRange(from, to); }
void RecordListBase::selectAll() { typedModel()->selectAll(); }
void RecordListBase::clearSelection() { typedModel()->clearSelection(); }
QVariantList RecordListBase::selectedRecords() const { return selectedValues(); }
void RecordListBase::removeSelected() { removeSelectedRecords(); }

int RecordListBase::count() const
{
    ensureBuilt();
    return m_lastCount;
}

void RecordListBase::ensureBuilt() const
{
    // Several reads in one event loop turn, say of status and count together, share one queued
    // build.
    if (m_built || m_buildScheduled)
        return;
    auto *self = const_cast<RecordListBase *>(this);
    self->m_buildScheduled = true;
    QMetaObject::invokeMethod(self, &RecordListBase::build, Qt::QueuedConnection);
}

void RecordListBase::invalidate()
{
    m_searchTimer.stop();
    if (!m_built && !m_buildScheduled)
        return; // nobody has looked yet; the first look builds
    // Comes before m_built is cleared: a slot that reads status during statusChanged still finds
    // the list built and queues nothing itself. ensureBuilt() below then queues the one rebuild,
    // which loads without any search text.
    setLoading();
    m_built = false;
    ensureBuilt();
}

void RecordListBase::recordsChanged(const QList<RecordKind> &kinds)
{
    if (!kinds.contains(m_kind))
        return;
    if (m_writesUnderWay == 0) {
        invalidate();
        return;
    }
    // The notice comes from a write under way here, so the rows are reloaded now instead of
    // through the queue. m_reloadedInWrite tells writeThenReload() that the status is already
    // settled.
    m_searchTimer.stop();
    m_reloadedInWrite = true;
    // A build() still waiting in the queue does no second load after a good reload, because
    // setData() has set m_built.
    m_buildScheduled = false;
    reloadNow();
}

void RecordListBase::build()
{
    m_buildScheduled = false;
    if (m_built)
        return;
    // Set before the load, so a failed one counts as built too. Otherwise a view that reads status
    // on statusChanged would queue another build after each failure, without end.
    m_built = true;
    reloadNow();
}

void RecordListBase::reloadNow()
{
    try {
        reload(*m_store->get(), Condition());
        setData();
    } catch (const std::exception &) {
        setFailure(describeError(std::current_exception()));
    }
}

Condition RecordListBase::filterCondition() const
{
    const FilterOptionModel options = m_options->option(m_kind);
    Condition condition;
    // Range days are days of the China Standard Time clock, for moments and creation
    // instants alike, so no machine zone (or day without a midnight) shifts or voids them.
    if (const auto &range = options.dateRange()) {
        // The range runs to the end of its last day, so one that starts and ends on the same day
        // still covers that day.
        const WallClock last(common::getEndOfTheDay(range->end.moment()));
        condition = condition
            && Condition::between(kDate, QVariant::fromValue(range->start.startOfDay()), QVariant::fromValue(last));
    }
    if (const auto &range = options.createdAtRange()) {
        const WallClock last(common::getEndOfTheDay(range->end.moment()));
        // Creation times are compared as instants, while `date` above is compared as a wall clock
        // reading; the two bounds are not interchangeable.
        condition = condition && Condition::between(kCreatedAt, range->start.startOfDay().toInstant(), last.toInstant());
    }
    return condition;
}

QList<SortKey> RecordListBase::sortKeys() const
{
    const FilterOptionModel options = m_options->option(m_kind);
    // Records without a date stay last in either direction, leading or breaking ties.
    const SortKey created{kCreatedAt, options.sortByCreatedAtDesc(), true};
    const SortKey date{kDate, options.sortByDateDesc(), true};
    // The first key decides the order and the second only separates records that are equal on it.
    if (options.dateSortLeads())
        return {date, created};
    return {created, date};
}

void RecordListBase::setLoading()
{
    if (m_status == Loading)
        return;
    m_status = Loading;
    m_errorText.clear();
    emit statusChanged();
}

void RecordListBase::beginWrite()
{
    // A search still waiting for its delay is dropped, not postponed, so it cannot replace the
    // rows in the middle of the write.
    m_searchTimer.stop();
    setLoading();
}

void RecordListBase::setData()
{
    m_built = true; // what is shown now stands until the next invalidation
    // Read before any signal goes out, so the count announced below belongs to the rows just
    // loaded. m_lastCount is stored before countChanged for the same reason: a slot calling
    // count() gets the new number.
    const int rowsNow = rows();
    const bool statusChanges = m_status != Data;
    m_status = Data;
    m_errorText.clear();
    if (statusChanges)
        emit statusChanged();
    if (rowsNow != m_lastCount) {
        m_lastCount = rowsNow;
        emit countChanged();
    }
}

void RecordListBase::readFailed(const QString &error)
{
    setFailure(QStringLiteral("读取记录失败：") + error);
}

void RecordListBase::setFailure(const QString &text)
{
    m_status = Failure;
    m_errorText = text;
    // Sent even when the status was Failure already, because the text may be a different one.
    emit statusChanged();
    if (m_lastCount != 0) {
        m_lastCount = 0;
        emit countChanged();
    }
}

void RecordListBase::add(const QVariant &record) { addVariant(record); }
void RecordListBase::addList(const QVariantList &records) { addListVariant(records); }
void RecordListBase::remove(const QVariant &record) { removeVariant(record); }
void RecordListBase::clear() { clearAll(); }

void RecordListBase::search(const QString &text)
{
    m_pendingSearch = text;
    m_searchTimer.start(); // restarts: only the last text of a burst is searched
}

void RecordListBase::runSearch()
{
    const QString text = m_pendingSearch;
    if (showsLoadingOnSearch())
        setLoading();
    // This also turns a build() that is still queued into a no-op, so it cannot overwrite the
    // search result with the full list.
    m_built = true; // a search result stands until the next rebuild
    try {
        RecordStore &store = *m_store->get();
        // The fields searched are the kind's own (its table description in the store).
        reload(store, text.isEmpty() ? Condition() : Condition::search(text));
        // An empty text brings back the whole list; the filter options apply either way, since
        // reload() joins them to the search condition.
        setData();
    } catch (const std::exception &) {
        setFailure(describeError(std::current_exception()));
    }
}

// Runs the action in one store write and returns whether it was committed. Exceptions end here as
// the Failure status, so callers test the result, or what the action filled in, and need no catch
// of their own.
QCoro::Task<bool> RecordListBase::writeThenReload(std::function<QCoro::Task<void>(WriteTxn &)> action)
{
    const Guard guard(this);
    beginWrite();
    // Counted rather than flagged, since a second write can start while the first is suspended.
    ++m_writesUnderWay;
    m_reloadedInWrite = false;
    bool committed = false;
    try {
        // Held as a shared_ptr in the coroutine frame, so the store outlives the suspension even
        // if the handle moves on to another one.
        const std::shared_ptr<RecordStore> store = m_store->get();
        co_await store->write(std::move(action));
        committed = true;
    } catch (const std::exception &) {
        if (guard)
            setFailure(describeError(std::current_exception()));
    }
    // The members went with the holder; only the local `committed` may still be used.
    if (!guard)
        co_return committed;
    --m_writesUnderWay;
    // Nothing of the kind changed (a record already gone, an empty table cleared): the
    // rows shown are still the stored ones.
    if (committed && !m_reloadedInWrite && m_status == Loading)
        setData();
    co_return committed;
}

QCoro::Task<void> RecordListBase::clearAll()
{
    co_await clearTable();
    // Nothing is deleted on the backend.
}

// ---- typed operations ----

template<typename Record>
void RecordList<Record>::reload(RecordStore &store, const Condition &extra)
{
    Query query{filterCondition() && extra, sortKeys(), std::nullopt};
    // Pages are read while a view asks for rows, possibly mid-paint: the failure state is
    // set from the event loop, not inside that call.
    const Guard guard(this);
    // Installed before setRows(), so that a view asking for rows as soon as they change already
    // has its read failures reported.
    m_model->setReadFailureHandler([guard](const QString &error) {
        if (guard) {
            QMetaObject::invokeMethod(
                guard.data(), [guard, error] { if (guard) guard->readFailed(error); }, Qt::QueuedConnection);
        }
    });
    // Only the ids are fetched here. The model gets a shared pointer to the store because it reads
    // the records from it later.
    m_model->setRows(store.findIds<Record>(query), store.shared_from_this());
}

template<typename Record>
QCoro::Task<void> RecordList<Record>::clearTable()
{
    // The co_return is what makes the lambda a coroutine returning the Task that write() awaits;
    // the clear itself does not suspend.
    co_await writeThenReload([](WriteTxn &txn) -> QCoro::Task<void> {
        txn.clear<Record>();
        co_return;
    });
}

// The record is taken by value: it then lives in the coroutine frame, whereas a reference could
// dangle once the caller has gone on.
template<typename Record>
QCoro::Task<void> RecordList<Record>::add(Record record)
{
    const Guard guard(this);
    prepareForAdd(record);
    std::optional<qint64> id;
    // The captured references point into this suspended frame, which stays alive until the awaited
    // write is over.
    co_await writeThenReload([&record, &id](WriteTxn &txn) -> QCoro::Task<void> {
        id = txn.put(record);
        co_return;
    });
    // A failed put pushes nothing; a failed reload after a good put still pushes.
    if (!guard)
        co_return;
    // No id means the put was not reached or threw, and errorText() then holds the reason
    // writeThenReload() recorded.
    if (!id) {
        emit saveFailed(errorText());
        co_return;
    }
    // Listeners and the cloud both get the record with its row id, so they can refer to the stored
    // one later.
    const Record stored = withStoredId(record, *id);
    emit saved(QVariant::fromValue(stored));
    if (m_cloud)
        m_cloud->addToCloud(stored);
}

template<typename Record>
QCoro::Task<void> RecordList<Record>::addList(QList<Record> records)
{
    const Guard guard(this);
    QList<qint64> ids;
    co_await writeThenReload([&records, &ids](WriteTxn &txn) -> QCoro::Task<void> {
        ids = txn.putAll(records);
        co_return;
    });
    // Ids and records pair up by position. A write that threw before putAll() returned leaves no
    // ids, so three records against zero ids stop here and nothing is pushed. Unlike add(), this
    // sends neither saved nor saveFailed; a failure shows in the status.
    if (!guard || ids.size() != records.size())
        co_return;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Record stored = withStoredId(records[i], ids[i]);
        if (m_cloud)
            m_cloud->addToCloud(stored);
    }
}

template<typename Record>
QCoro::Task<void> RecordList<Record>::remove(Record record)
{
    const Guard guard(this);
    const qint64 id = record.id();
    const bool deleted = co_await writeThenReload([id](WriteTxn &txn) -> QCoro::Task<void> {
        txn.remove<Record>(id);
        co_return;
    });
    // As with add: the backend copy goes once the local delete is committed.
    if (guard && deleted && m_cloud)
        m_cloud->removeCloud(record);
}

template<typename Record>
QCoro::Task<bool> RecordList<Record>::removeAll(QList<Record> records)
{
    const Guard guard(this);
    QList<qint64> ids;
    ids.reserve(records.size());
    for (const Record &record : std::as_const(records))
        ids.append(record.id());
    // All ids go into one write, so there is a single answer for the whole batch, and the cloud
    // copies are removed only if it is yes.
    const bool deleted = co_await writeThenReload([&ids](WriteTxn &txn) -> QCoro::Task<void> {
        for (qint64 id : std::as_const(ids))
            txn.remove<Record>(id);
        co_return;
    });
    if (guard && deleted && m_cloud) {
        for (const Record &record : std::as_const(records))
            m_cloud->removeCloud(record);
    }
    co_return deleted;
}

template<typename Record>
QList<Record> RecordList<Record>::selectedList() const
{
    // A row whose page could not be read has no record (the list shows its failure); it is
    // left out rather than acted on as an empty record.
    QList<Record> records;
    // The model knows each row's id without reading its page, which makes the id the test: if the
    // row has id 42 and the record that comes back carries another, the page was not read.
    for (qsizetype row : m_model->selectedRows()) {
        Record record = m_model->recordAt(row);
        if (record.id() == m_model->idAt(row))
            records.append(std::move(record));
    }
    return records;
}

template<typename Record>
QVariantList RecordList<Record>::selectedValues() const
{
    QVariantList values;
    for (const Record &record : selectedList())
        values.append(QVariant::fromValue(record));
    return values;
}

template<typename Record>
void RecordList<Record>::removeSelectedRecords()
{
    QList<Record> records = selectedList();
    if (records.isEmpty())
        return;
    // The lambda captures nothing on purpose. Its object is a temporary that is gone after this
    // statement, and captures would go with it while the coroutine is still suspended; parameters
    // are kept in the coroutine frame instead.
    [](RecordList *self, QList<Record> records) -> QCoro::Task<void> {
        const Guard guard(self);
        // Taken before the list is moved into removeAll(), after which its size says nothing.
        const int count = int(records.size());
        const bool deleted = co_await self->removeAll(std::move(records));
        if (guard && deleted)
            emit self->selectionRemoved(count);
    }(this, std::move(records));
}

template<typename Record>
std::optional<Record> RecordList<Record>::toRecord(const QVariant &value) const
{
    // A value of exactly this record type is used as it is; one of another kind is not cast to it.
    if (value.metaType() == QMetaType::fromType<Record>())
        return value.value<Record>();
    // Strings are turned away even where QVariant would offer to convert them to a map.
    if (value.canConvert<QVariantMap>() && value.metaType() != QMetaType::fromType<QString>())
        return fromVariantMap(value.toMap());
    qCWarning(lcStore).noquote() << "忽略无法识别的记录:" << value.typeName();
    return std::nullopt;
}

template<typename Record>
void RecordList<Record>::addVariant(const QVariant &value)
{
    // The task is not awaited: the call returns while the write may still be running, and its
    // outcome comes through the signals. add() copies the record, so the local one may go.
    if (const std::optional<Record> record = toRecord(value))
        add(*record);
}

template<typename Record>
void RecordList<Record>::addListVariant(const QVariantList &values)
{
    QList<Record> records;
    records.reserve(values.size());
    for (const QVariant &value : values) {
        // Values that are not recognised are skipped with a warning and the rest still go in: of
        // five with one unreadable, four are added.
        if (const std::optional<Record> record = toRecord(value))
            records.append(*record);
    }
    addList(std::move(records));
}

template<typename Record>
void RecordList<Record>::removeVariant(const QVariant &value)
{
    if (const std::optional<Record> record = toRecord(value))
        remove(*record);
}

// The template's members are defined in this source file, so each record type has to be
// instantiated here or its users fail to link. A new kind gets its instantiation from the
// TESSORY_FOR_EACH_RECORD_TYPE list.
#define TESSORY_RECORD_LIST_INSTANTIATE(Record) template class RecordList<Record>;
TESSORY_FOR_EACH_RECORD_TYPE(TESSORY_RECORD_LIST_INSTANTIATE)
#undef TESSORY_RECORD_LIST_INSTANTIATE

// ---- kinds with a class of their own ----

Liuyao LiuyaoList::withStoredId(const Liuyao &record, qint64 id) const
{
    record.setId(id); // the caller's own record learns its id
    // Copied after setId(), so the returned record carries the id as well.
    return record;
}
