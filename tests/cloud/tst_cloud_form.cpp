// The cloud form of each record kind, written out and read back, also through a real
// PocketBase: a record moment keeps its China Standard Time reading whatever the
// machine's zone.
#include "cloud_test_support.h"

#include "service/sync/cloud_form.h"
#include "service/sync/sync_data_type.h"

#include <QJsonArray>
#include <QtTest>

using namespace cloudtest;

namespace {
// Leaves the seconds out, so they are zero: 12:30 goes out as 04:30:00 in UTC. Rows that need
// seconds call WallClock with six arguments instead.
WallClock reading(int y, int m, int d, int h, int min)
{
    return WallClock(y, m, d, h, min);
}

// A value for every field the backend keeps, none of them a fresh record's, so a field
// the backend drops or a form that misses it shows.
struct FullValue {
    // The field's name is part of the text, so two text fields exchanged on the way out or back no
    // longer compare equal; one shared text would hide that.
    void operator()(std::optional<QString> &v, const char *name) const { v = QStringLiteral("文") + QLatin1String(name); }
    void operator()(QString &v, const char *name) const { v = QStringLiteral("字") + QLatin1String(name); }
    void operator()(std::optional<WallClock> &v, const char *) const { v = WallClock(1987, 6, 5, 4, 3); }
    void operator()(qint64 &v, const char *) const { v = 0; }
    void operator()(bool &v, const char *) const { v = true; }
    void operator()(std::optional<double> &v, const char *) const { v = 120.25; }
    void operator()(std::optional<QStringList> &v, const char *) const { v = QStringList{QStringLiteral("甲"), QStringLiteral("乙")}; }
    // The backend's own times are never sent.
    void operator()(QDateTime &, const char *) const {}
    void operator()(std::optional<QDateTime> &, const char *) const {}
    void operator()(QList<YaoType> &v, const char *) const
    {
        // Six lines, because the reader refuses a list of five or seven. The four kinds all occur
        // and the list differs from its own reverse, so a wrongly read kind or a turned order
        // shows.
        v = {YaoType::laoyang, YaoType::shaoyin, YaoType::laoyin, YaoType::shaoyang, YaoType::shaoyin, YaoType::shaoyang};
    }
};

// Fields that are not sent keep their default values. compareSentFields skips the same ones by the
// same isSent() test, so the two must go on using one rule.
template<typename Fields>
Fields fullFields()
{
    Fields f;
    forEachField<Fields>([&](const auto &field) {
        // This is a run-time test inside a generic lambda, so the call below is compiled for every
        // field, sent or not. That is why FullValue needs overloads for the backend's times too; a
        // field of a new type needs one before this builds.
        if (field.isSent())
            FullValue()(f.*field.member, field.name);
    });
    return f;
}

// Each sent field of `back` as in `sent`; the backend's own keys filled in.
template<typename Fields>
void compareSentFields(const Fields &back, const Fields &sent)
{
    // A failed QVERIFY2 returns from the lambda alone: the walk goes on to the next field and the
    // checks after it still run. The message is the field's name, which tells which one was lost.
    forEachField<Fields>([&](const auto &field) {
        if (field.isSent())
            QVERIFY2(back.*field.member == sent.*field.member, field.name);
    });
    // These values cannot be compared with `sent`, because the server makes them. It is enough
    // that they are there and can be read.
    QVERIFY(back.objectId && !back.objectId->isEmpty());
    QVERIFY(back.createdAt.isValid());
    QVERIFY(back.updatedAt && back.updatedAt->isValid());
    // The backend's id goes to objectId. The local id must stay at kAutoId, since a record read
    // from the cloud brings no local one.
    QCOMPARE(back.id, kAutoId);
}

// Works on its own copy and replaces any value already under these three keys, so a row that needs
// one of them missing has to build its object by hand. The two times differ in day and
// milliseconds, so created and updated read the wrong way round would show.
QJsonObject backendRecord(QJsonObject fields)
{
    fields.insert(QStringLiteral("id"), QStringLiteral("abcdefghijklmno"));
    fields.insert(QStringLiteral("created"), QStringLiteral("2024-05-01 04:30:00.123Z"));
    fields.insert(QStringLiteral("updated"), QStringLiteral("2024-05-02 04:30:00.456Z"));
    return fields;
}
} // namespace

