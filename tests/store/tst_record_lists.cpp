// The three list holders, the counts and the colour mode, on real store files.
#include "providers/app_container.h"
#include "store_test_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

#include <ctime>

#include <sqlite3.h>

using namespace storetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Records what the lists hand to the backend layer.
class RecordingCloud : public CloudWriter {
public:
    // One line per call in the order received, such as "remove qimen 2", so a test can compare the
    // whole traffic with a list of strings.
    QStringList calls;
    // The pushed records themselves, kept for Bazi and Liuyao. A pushed Qimen shows up in calls
    // alone.
    QList<Bazi> pushedBazi;
    QList<Liuyao> pushedLiuyao;
    void addToCloud(const AnyRecord &record) override
    {
        // The template parameter names the record type held in the variant, which both the kind
        // lookup and the branches below need at compile time.
        std::visit([this]<typename Record>(const Record &r) {
            calls << u"add %1 %2"_s.arg(recordKindName(RecordKindOf<Record>::kind)).arg(r.id());
            // if constexpr drops the branch for the other types; a plain if would not compile, as
            // a Qimen cannot be appended to a list of Bazi.
            if constexpr (std::is_same_v<Record, Bazi>)
                pushedBazi << r;
            // Appends a handle, not a copy of the fields, so tests can ask with isSameRecord
            // whether the caller's own record was pushed.
            if constexpr (std::is_same_v<Record, Liuyao>)
                pushedLiuyao << r;
        }, record);
    }
    void removeCloud(const AnyRecord &record) override
    {
        std::visit([this]<typename Record>(const Record &r) {
            calls << u"remove %1 %2"_s.arg(recordKindName(RecordKindOf<Record>::kind)).arg(r.id());
        }, record);
    }
};

// Lists the names in the order shown; a record without a name appears as "-", so it still takes
// its place in a comparison.
QStringList names(const BaziList &list)
{
    QStringList out;
    for (const Bazi &b : list.records())
        out << b.name().value_or(u"-"_s);
    return out;
}

QStringList questions(const QList<Liuyao> &records)
{
    QStringList out;
    for (const Liuyao &r : records)
        out << r.question();
    return out;
}

// Reads the first column of the first row over a separate read-only connection, so it sees what
// was really committed to the file and not what the app holds in memory. Any error gives -1, which
// cannot be mistaken for a count of zero.
int countRows(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    // The statement has to be finalized first, since sqlite3_close refuses to close a connection
    // that still has one. Both calls accept null, so the error paths need no branch.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

} // namespace

// Each test works on its own temporary directory with a real store file in it. init wires the
// parts together: the store handle feeds the lists and counts, the filter options steer the lists,
// and the lists report writes to the recording cloud. Loads and searches finish in the event loop,
// so most checks wait with QTRY_COMPARE. A signal spy stands in for the screen that would be
// listening.
class TestRecordLists : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsThenShowsData();
    void addReplacesAndPushesCopyWithId();
    void addListStoresInOrderAndPushesEach();
    void removeAndClear();
    void sortTheChoiceChangedLastLeads_data();
    void sortTheChoiceChangedLastLeads();
    void createdAtRangeEndsAt235959();
    void dateRangeDropsRecordsWithoutDate();
    void dateRangeOnADayWithoutMidnight();
    void readFailureShowsFailure();
    void searchWaitsForTheLastText();
    void searchFields_data();
    void searchFields();
    void searchKeepsTheFilter();
    void saveDuringSearchShowsWholeList();
    void liuyaoAddResetsUpdatedAtAndLearnsItsId();
    void countsFollowWrites();
    void foreignStoreShowsFailure();
    void reopenedStoreRebuildsEverything();
    void colourMode();
    void colourModeSurvivesRestart_data();
    void colourModeSurvivesRestart();
    void containerColourMode();

private:
    // Turns the event loop until the list shows data. On a timeout the macro returns from this
    // helper, not from the calling test.
    void waitForData(RecordListBase &list);

    // Members are destroyed in reverse order, so the counts and lists go before the options and
    // the store they were given pointers to, and the directory goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordStoreHandle> m_store;
    std::unique_ptr<FliterOptions> m_options;
    std::unique_ptr<RecordCount> m_baziCount;
    std::unique_ptr<RecordCount> m_liuyaoCount;
    std::unique_ptr<RecordCount> m_qimenCount;
    std::unique_ptr<BaziList> m_bazi;
    std::unique_ptr<LiuyaoList> m_liuyao;
    std::unique_ptr<QimenList> m_qimen;
    // One recorder serves the three lists, so calls shows their writes in a single sequence.
    RecordingCloud m_cloud;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};

