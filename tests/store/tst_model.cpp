// Record values, their copies and equality; filter options; wall-clock moments.
#include "model/filter_option_model.h"
#include "store_test_support.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

using namespace storetest;

// Qt Test calls the private slots in the order declared; a slot with a _data partner runs once for
// each row that partner adds. The class holds no fields, so the tests share no state and can be
// reordered or run alone.
class TestModel : public QObject {
    Q_OBJECT

private slots:
    void baziEquality_data();
    void baziEquality();
    void baziCopySetsKeepsAndClears();
    void baziCopyFromQml();
    void qimenCopyAndEquality();
    void liuyaoIsOneObject();
    void liuyaoCopyHasItsOwnLists();
    void yaoNames_data();
    void yaoNames();
    void filterOptionModelValue();
    void wallClockText_data();
    void wallClockText();
    void wallClockInstant_data();
    void wallClockInstant();
    void wallClockFromQml();
};

// Each row gives two records and whether they must compare equal. Values are streamed in the order
// the columns are added, and their types must match the column types exactly.
void TestModel::baziEquality_data()
{
    QTest::addColumn<Bazi>("a");
    QTest::addColumn<Bazi>("b");
    QTest::addColumn<bool>("equal");
    const QDateTime t = at("2024-05-01T10:00:00");
    const Bazi base = bazi(QStringLiteral("张三"), t, QStringList{u"甲"_s, u"乙"_s});
    QTest::newRow("same fields") << base << bazi(QStringLiteral("张三"), t, QStringList{u"甲"_s, u"乙"_s}) << true;
    QTest::newRow("tag order differs") << base << bazi(QStringLiteral("张三"), t, QStringList{u"乙"_s, u"甲"_s})
                                       << false;
    // An absent list and a present but empty one are different states, and equality has to tell
    // them apart.
    QTest::newRow("absent vs empty tags") << bazi(u"a"_s, t) << bazi(u"a"_s, t, QStringList()) << false;
    QTest::newRow("id differs") << base << base.copyWith(BaziPatch{.id = 7}) << false;
    // One side has no name at all, the other has a name that holds an empty string; the remaining
    // fields are the same.
    QTest::newRow("absent vs empty name") << bazi(u"a"_s, t).copyWith(BaziPatch{.name = cleared})
                                          << bazi(QString(), t) << false;
}