class TestCloudForm : public QObject {
    Q_OBJECT
    PbTestServer m_server;
    // Counts the users signed up by momentsAtTheEdgesSurviveTheRealServer. Zero means that its
    // first row has yet to start the server; after that the number makes each row's user name new:
    // edge1, edge2 and so on.
    int m_users = 0;

private slots:
    // Each text is the reading less eight hours, in Gregorian days and with milliseconds: 12:30 in
    // China is 04:30 in UTC.
    void momentsGoOutAsTheirChinaReadingInUtc_data()
    {
        QTest::addColumn<WallClock>("moment");
        QTest::addColumn<QString>("text");
        QTest::newRow("midday") << reading(2024, 5, 1, 12, 30) << "2024-05-01T04:30:00.000Z";
        QTest::newRow("before 08:00 is the day before in UTC") << reading(2024, 1, 1, 7, 59) << "2023-12-31T23:59:00.000Z";
        QTest::newRow("late evening") << reading(1990, 12, 31, 23, 30) << "1990-12-31T15:30:00.000Z";
        // New York's clocks skip from 02:00 to 03:00 on this date, so a conversion that passed
        // through the machine's local time could come out an hour wrong there. The China reading
        // must still lose exactly eight hours.
        QTest::newRow("US spring-forward night") << reading(2024, 3, 10, 14, 30) << "2024-03-10T06:30:00.000Z";
        // The calendar counts Julian days before 1582-10-15, the server's texts Gregorian ones.
        QTest::newRow("Julian-calendar date") << reading(1500, 3, 1, 12, 0) << "1500-03-11T04:00:00.000Z";
        // Julian 0001-01-01 is Gregorian 0000-12-30: the first readings are in year 0 (1 BC)
        // in UTC, written as the server writes years.
        QTest::newRow("first moment") << WallClock(1, 1, 1, 0, 0, 0) << "0000-12-29T16:00:00.000Z";
        // In year 1 the Julian day number is two ahead of the Gregorian one. So 3 January 07:59:59
        // is Gregorian 1 January 07:59:59, and eight hours earlier is the last second of year 0.
        QTest::newRow("still year 0 in UTC") << WallClock(1, 1, 3, 7, 59, 59) << "0000-12-31T23:59:59.000Z";
        // 0001-01-01T00:00:00.000Z is the server's "no date": a millisecond later instead.
        QTest::newRow("the server's empty instant") << WallClock(1, 1, 3, 8, 0, 0) << "0001-01-01T00:00:00.001Z";
        // Just the one instant is moved by a millisecond; the second after it goes out with .000
        // again.
        QTest::newRow("a second after it") << WallClock(1, 1, 3, 8, 0, 1) << "0001-01-01T00:00:01.000Z";
        QTest::newRow("last Julian day") << WallClock(1582, 10, 4, 23, 59, 59) << "1582-10-14T15:59:59.000Z";
        // One second after the row above, though the calendar's date jumps from the 4th to the
        // 15th. In UTC both fall on Gregorian 14 October, at 15:59:59 and 16:00:00.
        QTest::newRow("first Gregorian day") << WallClock(1582, 10, 15, 0, 0, 0) << "1582-10-14T16:00:00.000Z";
        QTest::newRow("last moment") << WallClock(2200, 12, 31, 23, 59, 59) << "2200-12-31T15:59:59.000Z";
    }
    void momentsGoOutAsTheirChinaReadingInUtc()
    {
        QFETCH(WallClock, moment);
        QFETCH(QString, text);
        QCOMPARE(cloudform::momentText(moment), text);
        // The server writes a space instead of "T"; both read back to the same reading.
        for (QString back : {text, QString(text).replace(QLatin1Char('T'), QLatin1Char(' '))}) {
            const auto read = cloudform::momentFrom(back);
            QVERIFY(read);
            // Compared as text, which shows whole seconds: the extra millisecond of the server's
            // empty instant must not change the reading, so 00:00:00.001Z comes back as 0001-01-03
            // 08:00:00.
            QCOMPARE(read->toString(), moment.toString());
        }
        // momentFrom answers an empty text and an unreadable one alike, with no value. The record
        // readers tell them apart: an empty date is an unset one in qimenForm, while “yesterday”
        // is refused in unreadableBackendRecordsAreRefused.
        QVERIFY(!cloudform::momentFrom(QString()));
        QVERIFY(!cloudform::momentFrom(QStringLiteral("not a date")));
        // 2201-01-01 00:00 in China: past the calendar's last moment; and a second before
        // the first one.
        QVERIFY(!cloudform::momentFrom(QStringLiteral("2200-12-31 16:00:00.000Z")));
        QVERIFY(!cloudform::momentFrom(QStringLiteral("0000-12-29 15:59:59.000Z")));
    }