// Runs before each test and each data row. The store gets its paths before any list or count is
// built on it, so that nothing is opened outside the temporary directory.
void TestRecordLists::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<RecordStoreHandle>();
    m_store->setDocumentsDirectory(m_dir->path());
    // Preferences go into the temporary directory as well, which keeps one test's settings from
    // reaching the next.
    m_store->setPreferencesFile(m_dir->filePath(u"prefs.ini"_s));
    m_options = std::make_unique<FliterOptions>();
    // RecordCount::of returns a bare pointer; the unique_ptr takes it over.
    m_baziCount.reset(RecordCount::of<Bazi>(m_store.get(), nullptr));
    m_liuyaoCount.reset(RecordCount::of<Liuyao>(m_store.get(), nullptr));
    m_qimenCount.reset(RecordCount::of<Qimen>(m_store.get(), nullptr));
    m_bazi = std::make_unique<BaziList>(m_store.get(), m_options.get());
    m_liuyao = std::make_unique<LiuyaoList>(m_store.get(), m_options.get());
    m_qimen = std::make_unique<QimenList>(m_store.get(), m_options.get());
    m_cloud = RecordingCloud();
    // The element type is spelled out because the three pointers have different types and could
    // not be deduced to their common base.
    for (RecordListBase *list : std::initializer_list<RecordListBase *>{m_bazi.get(), m_liuyao.get(), m_qimen.get()}) {
        list->setCloudWriter(&m_cloud);
        // The tester checks the model again on each signal it emits and reports a broken model
        // rule as a failure of the running test.
        m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
            list->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
}

// The testers go first, since they watch models that belong to the lists. A test may also call
// this halfway, so it has to bear running twice: clearing an empty vector and resetting a null
// pointer do nothing.
void TestRecordLists::cleanup()
{
    m_testers.clear();
    m_bazi.reset();
    m_liuyao.reset();
    m_qimen.reset();
}

void TestRecordLists::waitForData(RecordListBase &list)
{
    // Passes at once if the status is already Data, so after a change of options this relies on
    // the list having left that state or finished reloading.
    QTRY_COMPARE(list.status(), RecordListBase::Data);
}

// Follows a list from its first load on an empty directory to its first record, then checks the
// role names QML delegates bind to, for all three lists.
void TestRecordLists::loadsThenShowsData()
{
    QCOMPARE(m_bazi->status(), RecordListBase::Loading);
    waitForData(*m_bazi);
    QCOMPARE(m_bazi->count(), 0);
    // Loading alone creates the store file; no record has been written yet.
    QVERIFY(QFile::exists(m_dir->filePath(u"default.vesk"_s)));

    QVERIFY(!run(m_bazi->add(bazi(u"张三"_s, at("2024-05-01T10:00:00"), QStringList{u"t"_s}, std::nullopt,
                                  u"甲子 乙丑 丙寅 丁卯"_s))));
    // No wait here: once the task from add has ended, the list already shows the new row.
    QCOMPARE(m_bazi->status(), RecordListBase::Data);
    QCOMPARE(m_bazi->count(), 1);
    QAbstractListModel *model = m_bazi->listModel();
    const QHash<int, QByteArray> roles = model->roleNames();
    for (const char *role : {"name", "gender", "date", "isLunar", "isSolar", "region", "longitude", "summary", "tags",
                             "createdAt", "siZhu", "objectId", "updatedAt", "id", "record"})
        QVERIFY2(roles.values().contains(role), role);
    const QModelIndex row = model->index(0);
    QCOMPARE(model->data(row, roles.key("name")).toString(), u"张三"_s);
    QCOMPARE(model->data(row, roles.key("tags")).toStringList(), QStringList{u"t"_s});
    QVERIFY(!model->data(row, roles.key("date")).isValid()); // absent → undefined
    // The record role carries the whole value, so a screen can pass it on without rebuilding it
    // from the single roles.
    QCOMPARE(model->data(row, roles.key("record")).value<Bazi>().siZhu(), std::optional<QString>(u"甲子 乙丑 丙寅 丁卯"_s));
    for (const char *role : {"question", "zhuaGua", "bianGua", "yaoList", "ganZhiDate", "record"})
        QVERIFY2(m_liuyao->listModel()->roleNames().values().contains(role), role);
    for (const char *role : {"question", "randomDate", "record"})
        QVERIFY2(m_qimen->listModel()->roleNames().values().contains(role), role);
}

// A record without an id is inserted and one with an id replaces its row. Bazi is a value, so the
// new id shows up in the pushed copy and in the saved signal, never in the draft.
void TestRecordLists::addReplacesAndPushesCopyWithId()
{
    waitForData(*m_bazi);
    QSignalSpy saved(m_bazi.get(), &RecordListBase::saved);
    const Bazi draft = bazi(u"张三"_s, at("2024-05-01T10:00:00"));
    QVERIFY(!run(m_bazi->add(draft)));
    QCOMPARE(m_cloud.pushedBazi.size(), 1);
    const Bazi pushed = m_cloud.pushedBazi[0];
    QVERIFY(pushed.id() != kAutoId);
    // Apart from the id, the pushed copy must equal the draft, so no field may be lost or altered
    // on the way.
    QCOMPARE(pushed, draft.copyWith(BaziPatch{.id = pushed.id()}));
    QCOMPARE(draft.id(), kAutoId); // the value itself is untouched
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0][0].value<Bazi>(), pushed);

    // Goes in with the id it was given above: the list still has one row, under the new name.
    QVERIFY(!run(m_bazi->add(pushed.copyWith(BaziPatch{.name = u"张三丰"_s}))));
    QCOMPARE(names(*m_bazi), QStringList{u"张三丰"_s});
    QCOMPARE(m_cloud.pushedBazi.last().id(), pushed.id());

    // QML hands in plain objects too
    m_bazi->add(QVariantMap{{u"name"_s, u"李四"_s}, {u"createdAt"_s, at("2024-05-02T10:00:00")}});
    // The overload for QML gives the test no task to run to its end, so the result has to be
    // awaited through the count.
    QTRY_COMPARE(m_bazi->count(), 2);
    // 2 May is newer than 1 May, and the default order puts the newest first.
    QCOMPARE(names(*m_bazi).first(), u"李四"_s);
    m_bazi->add(QVariant(u"not a record"_s)); // ignored, no crash
    QCOMPARE(m_bazi->count(), 2);
}