void TestModel::baziEquality()
{
    QFETCH(Bazi, a);
    QFETCH(Bazi, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    // Equal records must hash alike or a QHash lookup would miss them. Unequal ones may collide,
    // so their hashes are not compared.
    if (equal)
        QCOMPARE(qHash(a), qHash(b));
}

// A patch field has three states: left out keeps the old value, a value replaces it, and cleared
// makes the field absent. The test uses all three in one copy.
void TestModel::baziCopySetsKeepsAndClears()
{
    const Bazi original = bazi(QStringLiteral("李四"), at("2024-05-01T10:00:00"), QStringList{u"x"_s},
                               clock("1990-01-01 08:30:00"), QStringLiteral("甲子 乙丑 丙寅 丁卯"));
    // Designated initializers have to follow the order in which BaziPatch declares its fields, so
    // new ones cannot simply be appended here.
    const Bazi copy = original.copyWith(
        BaziPatch{.name = cleared, .gender = 0, .longitude = 116.4, .summary = QStringLiteral("备注"), .tags = cleared});
    QVERIFY(!copy.name());
    QCOMPARE(copy.gender(), 0);
    QCOMPARE(copy.longitude(), std::optional<double>(116.4));
    QCOMPARE(copy.summary(), std::optional<QString>(u"备注"_s));
    QVERIFY(!copy.tags());
    // untouched fields are kept
    QCOMPARE(copy.date(), original.date());
    QCOMPARE(copy.siZhu(), original.siZhu());
    QCOMPARE(copy.createdAt(), original.createdAt());
    // The id counts as an untouched field: a copy of a record that was never stored is still
    // marked as not stored.
    QCOMPARE(copy.id(), kAutoId);
    // and the original is unchanged
    QCOMPARE(original.name(), std::optional<QString>(u"李四"_s));
    QCOMPARE(original.copyWith(BaziPatch{}), original);
}

// The same copy, driven by a map as QML passes it: a missing key keeps the field, and an invalid
// QVariant, which is how undefined arrives, clears it.
void TestModel::baziCopyFromQml()
{
    const Bazi original = bazi(QStringLiteral("王五"), at("2024-05-01T10:00:00"), QStringList{u"x"_s});
    const Bazi copy = original.copyWith(QVariantMap{{u"name"_s, QVariant()},
                                                    {u"tags"_s, QVariantList{u"a"_s, u"b"_s}},
                                                    {u"isLunar"_s, true}});
    QVERIFY(!copy.name());
    QCOMPARE(copy.tags(), std::optional<QStringList>(QStringList{u"a"_s, u"b"_s}));
    QVERIFY(copy.isLunar());
    // QML sees absent optional fields as undefined
    const QMetaObject &meta = Bazi::staticMetaObject;
    // Reads through the meta-object, the path a QML binding takes, so the conversion of an absent
    // optional to an invalid variant is tested too.
    QVERIFY(!meta.property(meta.indexOfProperty("name")).readOnGadget(&copy).isValid());
    QCOMPARE(meta.property(meta.indexOfProperty("tags")).readOnGadget(&copy).toStringList(),
             QStringList({u"a"_s, u"b"_s}));

    const Bazi made = Bazi::fromVariantMap({{u"name"_s, u"赵六"_s}, {u"gender"_s, 0}});
    QCOMPARE(made.id(), kAutoId);
    QCOMPARE(made.gender(), 0);
    // The map gave no creation time, so fromVariantMap has to supply a valid one itself.
    QVERIFY(made.createdAt().isValid());
}

void TestModel::qimenCopyAndEquality()
{
    const Qimen a = qimen(QStringLiteral("问事"), at("2024-06-01T09:00:00"), QStringList{u"t1"_s, u"t2"_s});
    const Qimen b = a.copyWith(QimenPatch{.randomDate = clock("2024-06-02 01:00:00")});
    QVERIFY(!(a == b));
    // The random date was absent in a, so setting it and clearing it again must lead back to an
    // equal value with an equal hash.
    QCOMPARE(b.copyWith(QimenPatch{.randomDate = cleared}), a);
    QCOMPARE(qHash(b.copyWith(QimenPatch{.randomDate = cleared})), qHash(a));
    // Tags compare as a list, not as a set: t1, t2 differs from t2, t1.
    QVERIFY(!(a == a.copyWith(QimenPatch{.tags = QStringList{u"t2"_s, u"t1"_s}})));
}

// Unlike Bazi and Qimen, a Liuyao is a handle on shared fields. Copying the handle shares them, so
// a write through one handle shows in the other.
void TestModel::liuyaoIsOneObject()
{
    const Liuyao record = liuyao(QStringLiteral("问"), at("2024-06-01T09:00:00"));
    const Liuyao sameRecord = record; // a handle, not a copy
    // The handle is const, yet its fields can be written: const covers which record it points to,
    // not the contents.
    sameRecord.fields().summary = QStringLiteral("改了");
    QCOMPARE(record.fields().summary, std::optional<QString>(u"改了"_s));
    QVERIFY(record.isSameRecord(sameRecord));
    // QML writes through the properties change the same object
    const QMetaObject &meta = Liuyao::staticMetaObject;
    // writeOnGadget takes a pointer to non-const, so the write goes through a second, non-const
    // handle. The checks then read the first one.
    Liuyao handle = record;
    meta.property(meta.indexOfProperty("bianGua")).writeOnGadget(&handle, u"坤为地"_s);
    // The summary was set above, so this shows that an invalid variant clears a field and does not
    // store an empty text.
    meta.property(meta.indexOfProperty("summary")).writeOnGadget(&handle, QVariant());
    QCOMPARE(record.fields().bianGua, std::optional<QString>(u"坤为地"_s));
    QVERIFY(!record.fields().summary);
}

// copyWith is the way to get a second, independent Liuyao. It takes the object id and update time
// for the copy and carries the other fields over.
void TestModel::liuyaoCopyHasItsOwnLists()
{
    Liuyao record = liuyao(QStringLiteral("问"), at("2024-06-01T09:00:00"));
    record.fields().tags = QStringList{u"a"_s};
    const QDateTime updated = at("2024-06-03T12:00:00");
    const Liuyao copy = record.copyWith(u"obj1"_s, updated);
    QVERIFY(!copy.isSameRecord(record));
    QCOMPARE(copy.fields().objectId, std::optional<QString>(u"obj1"_s));
    QCOMPARE(copy.fields().updatedAt, std::optional<QDateTime>(updated));
    QCOMPARE(copy.fields().question, record.fields().question);
    QCOMPARE(copy.fields().yaoList, record.fields().yaoList);

    // Changes the copy's lists in place, after the comparisons above. If the lists were shared
    // with the original, the first entry and the tags checked below would have changed too.
    copy.fields().yaoList[0] = YaoType::laoyin;
    copy.fields().tags->append(u"b"_s);
    QCOMPARE(record.fields().yaoList[0], YaoType::shaoyang);
    QCOMPARE(record.fields().tags, std::optional<QStringList>(QStringList{u"a"_s}));
    QVERIFY(!record.fields().objectId);
}

// Gives a stored name, the type it reads as, and the name that type is written back as. The last
// two rows do not survive the round trip.
void TestModel::yaoNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    QTest::newRow("shaoyin") << u"shaoyin"_s << int(YaoType::shaoyin) << u"shaoyin"_s;
    QTest::newRow("shaoyang") << u"shaoyang"_s << int(YaoType::shaoyang) << u"shaoyang"_s;
    QTest::newRow("laoyang") << u"laoyang"_s << int(YaoType::laoyang) << u"laoyang"_s;
    QTest::newRow("laoyin") << u"laoyin"_s << int(YaoType::laoyin) << u"laoyin"_s;
    // An unknown name does not fail: "oldyang" reads as shaoyin and would be saved as "shaoyin"
    // from then on.
    QTest::newRow("unknown reads as shaoyin") << u"oldyang"_s << int(YaoType::shaoyin) << u"shaoyin"_s;
    QTest::newRow("case matters") << u"LAOYANG"_s << int(YaoType::shaoyin) << u"shaoyin"_s;
}

