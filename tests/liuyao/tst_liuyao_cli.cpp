// The "liuyao" operation through the real tessory-calc binary.
#include "../calc_ask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

using calctest::ask;

// Collects one cell from each row, top line first. A missing key and a value that is not a string
// both come out as an empty string.
QStringList column(const QJsonObject &answer, const char *key)
{
    QStringList out;
    for (const QJsonValue &row : answer["rows"].toArray())
        out << row.toObject()[QLatin1String(key)].toString();
    return out;
}

} // namespace

class LiuyaoCliTest : public QObject
{
    Q_OBJECT

private slots:
    // Sends good and bad requests together, so it also shows that a failed request does not
    // disturb the later ones.
    void chartsAndErrorsInOneRun()
    {
        // The first two literals have no comma between them and form a single request, which makes
        // seven in all. Requests 1 to 5 are faulty in turn: no date at all, a wrongly capitalised
        // line name, two lines only, a month without a day, and 30 February.
        const auto answers = ask({
            R"({"op":"liuyao","lines":["laoyang","shaoyang","shaoyang","shaoyang","shaoyang","laoyin"],)"
            R"("moment":"2023-12-31 23:30:00"})",
            R"({"op":"liuyao","lines":["shaoyin","shaoyin","shaoyin","shaoyin","shaoyin","shaoyin"]})",
            R"({"op":"liuyao","lines":["shaoyin","shaoyin","shaoyin","shaoyin","shaoyin","Shaoyin"],"month":"寅","day":"甲子"})",
            R"({"op":"liuyao","lines":["shaoyin","shaoyin"],"month":"寅","day":"甲子"})",
            R"({"op":"liuyao","lines":["shaoyin","shaoyin","shaoyin","shaoyin","shaoyin","shaoyin"],"month":"寅"})",
            R"({"op":"liuyao","lines":["shaoyin","shaoyin","shaoyin","shaoyin","shaoyin","shaoyin"],"moment":"2024-02-30 10:00:00"})",
            R"({"op":"liuyao","lines":["shaoyin","shaoyin","shaoyin","shaoyin","shaoyin","shaoyin"],"month":"寅","day":"甲子"})",
        });
        QCOMPARE(answers.size(), 7);

        const QJsonObject a = answers[0];
        // Shows the reported error text as the failure message, which says more than the
        // mismatches that would follow.
        QVERIFY2(!a.contains("error"), qPrintable(a["error"].toString()));
        QCOMPARE(a["main"].toObject()["name"].toString(), QStringLiteral("姤"));
        QCOMPARE(a["main"].toObject()["code"].toString(), QStringLiteral("111110"));
        QCOMPARE(a["main"].toObject()["palace"].toString(), QStringLiteral("乾宫"));
        QCOMPARE(a["main"].toObject()["fullName"].toString(), QStringLiteral("天风姤"));
        QCOMPARE(a["changed"].toObject()["title"].toString(), QStringLiteral("坤宫:泽天夬"));
        QCOMPARE(a["dateLine"].toString(), QStringLiteral("2023-12-31 23:30  星期日  癸卯年 甲子时"));
        QCOMPARE(a["header"].toArray().toVariantList(),
                 QVariantList({QStringLiteral("[甲子月  甲子日]"), QStringLiteral("[旬空：戌亥]")}));
        // The month 子 gives 天医-亥 and 天喜-未, and the day stem 甲 gives 丑未.
        QVERIFY(a["stars"].toString().endsWith(QStringLiteral("天医-亥 天喜-未 贵人-丑未")));
        QCOMPARE(column(a, "spirit").join(u' '), QStringLiteral("玄武 白虎 螣蛇 勾陈 朱雀 青龙"));
        // Joined with commas, blank cells keep their place: three leading commas mean that the top
        // three lines hide nothing.
        QCOMPARE(column(a, "hidden").join(u','), QStringLiteral(",,,父母辰土,妻财寅木,子孙子水"));
        QCOMPARE(column(a, "changed").first(), QStringLiteral("父母未土"));
        QCOMPARE(column(a, "mark").join(u','), QStringLiteral(",,应,,,世"));
        QCOMPARE(column(a, "move").join(u','), QStringLiteral("○,,,,,✕"));

        // The index is the failure message, so it is clear which request was wrongly accepted.
        for (int i : {1, 2, 3, 4, 5})
            QVERIFY2(answers[i].contains("error"), qPrintable(QString::number(i)));
        // Only the name of the offending field is checked, which leaves the wording free to
        // change.
        QVERIFY(answers[2]["error"].toString().contains(QLatin1String("lines")));
        QVERIFY(answers[4]["error"].toString().contains(QLatin1String("day")));
        QVERIFY(answers[5]["error"].toString().contains(QLatin1String("moment")));

        const QJsonObject g = answers[6];
        // The key must be there with a JSON null: a missing key would read as undefined, for which
        // isNull() is false.
        QVERIFY(g["changed"].isNull());
        QCOMPARE(g["dateLine"].toString(), QStringLiteral("寅月甲子日"));
        QCOMPARE(column(g, "changed").join(QString()), QString());
        QCOMPARE(column(g, "main").first(), QStringLiteral("子孙酉金"));
    }
};

QTEST_GUILESS_MAIN(LiuyaoCliTest)
#include "tst_liuyao_cli.moc"