// Uses Liuyao because its handles share their fields: the ids given while storing must be visible
// in the input list afterwards.
void TestRecordLists::addListStoresInOrderAndPushesEach()
{
    waitForData(*m_liuyao);
    const QList<Liuyao> input{liuyao(u"一"_s, at("2024-01-01T00:00:00")), liuyao(u"二"_s, at("2024-01-02T00:00:00")),
                              liuyao(u"三"_s, at("2024-01-03T00:00:00"))};
    QVERIFY(!run(m_liuyao->addList(input)));
    QCOMPARE(m_liuyao->count(), 3);
    QCOMPARE(m_cloud.pushedLiuyao.size(), 3);
    QStringList pushedIds;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(m_cloud.pushedLiuyao[i].isSameRecord(input[i])); // the record itself carries its id
        QVERIFY(input[i].id() != kAutoId);
        QVERIFY(!input[i].fields().updatedAt); // addList stores records unchanged
        pushedIds << QString::number(input[i].id());
    }
    // Ids rise in the order of the input, which shows that the batch was stored front to back.
    QVERIFY(input[0].id() < input[1].id() && input[1].id() < input[2].id());
    // Shown newest first, so the display order is the reverse of the order stored.
    QCOMPARE(questions(m_liuyao->records()), QStringList({u"三"_s, u"二"_s, u"一"_s}));
}

// Removing one record tells the backend; clearing the list does not.
void TestRecordLists::removeAndClear()
{
    waitForData(*m_qimen);
    QVERIFY(!run(m_qimen->addList({qimen(u"a"_s, at("2024-01-01T00:00:00")), qimen(u"b"_s, at("2024-01-02T00:00:00"))})));
    // The first row shown is b, the newer of the two.
    const Qimen first = m_qimen->records().first();
    // Forgets the calls made by addList, so the comparison below sees the removal alone.
    m_cloud.calls.clear();
    QVERIFY(!run(m_qimen->remove(first)));
    QCOMPARE(m_qimen->count(), 1);
    QCOMPARE(m_cloud.calls, QStringList{u"remove qimen %1"_s.arg(first.id())});
    m_cloud.calls.clear();
    QVERIFY(!run(m_qimen->clearAll()));
    QCOMPARE(m_qimen->status(), RecordListBase::Data);
    QCOMPARE(m_qimen->count(), 0);
    QVERIFY(m_cloud.calls.isEmpty()); // clear never touches the backend
}

// Gives three switches and the expected order of the same five records. o, nodate and n have no
// date; nodate, d1 and d2 share one creation time, so their order shows the second sort key at
// work.
void TestRecordLists::sortTheChoiceChangedLastLeads_data()
{
    QTest::addColumn<bool>("dateLeads");
    QTest::addColumn<bool>("createdDesc");
    QTest::addColumn<bool>("dateDesc");
    QTest::addColumn<QStringList>("order");
    // n from March comes first, then the February tie as 2000, 1990 and no date, then o from
    // January.
    QTest::newRow("default: newest first, ties by date desc")
        << false << true << true << QStringList{u"n"_s, u"d2"_s, u"d1"_s, u"nodate"_s, u"o"_s};
    QTest::newRow("newest first, ties by date asc")
        << false << true << false << QStringList{u"n"_s, u"d1"_s, u"d2"_s, u"nodate"_s, u"o"_s};
    // Creation now rises, so o leads and n ends, while the tie in the middle is still ordered by
    // date, newest first.
    QTest::newRow("oldest first") << false << false << true << QStringList{u"o"_s, u"d2"_s, u"d1"_s, u"nodate"_s, u"n"_s};
    QTest::newRow("date leads desc, dateless last by creation")
        << true << true << true << QStringList{u"d2"_s, u"d1"_s, u"n"_s, u"nodate"_s, u"o"_s};
    QTest::newRow("date leads asc, dateless still last")
        << true << true << false << QStringList{u"d1"_s, u"d2"_s, u"n"_s, u"nodate"_s, u"o"_s};
    // The dated pair comes first in rising order. The dateless ones follow by creation, also
    // rising: January, February, March.
    QTest::newRow("date leads asc, creation asc breaks ties")
        << true << false << false << QStringList{u"d1"_s, u"d2"_s, u"o"_s, u"nodate"_s, u"n"_s};
}

void TestRecordLists::sortTheChoiceChangedLastLeads()
{
    QFETCH(bool, dateLeads);
    QFETCH(bool, createdDesc);
    QFETCH(bool, dateDesc);
    QFETCH(QStringList, order);
    waitForData(*m_bazi);
    // One creation time for three records; without the tie the date switch would have no visible
    // effect while creation leads.
    const QDateTime tie = at("2024-02-01T00:00:00");
    QVERIFY(!run(m_bazi->addList({bazi(u"o"_s, at("2024-01-01T00:00:00")), bazi(u"nodate"_s, tie),
                                  bazi(u"d1"_s, tie, {}, clock("1990-01-01 00:00:00")),
                                  bazi(u"d2"_s, tie, {}, clock("2000-01-01 00:00:00")),
                                  bazi(u"n"_s, at("2024-03-01T00:00:00"))})));
    // The date flag is passed before the creation flag, the other way round from the data columns.
    // Both are bool, so a swap would compile.
    m_options->setOption(FilterOptionModel(FilterOptionType::Bazi, std::nullopt, std::nullopt, dateDesc, createdDesc)
                             .withDateSortLeads(dateLeads));
    waitForData(*m_bazi);
    QCOMPARE(names(*m_bazi), order);
}