    // The server's timestamps are read by arithmetic; other shapes by Qt's reader. Both
    // in UTC, whatever the machine's zone.
    void backendTimesAreReadAsUtc_data()
    {
        QTest::addColumn<QString>("text");
        // As -1 is taken, no row can stand for the real instant one millisecond before 1970.
        QTest::addColumn<qint64>("millis"); // -1 for "refused"
        QTest::newRow("server form") << "2024-05-01 04:30:00.123Z" << Q_INT64_C(1714537800123);
        QTest::newRow("T, no milliseconds") << "2024-05-01T04:30:00Z" << Q_INT64_C(1714537800000);
        QTest::newRow("leap day") << "2024-02-29 00:00:00.000Z" << Q_INT64_C(1709164800000);
        // As a moment this instant is the server's "no date", but as a backend time it is read
        // like any other.
        QTest::newRow("first day of year 1") << "0001-01-01 00:00:00.000Z" << Q_INT64_C(-62135596800000);
        QTest::newRow("before 1970") << "1500-03-11 04:00:00.000Z" << Q_INT64_C(-14825793600000);
        QTest::newRow("offset") << "2024-05-01T12:30:00.000+08:00" << Q_INT64_C(1714537800000);
        QTest::newRow("no zone is UTC") << "2024-05-01 04:30:00" << Q_INT64_C(1714537800000);
        // 02:30 does not exist in New York on this date. A reader that took the text as local time
        // before turning it into UTC would have to move it there.
        QTest::newRow("US spring-forward gap, no zone") << "2024-03-10 02:30:00" << Q_INT64_C(1710037800000);
        // Plain arithmetic would carry such values over, 29 February 2023 into 1 March or 04:60
        // into 05:00, so the ranges have to be checked before the sum.
        QTest::newRow("no leap day") << "2023-02-29 00:00:00.000Z" << Q_INT64_C(-1);
        QTest::newRow("hour 25") << "2024-05-01 25:00:00.000Z" << Q_INT64_C(-1);
        QTest::newRow("minute 60") << "2024-05-01 04:60:00.000Z" << Q_INT64_C(-1);
        QTest::newRow("letter in milliseconds") << "2024-05-01 04:30:00.12xZ" << Q_INT64_C(-1);
        QTest::newRow("empty") << "" << Q_INT64_C(-1);
    }
    void backendTimesAreReadAsUtc()
    {
        QFETCH(QString, text);
        QFETCH(qint64, millis);
        if (millis == -1) {
            // Unlike momentFrom, instantFrom throws on a text it cannot read, an empty one
            // included.
            QVERIFY_THROWS_EXCEPTION(CloudFormError, cloudform::instantFrom(QJsonValue(text), "created"));
            return;
        }
        const QDateTime instant = cloudform::instantFrom(QJsonValue(text), "created");
        QCOMPARE(instant.toMSecsSinceEpoch(), millis);
        // The milliseconds alone would also match a QDateTime in local time for the same instant,
        // so the time spec is checked apart.
        QCOMPARE(instant.timeSpec(), Qt::UTC);
    }

