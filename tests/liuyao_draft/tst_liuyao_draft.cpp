// The LiuYao draft holder (what the casting form hands to the chart, and the record a save
// stores) and what the three kinds' drafts share.
#include "providers/bazi_create.h"
#include "providers/liuyao_create.h"
#include "providers/qimen_create.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

WallClock clock(const char *text)
{
    return WallClock::fromText(QString::fromLatin1(text)).value_or(WallClock());
}

QVariant clockValue(const char *text)
{
    return QVariant::fromValue(clock(text));
}

QStringList lines(const char *names)
{
    return QString::fromLatin1(names).split(QLatin1Char(','));
}

QVariantList flags(std::initializer_list<bool> values)
{
    QVariantList list;
    for (bool v : values)
        list << v;
    return list;
}

Liuyao storedRecord(std::optional<WallClock> date, std::optional<QString> ganZhiDate)
{
    LiuyaoFields f;
    f.id = 42;
    f.date = date;
    f.ganZhiDate = ganZhiDate;
    f.question = QStringLiteral("问事业");
    f.zhuaGua = QStringLiteral("天风姤");
    f.bianGua = QStringLiteral("泽天夬");
    f.summary = QStringLiteral("背景");
    f.yaoList = yaoTypesFromNames(lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin"));
    f.tags = QStringList{QStringLiteral("工作")};
    f.createdAt = clock("2024-02-10 09:30:00").toInstant();
    f.objectId = QStringLiteral("abc123");
    f.updatedAt = clock("2024-02-11 08:00:00").toInstant();
    return Liuyao(std::move(f));
}

} // namespace

class LiuyaoDraftTest : public QObject {
    Q_OBJECT

private slots:
    // A new divination: six uncast 少阴 lines, a Gregorian moment still to pick, and a
    // record that is created when it is read.
    void freshDraft()
    {
        LiuyaoCreate draft;
        const QDateTime now = clock("2026-12-14 09:30:00").toInstant();
        draft.setClockForTesting(now);
        QCOMPARE(draft.lines(), QStringList(6, QStringLiteral("shaoyin")));
        QCOMPARE(draft.cast(), flags({false, false, false, false, false, false}));
        QVERIFY(!draft.ganzhiMode());
        QVERIFY(!draft.date().isValid());
        QCOMPARE(draft.monthText(), QString());
        const Liuyao record = draft.draft();
        QCOMPARE(record.id(), kAutoId);
        QCOMPARE(record.createdAt(), now);
        QCOMPARE(yaoTypeNames(record.fields().yaoList), QStringList(6, QStringLiteral("shaoyin")));
        QVERIFY(!record.fields().date);
        QVERIFY(!record.fields().ganZhiDate);
    }

    // "开始起卦" hands over the lines and one of the two kinds of moment; the other kind is
    // dropped, and the record stores only the one chosen.
    void castKeepsOneKindOfMoment_data()
    {
        QTest::addColumn<bool>("ganzhi");
        QTest::addColumn<QVariant>("cast");
        QTest::addColumn<QVariantList>("castRead");
        QTest::addColumn<QVariant>("storedDate");
        QTest::addColumn<QVariant>("storedGanZhi");
        const QVariantList allCast = flags({true, true, true, true, true, true});
        QTest::newRow("date, every line cast") << false << QVariant() << allCast
                                               << clockValue("2024-02-10 09:30:00") << QVariant();
        QTest::newRow("date, two lines cast")
            << false << QVariant(flags({false, false, false, false, true, true}))
            << flags({false, false, false, false, true, true}) << clockValue("2024-02-10 09:30:00") << QVariant();
        QTest::newRow("month and day") << true << QVariant() << allCast << QVariant()
                                       << QVariant(QStringLiteral("寅-甲子"));
    }

    void castKeepsOneKindOfMoment()
    {
        QFETCH(bool, ganzhi);
        QFETCH(QVariant, cast);
        QFETCH(QVariantList, castRead);
        QFETCH(QVariant, storedDate);
        QFETCH(QVariant, storedGanZhi);
        LiuyaoCreate draft;
        // A month and day typed earlier must not survive a Gregorian cast, nor a date a
        // ganzhi one.
        draft.setGanzhiDate(QStringLiteral("卯"), QStringLiteral("乙丑"));
        QVERIFY(draft.setCast(lines("laoyang,shaoyang,shaoyin,shaoyang,shaoyin,laoyin"), false,
                              clockValue("2000-01-01 10:00:00"), QString(), QString()));
        QSignalSpy changed(&draft, &RecordDraft::draftChanged);
        QVERIFY(draft.setCast(lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin"), ganzhi,
                              ganzhi ? QVariant() : clockValue("2024-02-10 09:30:00"), QStringLiteral("寅"),
                              QStringLiteral("甲子"), cast));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(draft.ganzhiMode(), ganzhi);
        QCOMPARE(draft.cast(), castRead);
        QCOMPARE(draft.monthText(), ganzhi ? QStringLiteral("寅") : QString());
        QCOMPARE(draft.dayText(), ganzhi ? QStringLiteral("甲子") : QString());
        const Liuyao record = draft.draft();
        QCOMPARE(yaoTypeNames(record.fields().yaoList), lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin"));
        QCOMPARE(recordvalue::toVariant(record.fields().date), storedDate);
        QCOMPARE(recordvalue::toVariant(record.fields().ganZhiDate), storedGanZhi);
    }

    // A date that is no moment is refused aloud; the draft keeps what it had.
    void invalidDateIsRefused()
    {
        LiuyaoCreate draft;
        QVERIFY(draft.setCast(lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin"), false,
                              clockValue("2024-02-10 09:30:00"), QString(), QString()));
        QSignalSpy refused(&draft, &RecordDraft::dateRefused);
        QSignalSpy changed(&draft, &RecordDraft::draftChanged);
        QVERIFY(!draft.setCast(QStringList(6, QStringLiteral("laoyin")), false,
                               QVariant::fromValue(WallClock(2024, 2, 30)), QString(), QString()));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), WallClock::refusalMessage());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(draft.lines(), lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin"));
        QCOMPARE(draft.date().value<WallClock>(), clock("2024-02-10 09:30:00"));
    }