// A range of one day takes in 00:00:00 to 23:59:59.000. The record at 23:59:59.500 falls after
// that end and is left out, as is the one a millisecond before the day starts.
void TestRecordLists::createdAtRangeEndsAt235959()
{
    waitForData(*m_bazi);
    QVERIFY(!run(m_bazi->addList({bazi(u"before"_s, at("2024-05-31T23:59:59.999")),
                                  bazi(u"start"_s, at("2024-06-01T00:00:00")),
                                  bazi(u"last second"_s, at("2024-06-01T23:59:59.000")),
                                  bazi(u"half past"_s, at("2024-06-01T23:59:59.500")),
                                  bazi(u"next day"_s, at("2024-06-02T00:00:00"))})));
    // The same day serves as start and end, which makes a range of one whole day and not an empty
    // one.
    const WallClock day = clock("2024-06-01 00:00:00");
    m_options->setOption(FilterOptionModel(FilterOptionType::Bazi).withCreatedAtRange(DateRange{day, day}));
    waitForData(*m_bazi);
    QCOMPARE(names(*m_bazi), QStringList({u"last second"_s, u"start"_s}));
}

// The second record has a ganZhiDate but no date. It is listed without a filter and drops out as
// soon as a date range is set, since that text is not turned into a date.
void TestRecordLists::dateRangeDropsRecordsWithoutDate()
{
    waitForData(*m_liuyao);
    QVERIFY(!run(m_liuyao->addList({liuyao(u"dated"_s, at("2024-01-01T00:00:00"), clock("2024-03-03 12:00:00")),
                                    liuyao(u"pairs only"_s, at("2024-01-02T00:00:00"), std::nullopt, u"丙寅-甲子"_s)})));
    QCOMPARE(m_liuyao->count(), 2);
    m_options->setOption(FilterOptionModel(FilterOptionType::Liuyao)
                             .withDateRange(DateRange{clock("2024-03-01 00:00:00"), clock("2024-03-31 00:00:00")}));
    waitForData(*m_liuyao);
    QCOMPARE(questions(m_liuyao->records()), QStringList{u"dated"_s});
    // the options of another kind leave this list alone
    QSignalSpy status(m_liuyao.get(), &RecordListBase::statusChanged);
    m_options->setOption(FilterOptionModel(FilterOptionType::Qimen).withSortByDateDesc(false));
    // Options are kept per kind: a change for Qimen must not make the Liuyao list reload, not even
    // briefly.
    QCOMPARE(status.size(), 0);
}

void TestRecordLists::dateRangeOnADayWithoutMidnight()
{
    // In São Paulo 2018-11-04 began at 01:00: local midnight never happened. The range is
    // counted in days of the China Standard Time clock, which every day has.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // Makes the C library read the changed variable; without it the old zone could stay in force.
    tzset();
    // Runs on every way out, including the early return of a failed QVERIFY, so the changed zone
    // does not leak into later tests.
    const auto restore = qScopeGuard([zone] {
        qputenv("TZ", zone);
        tzset();
    });
    waitForData(*m_bazi);
    // The first and last records lie one second outside the day, on either side. The three between
    // them cover its first moment, the half hour missing from the local clock, and its last
    // second.
    QVERIFY(!run(m_bazi->addList({bazi(u"eve"_s, at("2024-01-01T00:00:00"), {}, clock("2018-11-03 23:59:59")),
                                  bazi(u"midnight"_s, at("2024-01-02T00:00:00"), {}, clock("2018-11-04 00:00:00")),
                                  bazi(u"half past"_s, at("2024-01-03T00:00:00"), {}, clock("2018-11-04 00:30:00")),
                                  bazi(u"last"_s, at("2024-01-04T00:00:00"), {}, clock("2018-11-04 23:59:59")),
                                  bazi(u"next"_s, at("2024-01-05T00:00:00"), {}, clock("2018-11-05 00:00:00"))})));
    // the drawer hands the picked days over as it does from QML
    const FilterOptionModel picked = FilterOptionModel(FilterOptionType::Bazi).copyWith(
        {{u"dateRange"_s, QVariantList{QVariant::fromValue(WallClock(2018, 11, 4)), QVariant::fromValue(WallClock(2018, 11, 4))}},
         {u"createdAtRange"_s, QVariantList{u"2024-01-02"_s, u"2024-01-04"_s}}});
    QVERIFY(picked.dateRange());
    m_options->setOption(picked);
    waitForData(*m_bazi);
    // Both ranges apply together. The three creation times, 2 to 4 January, lie inside the second
    // range, and the newest comes first.
    QCOMPARE(names(*m_bazi), QStringList({u"last"_s, u"half past"_s, u"midnight"_s}));
}