void TestModel::yaoNames()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, written);
    QCOMPARE(int(yaoTypeFromName(name)), type);
    QCOMPARE(yaoTypeName(yaoTypeFromName(name)), written);
}

// Covers the defaults, the with... copies and the map form used by QML. Each call returns a new
// value; fresh is compared again later and must not have moved.
void TestModel::filterOptionModelValue()
{
    const FilterOptionModel fresh(FilterOptionType::Liuyao);
    QVERIFY(fresh.sortByDateDesc());
    QVERIFY(fresh.sortByCreatedAtDesc());
    QVERIFY(!fresh.dateRange());
    const DateRange range{clock("2024-01-01 00:00:00"), clock("2024-01-31 00:00:00")};
    const FilterOptionModel ranged = fresh.withDateRange(range);
    QVERIFY(!(ranged == fresh));
    // Setting the range back to nothing has to restore full equality with fresh, with no trace
    // left that a range was once set.
    QCOMPARE(ranged.withDateRange(std::nullopt), fresh);
    QCOMPARE(qHash(ranged.withDateRange(std::nullopt)), qHash(fresh));

    const FilterOptionModel fromQml = fresh.copyWith(
        {{u"createdAtRange"_s, QVariantList{QVariant::fromValue(range.start), QVariant::fromValue(range.end)}},
         {u"sortByCreatedAtDesc"_s, false}});
    QCOMPARE(fromQml.createdAtRange(), std::optional<DateRange>(range));
    QVERIFY(!fromQml.sortByCreatedAtDesc());
    // An invalid variant removes the range, while a malformed list, tried next, changes nothing.
    QCOMPARE(fromQml.copyWith({{u"createdAtRange"_s, QVariant()}}).createdAtRange(), std::nullopt);
    // a malformed range from a screen is ignored rather than half-applied
    QCOMPARE(fromQml.copyWith({{u"dateRange"_s, QVariantList{QVariant::fromValue(range.start)}}}).dateRange(),
             std::nullopt);
    // days as text, a time of day dropped; a day without a local midnight is a day like any
    const FilterOptionModel byText
        = fresh.copyWith({{u"dateRange"_s, QVariantList{u"2018-11-04"_s, u"2018-11-04 15:30:00"_s}}});
    // Both ends come out as midnight of the same day, so the 15:30 of the second text is gone and
    // the range spans one day.
    QCOMPARE(byText.dateRange(), std::optional(DateRange{clock("2018-11-04 00:00:00"), clock("2018-11-04 00:00:00")}));
    // a JS Date is an instant in the machine's zone: refused, the range is kept
    QCOMPARE(byText.copyWith({{u"dateRange"_s, QVariantList{QDateTime::currentDateTimeUtc(),
                                                             QDateTime::currentDateTimeUtc()}}})
                 .dateRange(),
             byText.dateRange());
}

