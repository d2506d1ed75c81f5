// 100,000 records of each kind with realistic field sizes in a real store file:
// build (filter + sort), search, count, one add, addList of 10,000, file size per record.
#include "providers/record_list.h"
#include "store/wait_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRecords = 100'000;
const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");

// One index drives both cycles, so only the sixty pairs of the sexagenary cycle come out, not all
// 120 combinations: i = 0 gives 甲子, i = 13 gives 丁丑 (3 and 1), i = 59 gives 癸亥 (9 and 11).
QString pair(QRandomGenerator &rng)
{
    const int i = int(rng.bounded(60));
    return QString(kStems[i % 10]) + kBranches[i % 12];
}

// Draws from U+4E00 to U+9DFF, all within the CJK ideographs and the basic plane, so each
// character is one QChar and `length` is the exact string length.
QString chinese(QRandomGenerator &rng, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QChar(char16_t(0x4e00 + rng.bounded(0x5000))));
    return text;
}

// Gives zero to three tags of two to four characters each, so some records have no tags at all.
QStringList tags(QRandomGenerator &rng)
{
    QStringList list;
    const int n = int(rng.bounded(4));
    for (int i = 0; i < n; ++i)
        list.append(chinese(rng, 2 + int(rng.bounded(3))));
    return list;
}

// The range is half open: fromMs can come out, fromMs + spanMs cannot. The draw goes through
// double, which holds spans of this size exactly; the cast then drops the fraction of a
// millisecond.
QDateTime moment(QRandomGenerator &rng, qint64 fromMs, qint64 spanMs)
{
    return QDateTime::fromMSecsSinceEpoch(fromMs + qint64(rng.bounded(double(spanMs))));
}

// Record moments are wall-clock readings; the same random instants read in UTC+8.
WallClock clock(QRandomGenerator &rng, qint64 fromMs, qint64 spanMs)
{
    return WallClock::fromInstant(moment(rng, fromMs, spanMs));
}

constexpr qint64 k2024 = 1'704'067'200'000LL; // 2024-01-01 UTC
// A plain 365 days. 2024 is a leap year, so k2024 + kYearMs falls on 31 December 2024, not on 1
// January 2025.
constexpr qint64 kYearMs = 365LL * 24 * 3600 * 1000;