    // A stored record opens with all its lines cast and its moment as it was kept; saving
    // it again keeps its identity and lines, and takes what was changed on the chart.
    void storedRecordOpensAndSavesAsItself_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QVariant>("ganZhiDate");
        QTest::addColumn<bool>("ganzhi");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::newRow("date") << clockValue("2024-02-10 09:30:00") << QVariant() << false << QString() << QString();
        QTest::newRow("month and day") << QVariant() << QVariant(QStringLiteral("丙寅-甲子")) << true
                                       << QStringLiteral("丙寅") << QStringLiteral("甲子");
        // A pair without a dash reads as the whole text on both sides, as the form always has.
        QTest::newRow("pair without a dash") << QVariant() << QVariant(QStringLiteral("寅月")) << true
                                             << QStringLiteral("寅月") << QStringLiteral("寅月");
        QTest::newRow("empty pair is no pair") << clockValue("2024-02-10 09:30:00") << QVariant(QString()) << false
                                               << QString() << QString();
    }

    void storedRecordOpensAndSavesAsItself()
    {
        QFETCH(QVariant, date);
        QFETCH(QVariant, ganZhiDate);
        QFETCH(bool, ganzhi);
        QFETCH(QString, month);
        QFETCH(QString, day);
        const Liuyao stored = storedRecord(recordvalue::fromVariant<WallClock>(date),
                                           ganZhiDate.isValid() ? std::optional<QString>(ganZhiDate.toString())
                                                                : std::nullopt);
        LiuyaoCreate draft;
        draft.setRecord(stored);
        QCOMPARE(draft.lines(), lines("laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin"));
        QCOMPARE(draft.cast(), flags({true, true, true, true, true, true}));
        QCOMPARE(draft.ganzhiMode(), ganzhi);
        QCOMPARE(draft.monthText(), month);
        QCOMPARE(draft.dayText(), day);
        QCOMPARE(draft.date(), ganzhi ? QVariant() : date);
        QCOMPARE(draft.question().toString(), QStringLiteral("问事业"));
        QCOMPARE(draft.tags(), QStringList{QStringLiteral("工作")});

        draft.setQuestion(QStringLiteral("问事业（改）"));
        draft.setGua(QStringLiteral("天风姤"), QVariant());
        draft.setSummary(QString());
        draft.setTags({});
        const Liuyao saved = draft.draft();
        QVERIFY(!saved.isSameRecord(stored));
        QCOMPARE(saved.id(), qint64(42));
        QCOMPARE(saved.createdAt(), stored.createdAt());
        QCOMPARE(saved.fields().objectId, stored.fields().objectId);
        QCOMPARE(saved.fields().updatedAt, stored.fields().updatedAt);
        QCOMPARE(yaoTypeNames(saved.fields().yaoList), yaoTypeNames(stored.fields().yaoList));
        QCOMPARE(saved.question(), QStringLiteral("问事业（改）"));
        QVERIFY(!saved.fields().bianGua);
        QCOMPARE(saved.fields().tags, std::optional<QStringList>(QStringList()));
        // The stored record itself is untouched until the list stores the new one.
        QCOMPARE(stored.question(), QStringLiteral("问事业"));

        // A reset forgets the stored record: the next save is a new one.
        draft.reset();
        QCOMPARE(draft.draft().id(), kAutoId);
        QVERIFY(!draft.question().isValid());
    }

    // Every kind's draft answers the shared calls alike: summary and tags read back what was
    // set, each change is announced once, and reset empties them.
    void sharedCalls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("bazi") << QStringLiteral("bazi");
        QTest::newRow("liuyao") << QStringLiteral("liuyao");
        QTest::newRow("qimen") << QStringLiteral("qimen");
    }

    void sharedCalls()
    {
        QFETCH(QString, kind);
        std::unique_ptr<RecordDraft> draft;
        if (kind == QLatin1String("bazi"))
            draft = std::make_unique<BaziCreate>();
        else if (kind == QLatin1String("liuyao"))
            draft = std::make_unique<LiuyaoCreate>();
        else
            draft = std::make_unique<QimenCreate>();
        QSignalSpy changed(draft.get(), &RecordDraft::draftChanged);
        QVERIFY(!draft->summary().isValid());
        QCOMPARE(draft->tags(), QStringList());
        draft->setSummary(QStringLiteral("备注"));
        draft->setTags({QStringLiteral("甲"), QStringLiteral("乙")});
        QCOMPARE(changed.count(), 2);
        QCOMPARE(draft->summary().toString(), QStringLiteral("备注"));
        QCOMPARE(draft->tags(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        // QML sees the same through the shared properties.
        QCOMPARE(draft->property("tags").toStringList(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        draft->reset();
        QCOMPARE(changed.count(), 3);
        QVERIFY(!draft->summary().isValid());
        QCOMPARE(draft->tags(), QStringList());
    }
};

QTEST_GUILESS_MAIN(LiuyaoDraftTest)
#include "tst_liuyao_draft.moc"