// The list has loaded and knows its count when the table disappears, so the failure comes up while
// a row is being read, not while the store is opened.
void TestRecordLists::readFailureShowsFailure()
{
    waitForData(*m_bazi);
    QVERIFY(!run(m_bazi->addList({bazi(u"a"_s, at("2024-01-01T00:00:00")), bazi(u"b"_s, at("2024-01-02T00:00:00"))})));
    QCOMPARE(m_bazi->count(), 2);
    // The rows are read a page at a time as they are shown; make that read fail.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_store->get()->path()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    // Renaming the table through a second connection leaves the file a valid database in which the
    // list's next query cannot find its table.
    QCOMPARE(sqlite3_exec(db, "ALTER TABLE Bazi RENAME TO Gone", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    QAbstractListModel *model = m_bazi->listModel();
    // The failed read gives an invalid value and no crash; the list then changes to Failure, which
    // the wait below allows to happen later.
    QVERIFY(!model->data(model->index(0, 0), Qt::UserRole + 2).isValid());
    QTRY_COMPARE(m_bazi->status(), RecordListBase::Failure);
    QVERIFY2(m_bazi->errorText().startsWith(u"读取记录失败"_s), qPrintable(m_bazi->errorText()));
}

// Typing must lead to one query for the last text, not one for each key. Model resets serve as the
// count of queries.
void TestRecordLists::searchWaitsForTheLastText()
{
    waitForData(*m_bazi);
    QVERIFY(!run(m_bazi->addList({bazi(u"甲"_s, at("2024-01-01T00:00:00")), bazi(u"甲乙"_s, at("2024-01-02T00:00:00")),
                                  bazi(u"甲乙丙丁戊"_s, at("2024-01-03T00:00:00"))})));
    QSignalSpy resets(m_bazi->listModel(), &QAbstractItemModel::modelReset);
    const QString text = u"甲乙丙丁戊"_s;
    for (int i = 1; i <= 5; ++i) {
        // Sends 甲, then 甲乙, and so on up to the full text. Each call has to restart the wait, or
        // the first text would be queried while the typing goes on.
        m_bazi->search(text.left(i));
        QTest::qWait(20); // typing: well inside the 100 ms wait
    }
    QCOMPARE(resets.size(), 0);
    QTRY_COMPARE(resets.size(), 1);
    QCOMPARE(names(*m_bazi), QStringList{u"甲乙丙丁戊"_s});
    // Twice the delay is long enough for a leftover timer to fire, so a still count shows that
    // none was left.
    QTest::qWait(RecordListBase::kSearchDelayMs * 2);
    QCOMPARE(resets.size(), 1); // no late second query

    m_bazi->search(QString()); // the caller trims spaces-only text to empty
    QTRY_COMPARE(m_bazi->count(), 3);
}

// Gives a list, a text and the number of hits. Many fields are tried with a short text and again
// with three or more characters, and both must follow the same rules, case included.
void TestRecordLists::searchFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hits");
    QTest::newRow("bazi siZhu") << u"bazi"_s << u"丙寅"_s << 1;
    QTest::newRow("bazi name") << u"bazi"_s << u"Zhang"_s << 1;
    QTest::newRow("bazi name case") << u"bazi"_s << u"zhang"_s << 0;
    QTest::newRow("bazi tag") << u"bazi"_s << u"客户"_s << 1;
    // The summary of the stored record does contain this text, so zero hits shows that the field
    // is left out of the search.
    QTest::newRow("bazi summary is not searched") << u"bazi"_s << u"备注"_s << 0;
    QTest::newRow("bazi siZhu, three or more") << u"bazi"_s << u"丙寅 戊"_s << 1;
    // A match may start inside a word and run across a space: the text is taken as one piece, not
    // split into words.
    QTest::newRow("bazi name, three or more") << u"bazi"_s << u"ng San"_s << 1;
    QTest::newRow("bazi name case, three or more") << u"bazi"_s << u"ZHANG"_s << 0;
    // Both stored records carry the same zhuaGua from the test builder, hence two hits.
    QTest::newRow("liuyao zhuaGua") << u"liuyao"_s << u"乾为"_s << 2;
    QTest::newRow("liuyao bianGua") << u"liuyao"_s << u"坤"_s << 1;
    QTest::newRow("liuyao question") << u"liuyao"_s << u"工作"_s << 1;
    QTest::newRow("liuyao tag") << u"liuyao"_s << u"重要"_s << 1;
    QTest::newRow("liuyao zhuaGua, three") << u"liuyao"_s << u"乾为天"_s << 2;
    QTest::newRow("liuyao bianGua, three") << u"liuyao"_s << u"坤为地"_s << 1;
    QTest::newRow("liuyao question, three or more") << u"liuyao"_s << u"工作如何"_s << 1;
    QTest::newRow("qimen question") << u"qimen"_s << u"出行"_s << 1;
    // The stored tag is 大吉, so part of a tag is enough for a hit.
    QTest::newRow("qimen tag") << u"qimen"_s << u"吉"_s << 1;
    QTest::newRow("qimen no pinyin") << u"qimen"_s << u"chuxing"_s << 0;
}

// Stores two records of the chosen kind, with the searched values in one of them, then runs a
// single search through the common base class.
void TestRecordLists::searchFields()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, hits);
    RecordListBase *list = nullptr;
    if (kind == u"bazi") {
        list = m_bazi.get();
        waitForData(*list);
        QVERIFY(!run(m_bazi->addList(
            {bazi(u"Zhang San"_s, at("2024-01-01T00:00:00"), QStringList{u"客户"_s}, std::nullopt, u"甲子 丙寅 戊辰 庚午"_s)
                 .copyWith(BaziPatch{.summary = u"备注"_s}),
             bazi(u"李四"_s, at("2024-01-02T00:00:00"))})));
    } else if (kind == u"liuyao") {
        list = m_liuyao.get();
        waitForData(*list);
        // bianGua and tags are not among the builder's arguments, so they are set through the
        // handle before the record is stored.
        Liuyao a = liuyao(u"工作如何"_s, at("2024-01-01T00:00:00"));
        a.fields().bianGua = u"坤为地"_s;
        a.fields().tags = QStringList{u"重要"_s};
        QVERIFY(!run(m_liuyao->addList({a, liuyao(u"感情"_s, at("2024-01-02T00:00:00"))})));
    } else {
        list = m_qimen.get();
        waitForData(*list);
        QVERIFY(!run(m_qimen->addList({qimen(u"出行"_s, at("2024-01-01T00:00:00"), QStringList{u"大吉"_s}),
                                       qimen(u"求财"_s, at("2024-01-02T00:00:00"))})));
    }
    // Set up after the records are stored, so the one reset it counts is the search's own.
    QSignalSpy resets(list->listModel(), &QAbstractItemModel::modelReset);
    list->search(text);
    // Waits for the reset and not for the count: with two hits of two records the count never
    // changes and would prove nothing.
    QTRY_COMPARE(resets.size(), 1);
    QCOMPARE(list->status(), RecordListBase::Data);
    QCOMPARE(list->count(), hits);
}