// Accepted texts run from year 1 to the end of 2200 in the mixed calendar: Julian up to
// 1582-10-04, Gregorian from 1582-10-15.
void TestModel::wallClockText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // "" when refused
    QTest::newRow("plain") << u"2024-01-16 10:00:00"_s << u"2024-01-16 10:00:00"_s;
    QTest::newRow("minutes only") << u"1988-04-17 02:30"_s << u"1988-04-17 02:30:00"_s;
    // 1500 divides by 100 but not by 400, so it is a leap year in the Julian calendar alone. The
    // 1700 row below is the same case after the reform, and is refused.
    QTest::newRow("julian leap day") << u"1500-02-29 12:00:00"_s << u"1500-02-29 12:00:00"_s;
    QTest::newRow("first moment") << u"0001-01-01 00:00:00"_s << u"0001-01-01 00:00:00"_s;
    QTest::newRow("last moment") << u"2200-12-31 23:59:59"_s << u"2200-12-31 23:59:59"_s;
    QTest::newRow("after 2200") << u"2201-01-01 00:00:00"_s << QString();
    QTest::newRow("no 30 February") << u"2024-02-30 00:00:00"_s << QString();
    // The day after 1582-10-04 was 1582-10-15, so the ten dates between them never existed.
    QTest::newRow("reform gap") << u"1582-10-10 00:00:00"_s << QString();
    QTest::newRow("gregorian 1700 not leap") << u"1700-02-29 00:00:00"_s << QString();
    QTest::newRow("hour 24") << u"2024-01-01 24:00:00"_s << QString();
    QTest::newRow("garbage") << u"2024-xx-01 00:00:00"_s << QString();
}

void TestModel::wallClockText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    const std::optional<WallClock> clock = WallClock::fromText(text);
    QCOMPARE(clock.has_value(), !stored.isEmpty());
    if (clock) {
        QCOMPARE(clock->toString(), stored);
        // The written form must read back as the same value. "1988-04-17 02:30" is written with
        // ":00" added, and that longer text has to parse as well.
        QCOMPARE(WallClock::fromText(clock->toString()), clock);
    }
}