// Dates run from about 1920 to the end of 1999, as the offsets count from 1970. The pillars are
// drawn independently of the date, so they need not agree with it; joined by spaces they make 11
// characters, which the pillar searches in main rely on.
Bazi makeBazi(QRandomGenerator &rng)
{
    BaziFields f;
    f.name = chinese(rng, 2 + int(rng.bounded(2)));
    f.gender = rng.bounded(2);
    f.date = clock(rng, -kYearMs * 50, kYearMs * 80);
    f.isLunar = rng.bounded(5) == 0;
    f.isSolar = rng.bounded(3) == 0;
    f.region = QStringLiteral("广东省 广州市 天河区");
    f.longitude = 113.36;
    f.summary = chinese(rng, 80 + int(rng.bounded(120)));
    f.tags = tags(rng);
    f.createdAt = moment(rng, k2024, kYearMs * 2);
    f.siZhu = QStringList{pair(rng), pair(rng), pair(rng), pair(rng)}.join(u' ');
    // Padded with zeros to 15 digits, so the id has a fixed length: 42 becomes p000000000000042.
    f.objectId = QStringLiteral("p%1").arg(rng.generate64() % 1'000'000'000'000'000ULL, 15, 10, QChar(u'0'));
    f.updatedAt = f.createdAt;
    return Bazi(std::move(f));
}

// About half the records get a bianGua. The date must be set before createdAt, which is taken from
// it.
Liuyao makeLiuyao(QRandomGenerator &rng)
{
    LiuyaoFields f;
    f.date = clock(rng, k2024, kYearMs * 2);
    f.question = chinese(rng, 8 + int(rng.bounded(20)));
    f.zhuaGua = chinese(rng, 3 + int(rng.bounded(2)));
    if (rng.bounded(2))
        f.bianGua = chinese(rng, 3 + int(rng.bounded(2)));
    f.summary = chinese(rng, 80 + int(rng.bounded(120)));
    for (int i = 0; i < 6; ++i)
        f.yaoList.append(YaoType(rng.bounded(4)));
    f.tags = tags(rng);
    f.createdAt = f.date->toInstant();
    f.updatedAt = f.createdAt;
    return Liuyao(std::move(f));
}

// About one record in four gets a randomDate; the others leave it unset. As in makeLiuyao,
// createdAt follows from the date set earlier.
Qimen makeQimen(QRandomGenerator &rng)
{
    QimenFields f;
    f.date = clock(rng, k2024, kYearMs * 2);
    if (rng.bounded(4) == 0)
        f.randomDate = clock(rng, k2024, kYearMs * 2);
    f.question = chinese(rng, 8 + int(rng.bounded(20)));
    f.summary = chinese(rng, 80 + int(rng.bounded(120)));
    f.tags = tags(rng);
    f.createdAt = f.date->toInstant();
    return Qimen(std::move(f));
}

// Flushed at once, so finished results are out even if a later step ends the process.
void bench(const char *name, double value, const char *unit)
{
    std::printf("BENCH store.%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Median of several runs of a step, in ms.
template<typename Step>
double median(int runs, Step step)
{
    // Every run is timed on its own and sees what earlier runs left behind, so a step that adds
    // records meets a slightly larger store each time. Needs at least one run; seven runs yield
    // index 3, the fourth smallest.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(ms(timer));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The condition of a list's search (RecordListBase::runSearch).
template<typename Record>
Condition listSearch(const QString &text)
{
    return Condition::search(text);
}

// The record type comes from what `make` returns. All n records are built in memory and handed
// over in one addList, and the call returns only when that has finished.
template<typename List, typename Make>
void fill(List &list, Make make, QRandomGenerator &rng, int n)
{
    using Record = std::decay_t<decltype(make(rng))>;
    QList<Record> records;
    records.reserve(n);
    for (int i = 0; i < n; ++i)
        records.append(make(rng));
    taskwait::waitFor(list.addList(std::move(records)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Locals are destroyed in reverse order: the lists go first, then the options and handle they
    // point to, and the directory with the store file last.
    QTemporaryDir dir;
    RecordStoreHandle handle;
    handle.setDocumentsDirectory(dir.path());
    handle.setPreferencesFile(dir.filePath(QStringLiteral("prefs.ini")));
    FliterOptions options;
    BaziList bazi(&handle, &options);
    LiuyaoList liuyao(&handle, &options);
    QimenList qimen(&handle, &options);
    // A fixed seed repeats the same sequence of draws on each start, which keeps results
    // comparable.
    QRandomGenerator rng(20240601);

    // addList of 10,000 on an empty store (includes the list reload after it).
    {
        QList<Bazi> batch;
        for (int i = 0; i < 10'000; ++i)
            batch.append(makeBazi(rng));
        // Started after the batch is built, so generating the records is not counted.
        QElapsedTimer timer;
        timer.start();
        taskwait::waitFor(bazi.addList(std::move(batch)));
        bench("add_list_10000_ms", ms(timer), "ms");
    }
    fill(bazi, makeBazi, rng, kRecords - 10'000);
    fill(liuyao, makeLiuyao, rng, kRecords);
    fill(qimen, makeQimen, rng, kRecords);
    RecordStore &store = *handle.get();
    if (store.count<Bazi>() != kRecords || store.count<Liuyao>() != kRecords || store.count<Qimen>() != kRecords) {
        std::fprintf(stderr, "fill failed\n");
        return 1;
    }

    // Covers 31 December 2024 up to 31 December 2025, roughly the second half of the two years
    // over which createdAt is spread, so about half the records fall within it.
    const DateRange lastYear{WallClock::fromInstant(QDateTime::fromMSecsSinceEpoch(k2024 + kYearMs)).startOfDay(),
                             WallClock::fromInstant(QDateTime::fromMSecsSinceEpoch(k2024 + 2 * kYearMs)).startOfDay()};
    // Sets the filter once, outside the timing, then times five rebuilds. invalidate only queues
    // the work, so without processEvents the timer would miss the build itself.
    auto build = [&](RecordListBase &list, FilterOptionType::Value kind, bool ranged) {
        options.setOption(ranged ? FilterOptionModel(kind).withCreatedAtRange(lastYear) : FilterOptionModel(kind));
        return median(5, [&] {
            list.invalidate();
            QCoreApplication::processEvents(); // runs the queued build
            QAbstractListModel *model = list.listModel(); // and the first screenful is read
            model->data(model->index(0, 0), Qt::UserRole);
        });
    };
    bench("build_bazi_all_ms", build(bazi, FilterOptionType::Bazi, false), "ms");
    bench("build_liuyao_all_ms", build(liuyao, FilterOptionType::Liuyao, false), "ms");
    bench("build_qimen_all_ms", build(qimen, FilterOptionType::Qimen, false), "ms");
    bench("build_bazi_range_ms", build(bazi, FilterOptionType::Bazi, true), "ms");
    // Drops the date range left by the last build, so that the counts printed next and the rows
    // picked from bazi.records() below come from the whole list.
    options.setOption(FilterOptionModel(FilterOptionType::Bazi));
    std::printf("# rows shown after build: bazi %d liuyao %d qimen %d\n", bazi.count(), liuyao.count(), qimen.count());

    // search: the query behind the debounce (the 100 ms wait itself is not counted), as
    // the list runs it: the ordered ids, then the first page of records. One and two
    // characters read every row's search fields; three or more ask the trigram index first.
    const QString tagText = bazi.records()[500].tags()->value(0, QStringLiteral("甲"));
    const QString pillars = bazi.records()[700].siZhu()->left(5); // two pillars, "甲子 乙丑"
    // Questions have at least 8 characters, so four are always there to take from position 2. Like
    // the two texts above, it comes from a stored record.
    const QString question = liuyao.records()[900].question().mid(2, 4);
    // `record` is passed for its type alone; its value is never read. Fewer than 64 hits are fine,
    // since mid then returns what there is.
    auto searchQuery = [&](auto record, const QString &text) {
        using Record = decltype(record);
        const QList<SortKey> order{SortKey{QStringLiteral("createdAt"), true}, SortKey{QStringLiteral("date"), true}};
        return median(7, [&] {
            const QList<qint64> ids = store.findIds<Record>({listSearch<Record>(text), order, {}});
            store.findByIds<Record>(ids.mid(0, 64));
        });
    };
    std::printf("# search texts: tag %s, pillars %s, question %s; hits: tag %lld, pillars %lld, \"甲子 \" %lld, question %lld\n",
                qPrintable(tagText), qPrintable(pillars), qPrintable(question),
                store.count<Bazi>(listSearch<Bazi>(tagText)), store.count<Bazi>(listSearch<Bazi>(pillars)),
                store.count<Bazi>(listSearch<Bazi>(QStringLiteral("甲子 "))),
                store.count<Liuyao>(listSearch<Liuyao>(question)));
    bench("search_bazi_sizhu_ms", searchQuery(Bazi(), QStringLiteral("甲子")), "ms");
    bench("search_bazi_tag_ms", searchQuery(Bazi(), tagText), "ms");
    bench("search_bazi_miss_ms", searchQuery(Bazi(), QStringLiteral("无此")), "ms");
    bench("search_bazi_pillars_ms", searchQuery(Bazi(), pillars), "ms");
    // The trailing space makes this three characters, enough for the trigram index, and restricts
    // pillar hits to a 甲子 that another pillar follows. Compare with the two-character search for
    // 甲子 above.
    bench("search_bazi_pillar_space_ms", searchQuery(Bazi(), QStringLiteral("甲子 ")), "ms");
    bench("search_bazi_miss3_ms", searchQuery(Bazi(), QStringLiteral("无此人")), "ms");
    bench("search_liuyao_ms", searchQuery(Liuyao(), QStringLiteral("乾")), "ms");
    bench("search_liuyao_question_ms", searchQuery(Liuyao(), question), "ms");
    bench("search_qimen_ms", searchQuery(Qimen(), QStringLiteral("乾")), "ms");
    bench("count_ms", median(11, [&] { store.count<Bazi>(); }), "ms");

    // Each of the 21 runs is a transaction of its own with one new record, built inside the
    // timing. Waiting for it also keeps the lambda and its captured references alive while the
    // coroutine runs.
    const double add = median(21, [&] {
        taskwait::waitFor(store.write([&](WriteTxn &txn) -> QCoro::Task<void> {
            txn.put(makeBazi(rng));
            co_return;
        }));
    });
    bench("add_one_txn_ms", add, "ms");
    options.setOption(FilterOptionModel(FilterOptionType::Bazi).withCreatedAtRange(lastYear));
    // Runs the build queued by the new filter now, so that it does not land in the first timed
    // add.
    QCoreApplication::processEvents();
    bench("add_one_with_list_reload_ms", median(5, [&] { taskwait::waitFor(bazi.add(makeBazi(rng))); }), "ms");

    // Counted afresh because the timed adds put 26 more records in: 21 single writes and 5 through
    // the list.
    const qint64 total = store.count<Bazi>() + store.count<Liuyao>() + store.count<Qimen>();
    const qint64 bytes = QFileInfo(store.path()).size();
    bench("file_bytes_per_record", double(bytes) / double(total), "B");
    bench("file_mb", double(bytes) / 1048576.0, "MB");
    return 0;
}