    void qimenForm()
    {
        QimenFields f;
        f.date = reading(2024, 5, 1, 12, 30);
        f.tags = QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
        f.question = QStringLiteral("问");
        // Filled in so that the check below for a missing objectId is made on a field that has a
        // value to leak.
        f.objectId = QStringLiteral("never sent");
        const QJsonObject out = toCloud(Qimen(f));
        QCOMPARE(out.value(QLatin1String("date")).toString(), QStringLiteral("2024-05-01T04:30:00.000Z"));
        // isNull() is false for a missing key, which reads as undefined. So this also proves that
        // an unset field goes out as an explicit null and is not left out.
        QVERIFY(out.value(QLatin1String("randomDate")).isNull());
        QCOMPARE(out.value(QLatin1String("tags")).toString(), QStringLiteral("甲,乙"));
        QVERIFY(out.value(QLatin1String("summary")).isNull());
        for (const char *local : {"id", "createdAt", "objectId", "updatedAt"})
            QVERIFY(!out.contains(QLatin1String(local)));

        const Qimen back = qimenFromCloud(backendRecord({{QStringLiteral("tags"), QString()},
                                                         {QStringLiteral("date"), QString()},
                                                         {QStringLiteral("question"), QStringLiteral("问")}}));
        // Empty text is a list without tags, not an unset one; liuyaoForm checks that a missing
        // key leaves the tags unset.
        QCOMPARE(back.tags(), std::optional<QStringList>(QStringList()));
        QVERIFY(!back.date());
        QCOMPARE(back.objectId(), std::optional<QString>(QStringLiteral("abcdefghijklmno")));
        QCOMPARE(back.createdAt().toMSecsSinceEpoch(), QDateTime(QDate(2024, 5, 1), QTime(4, 30, 0, 123), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(back.updatedAt()->toMSecsSinceEpoch(), QDateTime(QDate(2024, 5, 2), QTime(4, 30, 0, 456), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(back.id(), kAutoId);
    }

    void liuyaoForm()
    {
        LiuyaoFields f;
        f.question = QStringLiteral("问");
        f.zhuaGua = QStringLiteral("乾为天");
        f.yaoList = {YaoType::laoyang, YaoType::shaoyin, YaoType::shaoyang,
                     YaoType::laoyin, YaoType::shaoyin, YaoType::shaoyang};
        f.tags = QStringList();
        QJsonObject out = toCloud(Liuyao(f));
        // The default is returned for a value that is not a string. A null would therefore read as
        // "null" and fail here, where a plain toString() would give empty text for both.
        QCOMPARE(out.value(QLatin1String("tags")).toString(QStringLiteral("null")), QString());
        QCOMPARE(out.value(QLatin1String("yaoList")).toString(),
                 QStringLiteral("laoyang,shaoyin,shaoyang,laoyin,shaoyin,shaoyang"));
        f.tags.reset();
        // On the way out, unset tags are null and an empty list is empty text, so the two stay
        // apart.
        QVERIFY(toCloud(Liuyao(f)).value(QLatin1String("tags")).isNull());

        const Liuyao back = liuyaoFromCloud(backendRecord({{QStringLiteral("tags"), QStringLiteral("a,,b")},
                                                           {QStringLiteral("yaoList"), out.value(QLatin1String("yaoList"))},
                                                           {QStringLiteral("question"), QStringLiteral("问")}}));
        // Empty parts between commas are dropped: "a,,b" gives two tags, not three.
        QCOMPARE(back.fields().tags, std::optional<QStringList>(QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(back.fields().yaoList, f.yaoList);
        QVERIFY(!liuyaoFromCloud(backendRecord({})).fields().tags);
    }

    void baziForm()
    {
        BaziFields f;
        f.name = QStringLiteral("张三");
        f.gender = 0;
        f.longitude = 116.4;
        f.date = reading(1990, 6, 15, 8, 0);
        const QJsonObject out = toCloud(Bazi(f));
        QCOMPARE(out.value(QLatin1String("gender")).toInt(), 0);
        QCOMPARE(out.value(QLatin1String("longitude")).toDouble(), 116.4);
        QVERIFY(out.value(QLatin1String("region")).isNull());

        // None of these longitudes makes the reader refuse the record, unlike a question that is
        // not a text: booleans count as 1 and 0, number texts are parsed, and a missing key or
        // other text gives 0.
        struct Case { QJsonValue longitude; double expected; };
        const Case cases[] = {{QJsonValue(), 0.0}, {QJsonValue(120.5), 120.5}, {QJsonValue(QStringLiteral("99.5")), 99.5},
                              {QJsonValue(true), 1.0}, {QJsonValue(false), 0.0}, {QJsonValue(QStringLiteral("东经")), 0.0}};
        for (const Case &c : cases) {
            QJsonObject data = backendRecord({{QStringLiteral("region"), QString()}});
            // A null case stands for a record without the key, so nothing is inserted for it.
            if (!c.longitude.isNull())
                data.insert(QStringLiteral("longitude"), c.longitude);
            const Bazi back = baziFromCloud(data);
            QCOMPARE(back.fields().longitude, std::optional<double>(c.expected));
            // An empty region reads as unset, while empty tags read as an empty list.
            QVERIFY(!back.fields().region);
        }
    }

    // A server that keeps the flag is believed; one without the field (no key) leaves the
    // stored pillars' last word to tell.
    void hourUnknownFromTheBackend_data()
    {
        QTest::addColumn<QJsonValue>("flag"); // undefined: no key
        QTest::addColumn<QJsonValue>("siZhu");
        QTest::addColumn<QString>("expected"); // "true", "false" or the reason it is refused
        const QJsonValue three(QStringLiteral("甲辰 丁卯 戊辰 时辰不详"));
        const QJsonValue four(QStringLiteral("甲辰 丙寅 戊辰 壬子"));
        QTest::newRow("kept true") << QJsonValue(true) << three << "true";
        QTest::newRow("kept false wins over the word") << QJsonValue(false) << three << "false";
        QTest::newRow("no key, the word") << QJsonValue(QJsonValue::Undefined) << three << "true";
        QTest::newRow("no key, four pairs") << QJsonValue(QJsonValue::Undefined) << four << "false";
        QTest::newRow("no key, no pillars") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined) << "false";
        QTest::newRow("not a flag") << QJsonValue(QStringLiteral("是")) << three << "时辰不详标记的值类型不对";
    }
    void hourUnknownFromTheBackend()
    {
        QFETCH(QJsonValue, flag);
        QFETCH(QJsonValue, siZhu);
        QFETCH(QString, expected);
        QJsonObject data = backendRecord({});
        if (!flag.isUndefined())
            data.insert(QStringLiteral("hourUnknown"), flag);
        if (!siZhu.isUndefined())
            data.insert(QStringLiteral("siZhu"), siZhu);
        try {
            const Bazi back = baziFromCloud(data);
            QCOMPARE(QString::fromLatin1(back.hourUnknown() ? "true" : "false"), expected);
        } catch (const CloudValueError &error) {
            QCOMPARE(error.reason(), expected);
        }
        QCOMPARE(toCloud(Bazi(BaziFields{.hourUnknown = true})).value(QLatin1String("hourUnknown")), QJsonValue(true));
    }

    // A record without its own keys is no record; one with a value the app cannot take is
    // a record the sync leaves alone, for a reason the user can read.
    void unreadableBackendRecordsAreRefused_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("reason"); // "" for a record that is no record
        // This row and the next lack one of the record's own keys, so they cannot use
        // backendRecord, which would fill it in.
        QTest::newRow("no id") << QJsonObject{{QStringLiteral("created"), QStringLiteral("2024-05-01 04:30:00.000Z")},
                                              {QStringLiteral("updated"), QStringLiteral("2024-05-01 04:30:00.000Z")}}
                               << QString();
        QTest::newRow("no updated") << QJsonObject{{QStringLiteral("id"), QStringLiteral("x")},
                                                   {QStringLiteral("created"), QStringLiteral("2024-05-01 04:30:00.000Z")}}
                                    << QString();
        QTest::newRow("unknown line kind") << backendRecord({{QStringLiteral("yaoList"), QStringLiteral("laoyang,dragon")}})
                                           << QStringLiteral("六爻含无法识别的爻“dragon”");
        QTest::newRow("five lines") << backendRecord({{QStringLiteral("yaoList"), QStringLiteral("laoyang,shaoyin,shaoyang,laoyin,shaoyin")}})
                                    << QStringLiteral("六爻应为六条，这里有 5 条");
        QTest::newRow("seven lines") << backendRecord({{QStringLiteral("yaoList"), QStringLiteral("laoyang,shaoyin,shaoyang,laoyin,shaoyin,laoyin,laoyin")}})
                                     << QStringLiteral("六爻应为六条，这里有 7 条");
        QTest::newRow("question not a text") << backendRecord({{QStringLiteral("question"), 42}})
                                             << QStringLiteral("问题的值类型不对");
        QTest::newRow("date not a moment") << backendRecord({{QStringLiteral("date"), QStringLiteral("yesterday")}})
                                           << QStringLiteral("日期“yesterday”无法识别");
        // In China this is 2201-01-01 00:00:00. The text is a good date, so the reason must speak
        // of the range, not of an unreadable value as in the row above.
        QTest::newRow("date past 2200 in China") << backendRecord({{QStringLiteral("date"), QStringLiteral("2200-12-31 16:00:00.000Z")}})
                                                 << QStringLiteral("日期不在 0001 至 2200 年之间（2200-12-31 16:00:00.000Z）");
        QTest::newRow("date before year 1 in China") << backendRecord({{QStringLiteral("date"), QStringLiteral("0000-12-29 15:59:59.000Z")}})
                                                     << QStringLiteral("日期不在 0001 至 2200 年之间（0000-12-29 15:59:59.000Z）");
    }
    void unreadableBackendRecordsAreRefused()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, reason);
        // Checked first, because the try block below would pass silently if nothing were thrown.
        QVERIFY_THROWS_EXCEPTION(CloudFormError, liuyaoFromCloud(data));
        try {
            liuyaoFromCloud(data);
        } catch (const CloudValueError &error) {
            // A CloudValueError is also a CloudFormError, as the check above accepts it for the
            // rows with a reason. This handler must therefore stay first, or the general one would
            // take those errors and the reason would never be compared.
            QCOMPARE(error.reason(), reason);
        } catch (const CloudFormError &) {
            QVERIFY2(reason.isEmpty(), "a record that is no record");
        }
    }

    // Six lines, or none at all (an entry kept from before lines were recorded).
    void lineListsTheAppTakes()
    {
        // A plain split of empty text gives one empty part, which would count as a line; the
        // reader must return an empty list instead.
        QCOMPARE(liuyaoFromCloud(backendRecord({{QStringLiteral("yaoList"), QString()}})).fields().yaoList, QList<YaoType>());
        QCOMPARE(liuyaoFromCloud(backendRecord({{QStringLiteral("yaoList"), QStringLiteral("laoyin,laoyin,laoyin,laoyin,laoyin,laoyin")}}))
                     .fields().yaoList,
                 QList<YaoType>(6, YaoType::laoyin));
    }

    // Written by one client and read back from the server's own answer.
    void readingsSurviveTheRealServer()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        Device device(m_server.url(), QStringLiteral("tessory-form-test"));
        // The helper's answer is empty on success, so comparing it with an empty text prints the
        // error when signing in fails.
        QCOMPARE(signUpAndLogin(device, QStringLiteral("mallory")), QString());

        QimenFields f;
        f.date = reading(2024, 5, 1, 12, 30);
        // In UTC this is 2000-12-31 16:05, so the stored day, month and year all differ from the
        // reading.
        f.randomDate = reading(2001, 1, 1, 0, 5);
        f.tags = QStringList{QStringLiteral("甲"), QStringLiteral("乙")};
        f.summary = QString(20000, QLatin1Char('x')); // longer than PocketBase's default text cap
        QJsonObject body = toCloud(Qimen(f));
        body.insert(QStringLiteral("author"), device.client->userId());
        const PbResponse made = await(device.client->createRecord(QStringLiteral("qimen"), body));
        QVERIFY2(made.ok(), qPrintable(made.describe()));
        QCOMPARE(made.body.value(QLatin1String("date")).toString(), QStringLiteral("2024-05-01 04:30:00.000Z"));

        // Read from the list and not from the answer to the create call, so the values checked are
        // the ones the server kept.
        const PbResponse list = await(device.client->listPage(QStringLiteral("qimen"), 1, 1000));
        const Qimen back = qimenFromCloud(list.body.value(QLatin1String("items")).toArray().first().toObject());
        QCOMPARE(back.date()->toString(), QStringLiteral("2024-05-01 12:30:00"));
        QCOMPARE(back.randomDate()->toString(), QStringLiteral("2001-01-01 00:05:00"));
        QCOMPARE(back.tags(), f.tags);
        QCOMPARE(back.summary(), f.summary);
    }

    // Every reading of 0001-01-01 00:00:00 .. 2200-12-31 23:59:59 comes back from the server
    // as it went: both ends, the first days of year 1 (year 0 in UTC, and the instant the
    // server keeps as "no date"), the calendar switch and the Unix epoch; in each moment
    // field of each kind. The suite runs this in Shanghai and in New York.
    void momentsAtTheEdgesSurviveTheRealServer_data()
    {
        QTest::addColumn<WallClock>("moment");
        // Several rows sit on either side of 08:00 in China, where the UTC day changes: 2200-12-31
        // 07:59:59 is still 30 December in UTC. 1970-01-01 08:00 is zero milliseconds since the
        // epoch, which code that takes zero for "no time" would lose.
        const WallClock rows[] = {
            {1, 1, 1, 0, 0, 0},         {1, 1, 1, 7, 59, 59},       {1, 1, 1, 8, 0, 0},     {1, 1, 2, 12, 0, 0},
            {1, 1, 3, 7, 59, 59},       {1, 1, 3, 8, 0, 0},         {1, 1, 3, 8, 0, 1},     {1, 3, 1, 0, 0, 0},
            {1582, 10, 4, 23, 59, 59},  {1582, 10, 15, 0, 0, 0},    {1970, 1, 1, 8, 0, 0},  {2200, 12, 31, 7, 59, 59},
            {2200, 12, 31, 8, 0, 0},    {2200, 12, 31, 23, 59, 59},
        };
        for (const WallClock &moment : rows)
            QTest::newRow(qPrintable(moment.toString())) << moment;
    }
    void momentsAtTheEdgesSurviveTheRealServer()
    {
        QFETCH(WallClock, moment);
        // Stops a mistyped row here, before it can look like a fault of the server or the form.
        QVERIFY(moment.isValid());
        if (m_users == 0) // one server for every row
            QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // A sign-up per row: more than the server lets one address make in a minute.
        QVERIFY(m_server.forgetRateLimits());
        Device device(m_server.url(), QStringLiteral("tessory-form-test"));
        const QString user = QStringLiteral("edge") + QString::number(++m_users);
        QCOMPARE(signUpAndLogin(device, user), QString());

        // Record is deduced from `sent` and picks both the collection and the reader; `momentsOf`
        // picks the moment fields of that kind. A failed check leaves this lambda alone, so the
        // remaining kinds of the row are still tried.
        const auto roundTrip = [&]<typename Record>(Record sent, const auto &momentsOf) {
            QJsonObject body = toCloud(sent);
            body.insert(QStringLiteral("author"), device.client->userId());
            const PbResponse made = await(device.client->createRecord(collectionOf<Record>(), body));
            QVERIFY2(made.ok(), qPrintable(made.describe()));
            const PbResponse list = await(device.client->listPage(collectionOf<Record>(), 1, 10));
            const QJsonArray items = list.body.value(QLatin1String("items")).toArray();
            // Holds because the row signed up a new user and creates one record of each kind; a
            // user shared between rows would find earlier records here too.
            QCOMPARE(items.size(), 1);
            // `momentsOf` returns copies in a list of its own. The record it reads is a temporary
            // that may be gone before the loop body runs, so references into it would not do.
            for (const std::optional<WallClock> &back : momentsOf(fromCloud<Record>(items.first().toObject()))) {
                QVERIFY2(back, collectionOf<Record>().toLatin1());
                QCOMPARE(back->toString(), moment.toString());
            }
        };
        QimenFields q;
        q.date = moment;
        q.randomDate = moment;
        roundTrip(Qimen(q), [](const Qimen &r) { return QList{r.date(), r.randomDate()}; });
        BaziFields b;
        b.date = moment;
        roundTrip(Bazi(b), [](const Bazi &r) { return QList{r.fields().date}; });
        LiuyaoFields l;
        l.date = moment;
        l.yaoList = QList<YaoType>(6, YaoType::shaoyang);
        roundTrip(Liuyao(l), [](const Liuyao &r) { return QList{r.fields().date}; });
    }

    // Every kind's record with every field its field list sends, through the server's own
    // collection of the kind and back: a field the backend does not keep (PocketBase drops
    // unknown keys) or a form that reads it wrongly fails here.
    void everyKindsFullRecordSurvivesTheRealServer()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        Device device(m_server.url(), QStringLiteral("tessory-form-test"));
        QCOMPARE(signUpAndLogin(device, QStringLiteral("trent")), QString());
        // Walks the list of kinds, so a kind added to it is tested here without a change, provided
        // FullValue covers the types of its fields.
        for (RecordKind kind : kAllRecordKinds) {
            // Turns the run-time kind into a compile-time type, which the field lists and
            // fromCloud need.
            withRecordType(kind, [&]<typename Record>(std::type_identity<Record>) {
                using Fields = std::remove_cvref_t<decltype(Record().fields())>;
                const Fields sent = fullFields<Fields>();
                QJsonObject body = toCloud(Record(sent));
                body.insert(QStringLiteral("author"), device.client->userId());
                const PbResponse made = await(device.client->createRecord(recordKindName(kind), body));
                QVERIFY2(made.ok(), qPrintable(made.describe()));
                const PbResponse list = await(device.client->listPage(recordKindName(kind), 1, 1000));
                const QJsonArray items = list.body.value(QLatin1String("items")).toArray();
                QCOMPARE(items.size(), 1);
                compareSentFields(fromCloud<Record>(items.first().toObject()).fields(), sent);
            });
            // The checks above return from the lambda or from compareSentFields, not from this
            // slot. Without this test the loop would go on to the next kind, and the failure would
            // not say which kind it belongs to.
            if (QTest::currentTestFailed()) {
                qWarning() << "kind" << recordKindName(kind);
                return;
            }
        }
    }
};

// Runs the tests on a QCoreApplication: the network calls need an event loop, but nothing here
// needs a window.
QTEST_GUILESS_MAIN(TestCloudForm)
#include "tst_cloud_form.moc"