void TestModel::wallClockInstant_data()
{
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("utc");
    // A China Standard Time reading is UTC+8 whatever the machine's zone says.
    QTest::newRow("cloud form example") << u"2024-05-01 12:30:00"_s << u"2024-05-01T04:30:00.000Z"_s;
    // The offset stays at eight hours with no summer time: 02:30 less 8 hours is 18:30 on the day
    // before.
    QTest::newRow("inside 1988 summer time") << u"1988-04-17 02:30:00"_s << u"1988-04-16T18:30:00.000Z"_s;
    QTest::newRow("day turns back") << u"2024-01-01 07:59:59"_s << u"2023-12-31T23:59:59.000Z"_s;
    QTest::newRow("before 1970") << u"1900-01-01 00:00:00"_s << u"1899-12-31T16:00:00.000Z"_s;
    // Julian 1500-02-29 is proleptic Gregorian 1500-03-10.
    QTest::newRow("julian date") << u"1500-02-29 12:00:00"_s << u"1500-03-10T04:00:00.000Z"_s;
    // Julian 4 October 1582 is Gregorian 14 October, directly before the first Gregorian day, and
    // 08:00 less 8 hours is midnight UTC.
    QTest::newRow("last julian day") << u"1582-10-04 08:00:00"_s << u"1582-10-14T00:00:00.000Z"_s;
}

void TestModel::wallClockInstant()
{
    QFETCH(QString, clock);
    QFETCH(QString, utc);
    // Dereferenced without a check, so every row must hold a text that fromText accepts.
    const WallClock reading = *WallClock::fromText(clock);
    const QDateTime instant = reading.toInstant();
    // The expected texts end in "Z", so toInstant has to return a UTC time; the same instant in
    // another zone would print differently and fail.
    QCOMPARE(instant.toString(Qt::ISODateWithMs), utc);
    QCOMPARE(WallClock::fromInstant(instant), reading);
    // the milliseconds of an instant are dropped, also before the epoch
    QCOMPARE(WallClock::fromInstant(instant.addMSecs(999)), reading);
    // Dropping means rounding down: one millisecond before 04:30:00 belongs to 04:29:59. Cutting
    // toward zero would give the wrong second before 1970, where the millisecond count is
    // negative.
    QCOMPARE(WallClock::fromInstant(instant.addMSecs(-1)), reading.addSecs(-1));
}

// Checks arithmetic at the edges of the calendar, then what a map from QML may do to the date and
// creation time of a record.
void TestModel::wallClockFromQml()
{
    const Bazi base = bazi(u"甲"_s, at("2024-01-01T00:00:00"), {}, clock("1988-04-17 02:30:00"));
    // an hour back across the reform gap and across a day
    QCOMPARE(clock("1582-10-15 00:30:00").addSecs(-3600), clock("1582-10-04 23:30:00"));
    // One second past the last accepted moment does not wrap or clamp; it gives the default
    // WallClock.
    QCOMPARE(clock("2200-12-31 23:59:59").addSecs(1), WallClock());
    // a screen's bad value never wipes or alters the date
    for (const QVariant &bad : {QVariant(QDateTime::currentDateTimeUtc()), QVariant(u"2024-02-30 00:00"_s),
                                QVariant::fromValue(WallClock(2024, 13, 1)), QVariant(42)}) {
        QCOMPARE(base.copyWith(QVariantMap{{u"date"_s, bad}}).date(), base.date());
    }
    QCOMPARE(base.copyWith(QVariantMap{{u"date"_s, u"2000-01-01 23:30"_s}}).date(),
             std::optional(clock("2000-01-01 23:30:00")));
    // An invalid variant is a request to clear, so it is not treated like the bad values above,
    // which leave the date alone.
    QCOMPARE(base.copyWith(QVariantMap{{u"date"_s, QVariant()}}).date(), std::nullopt);
    // a wall clock given for an instant field is that reading in China Standard Time
    const Bazi created = base.copyWith(QVariantMap{{u"createdAt"_s, QVariant::fromValue(clock("2025-01-01 09:00:00"))}});
    QCOMPARE(created.createdAt(), at("2025-01-01T09:00:00"));
}

// Creates a QCoreApplication, which is enough here as these tests touch no windows.
QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