// Both records carry the searched tag and only one lies in the filtered day, so a search that
// ignored the filter would show two.
void TestRecordLists::searchKeepsTheFilter()
{
    waitForData(*m_bazi);
    QVERIFY(!run(m_bazi->addList({bazi(u"in"_s, at("2024-06-01T08:00:00"), QStringList{u"标签"_s}),
                                  bazi(u"out"_s, at("2024-07-01T08:00:00"), QStringList{u"标签"_s})})));
    const WallClock day = clock("2024-06-01 00:00:00");
    m_options->setOption(FilterOptionModel(FilterOptionType::Bazi).withCreatedAtRange(DateRange{day, day}));
    waitForData(*m_bazi);
    QSignalSpy resets(m_bazi->listModel(), &QAbstractItemModel::modelReset);
    m_bazi->search(u"标签"_s);
    QTRY_COMPARE(resets.size(), 1);
    QCOMPARE(names(*m_bazi), QStringList{u"in"_s});
}

// After a save the user should see the new record, so the write ends the search and the full list
// returns, even though 丙 does not match the text 甲.
void TestRecordLists::saveDuringSearchShowsWholeList()
{
    waitForData(*m_bazi);
    QVERIFY(!run(m_bazi->addList({bazi(u"甲"_s, at("2024-01-01T00:00:00")), bazi(u"乙"_s, at("2024-01-02T00:00:00"))})));
    QSignalSpy resets(m_bazi->listModel(), &QAbstractItemModel::modelReset);
    m_bazi->search(u"甲"_s);
    QTRY_COMPARE(resets.size(), 1);
    QCOMPARE(m_bazi->count(), 1);
    QVERIFY(!run(m_bazi->add(bazi(u"丙"_s, at("2024-01-03T00:00:00")))));
    QCOMPARE(names(*m_bazi), QStringList({u"丙"_s, u"乙"_s, u"甲"_s}));

    // a search still waiting when a write starts is dropped
    m_bazi->search(u"乙"_s);
    // Starts inside the search delay, so the search for 乙 has not run yet.
    QVERIFY(!run(m_bazi->add(bazi(u"丁"_s, at("2024-01-04T00:00:00")))));
    QTest::qWait(RecordListBase::kSearchDelayMs * 2);
    // Had the waiting search survived the write, it would have fired by now and left one row.
    QCOMPARE(m_bazi->count(), 4);
}

// add sets the update time to the creation time and writes the new id into the caller's record.
// addList, by contrast, leaves the update time alone.
void TestRecordLists::liuyaoAddResetsUpdatedAtAndLearnsItsId()
{
    waitForData(*m_liuyao);
    Liuyao record = liuyao(u"问"_s, at("2024-02-02T02:02:02"));
    // A value that add must overwrite; left absent, it could not show whether an old time is
    // replaced.
    record.fields().updatedAt = at("2024-09-09T09:09:09");
    QVERIFY(!run(m_liuyao->add(record)));
    QVERIFY(record.id() != kAutoId);
    QCOMPARE(record.fields().updatedAt, std::optional<QDateTime>(record.createdAt()));
    // Checks the row in the list as well as the caller's handle, since the two could differ if the
    // time were reset after the write.
    QCOMPARE(m_liuyao->records().first().fields().updatedAt, std::optional<QDateTime>(record.createdAt()));
    QVERIFY(m_cloud.pushedLiuyao.last().isSameRecord(record));

    // editing: adding it again with its id replaces it
    const qint64 id = record.id();
    record.fields().summary = u"补充"_s;
    QVERIFY(!run(m_liuyao->add(record)));
    // An edit keeps its id, so no second row appears.
    QCOMPARE(record.id(), id);
    QCOMPARE(m_liuyao->count(), 1);
    QCOMPARE(m_liuyao->records().first().fields().summary, std::optional<QString>(u"补充"_s));
}

// The count belongs to the store and not to the list on screen: it follows writes of several kinds
// and pays no heed to what the list currently shows.
void TestRecordLists::countsFollowWrites()
{
    QSignalSpy changed(m_baziCount.get(), &RecordCount::valueChanged); // a watcher
    QCOMPARE(m_baziCount->value(), 0);                                 // 0 until known
    waitForData(*m_bazi);
    QVERIFY(!run(m_bazi->addList({bazi(u"a"_s, at("2024-01-01T00:00:00")), bazi(u"b"_s, at("2024-01-02T00:00:00"))})));
    QTRY_COMPARE(m_baziCount->value(), 2);
    // the count ignores filters and searches
    m_bazi->search(u"a"_s);
    QTRY_COMPARE(m_bazi->count(), 1);
    QCOMPARE(m_baziCount->value(), 2);
    // The search is still on, so the first record is a; the count drops from two to one.
    QVERIFY(!run(m_bazi->remove(m_bazi->records().first())));
    QTRY_COMPARE(m_baziCount->value(), 1);
    QVERIFY(!run(m_bazi->clearAll()));
    QTRY_COMPARE(m_baziCount->value(), 0);
    QCOMPARE(m_liuyaoCount->value(), 0);
}

// Puts a file that is no database of this app in the place of the store. Reads and writes must
// fail with a clear message and leave the file byte for byte as it was; a new store beside it then
// gets the app working again.
void TestRecordLists::foreignStoreShowsFailure()
{
    const QString file = m_dir->filePath(u"default.vesk"_s);
    {
        // The inner scope closes the file, so its content is on disk before it is hashed and
        // before the store opens it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(4096, '\x5a'));
    }
    const QByteArray before = fileHash(file);
    ThemeState theme(m_store.get());
    QSignalSpy watch(m_baziCount.get(), &RecordCount::valueChanged);
    for (RecordListBase *list : std::initializer_list<RecordListBase *>{m_bazi.get(), m_liuyao.get(), m_qimen.get()}) {
        list->status();
        QTRY_COMPARE(list->status(), RecordListBase::Failure);
        QVERIFY2(list->errorText().contains(u"不是本应用的数据库"_s), qPrintable(list->errorText()));
        QCOMPARE(list->count(), 0);
    }
    QCOMPARE(theme.mode(), ColorMode::System);
    // Gives the reading of the colour mode time to fail; the check before it merely sees the
    // starting value.
    QTest::qWait(10);
    QCOMPARE(theme.mode(), ColorMode::System); // a failed read means "system"
    QCOMPARE(m_baziCount->value(), 0);
    // a write fails the same way, says so, and is not pushed
    QSignalSpy saved(m_bazi.get(), &RecordListBase::saved);
    QSignalSpy failed(m_bazi.get(), &RecordListBase::saveFailed);
    // add reports a failed write through the status and the saveFailed signal, so its task ends
    // without an exception.
    QVERIFY(!run(m_bazi->add(bazi(u"x"_s, at("2024-01-01T00:00:00")))));
    QCOMPARE(m_bazi->status(), RecordListBase::Failure);
    QCOMPARE(saved.size(), 0);
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0][0].toString().contains(u"不是本应用的数据库"_s), qPrintable(failed[0][0].toString()));
    QVERIFY(m_cloud.calls.isEmpty());
    // The colour mode has no such signal here: a failed update comes out of the task as an
    // exception.
    QVERIFY(run(theme.update(ColorMode::Dark)));
    QCOMPARE(fileHash(file), before);

    // The way out: a new, empty store beside it; the unreadable file stays as it was.
    QCOMPARE(m_store->startNewStore(), u"default-1"_s);
    QCOMPARE(m_store->currentDBName(), u"default-1"_s);
    // The lists were not told about the switch; they have to notice the new store and load again
    // by themselves.
    waitForData(*m_bazi);
    QCOMPARE(m_bazi->count(), 0);
    QVERIFY(!run(m_bazi->add(bazi(u"y"_s, at("2024-01-01T00:00:00")))));
    // The spies have counted since before the switch: still the one failure from above, and now
    // the first success.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(saved.size(), 1);
    // Looks into the new file directly, to be sure that the record landed there.
    QCOMPARE(countRows(m_dir->filePath(u"default-1.vesk"_s), "SELECT count(*) FROM Bazi"), 1);
    QCOMPARE(fileHash(file), before);
    // A second new store does not take the first one's name.
    QCOMPARE(m_store->startNewStore(), u"default-1-1"_s);
}

// Moves the store handle to another directory and back. Lists and counts must follow both moves
// without being rebuilt by hand.
void TestRecordLists::reopenedStoreRebuildsEverything()
{
    QSignalSpy watch(m_baziCount.get(), &RecordCount::valueChanged);
    waitForData(*m_bazi);
    QVERIFY(!run(m_bazi->add(bazi(u"old store"_s, at("2024-01-01T00:00:00")))));
    QTRY_COMPARE(m_baziCount->value(), 1);
    QTemporaryDir other;
    m_store->setDocumentsDirectory(other.path());
    // The change takes effect at once: the rows of the old store are no longer offered as data
    // while the new one loads.
    QCOMPARE(m_bazi->status(), RecordListBase::Loading);
    waitForData(*m_bazi);
    QCOMPARE(m_bazi->count(), 0);
    QTRY_COMPARE(m_baziCount->value(), 0);
    // Goes back before the second directory is deleted at the end of this test, and shows that the
    // first store kept its record.
    m_store->setDocumentsDirectory(m_dir->path());
    waitForData(*m_bazi);
    QCOMPARE(names(*m_bazi), QStringList{u"old store"_s});
}

// Several updates in a row must end in a single stored row that holds the last valid choice.
void TestRecordLists::colourMode()
{
    ThemeState theme(m_store.get());
    QSignalSpy changed(&theme, &ThemeState::modeChanged);
    QCOMPARE(theme.mode(), ColorMode::System);
    QTest::qWait(10);
    QCOMPARE(theme.mode(), ColorMode::System); // fresh store: system
    QVERIFY(!run(theme.update(ColorMode::Dark)));
    QTRY_COMPARE(theme.mode(), ColorMode::Dark);
    QVERIFY(!run(theme.update(ColorMode::Light)));
    QVERIFY(!run(theme.update(ColorMode::Dark)));
    // The value 7 is not a mode. The update reports no failure, yet the mode stays Dark and the
    // stored number stays 2.
    QVERIFY(!run(theme.update(ColorMode(7)))); // never written
    QTRY_COMPARE(theme.mode(), ColorMode::Dark);
    const QString file = m_dir->filePath(u"default.vesk"_s);
    // Three valid updates, one row: later choices replace the first and do not pile up.
    QCOMPARE(countRows(file, "SELECT count(*) FROM Setting WHERE key = 'theme'"), 1);
    QCOMPARE(countRows(file, "SELECT intValue FROM Setting WHERE key = 'theme'"), 2);
    QCOMPARE(countRows(file, "SELECT count(*) FROM Setting"), 1);
}

void TestRecordLists::colourModeSurvivesRestart_data()
{
    QTest::addColumn<QList<ColorMode>>("chosen");
    QTest::newRow("dark") << QList{ColorMode::Dark};
    QTest::newRow("light") << QList{ColorMode::Light};
    // A return to the system's mode has to be stored like any other choice, or Dark would come
    // back after the restart.
    QTest::newRow("dark, then back to the system's") << QList{ColorMode::Dark, ColorMode::System};
    QTest::newRow("light, then dark") << QList{ColorMode::Light, ColorMode::Dark};
}

void TestRecordLists::colourModeSurvivesRestart()
{
    QFETCH(QList<ColorMode>, chosen);
    {
        // The inner scope ends this ThemeState before the store it points to is closed below.
        ThemeState theme(m_store.get());
        for (ColorMode mode : chosen) {
            QVERIFY(!run(theme.update(mode)));
            QTRY_COMPARE(theme.mode(), mode);
        }
    }
    // A restart: the app's state is built afresh on the same documents directory, with
    // nothing carried over but the files.
    cleanup();
    // The counts were given the store pointer too, so they go before the store itself. The
    // directory stays, as its files are what the restart reads.
    m_baziCount.reset();
    m_liuyaoCount.reset();
    m_qimenCount.reset();
    m_store.reset(); // closes the store file
    RecordStoreHandle reopened;
    reopened.setDocumentsDirectory(m_dir->path());
    reopened.setPreferencesFile(m_dir->filePath(u"prefs.ini"_s));
    // Declared after the handle it points to, so it is destroyed first.
    ThemeState theme(&reopened);
    QTRY_COMPARE(theme.mode(), chosen.last());
}

// The same behaviour through the application's container, the object that joins store, lists,
// counts and colour mode. It is fetched and not built here, so it has to be pointed at the
// temporary directory first.
void TestRecordLists::containerColourMode()
{
    AppContainer *container = appContainer();
    container->setPreferencesFile(m_dir->filePath(u"prefs.ini"_s));
    container->setDocumentsDirectory(m_dir->path());
    QCOMPARE(container->documentsDirectory(), m_dir->path());
    QSignalSpy changed(container, &AppContainer::themeModeChanged);
    QCOMPARE(container->themeMode(), ColorMode::System);
    // Nothing is returned that could be awaited, so the wait below polls the mode until the write
    // has come through.
    container->updateTheme(ColorMode::Dark);
    QTRY_COMPARE(container->themeMode(), ColorMode::Dark);
    QVERIFY(container->isDarkMode());
    container->updateTheme(ColorMode::Light);
    QTRY_COMPARE(container->themeMode(), ColorMode::Light);
    QVERIFY(!container->isDarkMode());
    // Opens the file at the path set above, which also proves that the container wrote to that
    // directory.
    QCOMPARE(countRows(m_dir->filePath(u"default.vesk"_s), "SELECT count(*) FROM Setting WHERE key = 'theme'"), 1);

    // the container's lists and counts use the same store
    QSignalSpy countChanged(container, &AppContainer::baziCountChanged);
    QVERIFY(!run(container->baziList()->add(bazi(u"经容器"_s, at("2024-01-01T00:00:00")))));
    QTRY_COMPARE(container->baziCount(), 1);
    // Reads the list as a property by name, the way QML does, and expects the same list that the
    // C++ call returned.
    QCOMPARE(container->property("baziList").value<RecordListBase *>()->count(), 1);
    // The container outlives this test, so it is taken off the temporary directory before that is
    // removed.
    container->setDocumentsDirectory(QString());
}

// Creates the application object before the tests run; the timers, waits and nested loops used
// here need its event loop. Its class depends on the Qt modules the test is linked with.
QTEST_MAIN(TestRecordLists)
#include "tst_record_lists.moc"
