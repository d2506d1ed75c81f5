#include "bazi_sheet.h"

#include <algorithm>

using chartsheet::Block;
using chartsheet::BlockKind;
using chartsheet::Cell;
using chartsheet::Sheet;
using chartsheet::Tone;

namespace {

// The birth line as the screen words it: the corrected moment is named "真太阳时".
QString momentLine(const BaziChart &chart)
{
    if (chart.hourUnknown)
        return QStringLiteral("生日：") + chart.entered.date().toString() + u' ' + hourUnknownWord() + u' ' + chart.animal;
    QString line = QStringLiteral("生日：") + formatMinute(chart.entered) + u' ' + chart.animal;
    if (chart.solarApplied)
        line += QStringLiteral(" 真太阳时 ") + formatMinute(chart.chartMoment);
    return line;
}

// The screen's boundary note without its "点此看…" (a text has nothing to tap), with the
// pillars on the other side instead.
QString boundaryText(const BaziBoundary &boundary)
{
    QString note = boundary.note();
    const qsizetype tap = note.indexOf(QStringLiteral("，点此"));
    if (tap >= 0)
        note.truncate(tap);
    QStringList pillars;
    for (const calendar::Pair &pair : boundary.pillars)
        pillars << pair.text();
    if (boundary.kind == BoundaryKind::LateZi)
        return boundary.fromLateZi ? QStringLiteral("按夜子时（日柱不换）排盘（23:00 换日的四柱：") + pillars.join(u' ') + u'）'
                                   : QStringLiteral("夜子时：另一派日柱不换（夜子时四柱：") + pillars.join(u' ') + u'）';
    return note + QStringLiteral("（另一侧四柱：") + pillars.join(u' ') + QStringLiteral("）");
}

QList<Cell> labelled(const QString &label, const QStringList &texts, Tone tone = Tone::Normal)
{
    QList<Cell> row{Cell{label, Tone::Muted}};
    for (const QString &text : texts)
        row << Cell{text, tone};
    return row;
}

// "假设为丁巳时（09:00–11:00，记录时辰不详）": the line a look at one hour is exported with.
QString lookLine(const BaziChart &chart)
{
    return chart.look + u'（' + chart.hourChoices[chart.lookHour].range + QStringLiteral("，记录时辰不详）");
}

// What a part that needs the unknown birth hour shows.
const QString kUnknown = QStringLiteral("—");

template<typename F>
QStringList perPillar(const BaziChart &chart, F &&f)
{
    QStringList texts;
    for (const BaziPillar &p : chart.pillars)
        texts << (p.pair.isEmpty() ? kUnknown : f(p)); // the unknown hour
    return texts;
}

QString withGod(const QString &god, const QString &pair)
{
    return god.isEmpty() ? pair : u'(' + god + u')' + pair;
}

} // namespace

Sheet baziSheet(const BaziChart &chart, const QString &name, const QString &place)
{
    Sheet sheet;
    sheet.kindLabel = QStringLiteral("八字");
    sheet.title = name.trimmed();
    if (!chart.valid) {
        sheet.moment = chart.error;
        return sheet;
    }
    sheet.moment = momentLine(chart);

    Block about;
    if (chart.solarApplied) {
        const QString solar = chart.solarLine();
        about.rows << QList<Cell>{Cell{place.isEmpty() ? solar : QStringLiteral("出生地址：") + place + u'（' + solar + u'）'}};
    }
    // The nearest boundary as the screen's note has it, and the late-zi reading on a line of
    // its own (the screen shows both).
    const auto lateZi = std::find_if(chart.boundaries.begin(), chart.boundaries.end(),
                                     [](const BaziBoundary &b) { return b.kind == BoundaryKind::LateZi; });
    if (!chart.boundaries.isEmpty() && chart.boundaries.begin() != lateZi && !chart.lateZi)
        about.rows << QList<Cell>{Cell{boundaryText(chart.boundaries.first()), Tone::Muted}};
    if (!chart.dayJieNote.isEmpty())
        about.rows << QList<Cell>{Cell{chart.dayJieNote, Tone::Muted}};
    // A look is not the record: marked like the late-zi view, so a copy or a print of it is
    // never taken for the stored chart (whose birth line above still says 时辰不详).
    if (!chart.look.isEmpty())
        about.rows << QList<Cell>{Cell{lookLine(chart), Tone::Accent}};
    if (lateZi != chart.boundaries.end())
        about.rows << QList<Cell>{Cell{boundaryText(*lateZi), chart.lateZi ? Tone::Accent : Tone::Muted}};
    sheet.blocks << about;

    Block pillars;
    pillars.kind = BlockKind::Table;
    pillars.header = true;
    pillars.rows << labelled(QString(), {QStringLiteral("年柱"), QStringLiteral("月柱"), QStringLiteral("日柱"),
                                         QStringLiteral("时柱")});
    // The day pillar has no ten god of its own: the screen shows the gender in its place.
    QStringList gods = perPillar(chart, [](const BaziPillar &p) { return p.stemGod; });
    gods[2] = chart.gender == 1 ? QStringLiteral("男") : QStringLiteral("女");
    QList<Cell> godRow = labelled(QStringLiteral("主星"), gods, Tone::Accent);
    godRow[3].tone = Tone::Normal;
    pillars.rows << godRow;
    pillars.rows << labelled(QStringLiteral("天干"), perPillar(chart, [](const BaziPillar &p) { return p.stem; }),
                             Tone::Strong);
    pillars.rows << labelled(QStringLiteral("地支"), perPillar(chart, [](const BaziPillar &p) { return p.branch; }),
                             Tone::Strong);
    pillars.rows << labelled(QStringLiteral("副星"),
                             perPillar(chart, [](const BaziPillar &p) { return p.branchGod; }));
    pillars.rows << labelled(QStringLiteral("藏干"), perPillar(chart, [](const BaziPillar &p) {
                                 QStringList lines;
                                 for (qsizetype i = 0; i < p.hiddenStems.size(); ++i)
                                     lines << p.hiddenStems[i] + u' ' + p.hiddenGods.value(i);
                                 return lines.join(u'\n');
                             }));
    pillars.rows << labelled(QStringLiteral("纳音"), perPillar(chart, [](const BaziPillar &p) { return p.nayin; }));
    pillars.rows << labelled(QStringLiteral("星运"), perPillar(chart, [](const BaziPillar &p) { return p.stage; }));
    sheet.blocks << pillars;

    Block palace;
    palace.rows << QList<Cell>{Cell{QStringLiteral("命宫:") + (chart.mingGong.isEmpty() ? kUnknown : chart.mingGong)},
                               Cell{QStringLiteral("胎元:") + chart.taiYuan},
                               Cell{QStringLiteral("旬空-") + chart.dayVoid}, Cell{chart.wuxing}};
    sheet.blocks << palace;

    Block stars;
    stars.kind = BlockKind::Table;
    stars.heading = QStringLiteral("神煞");
    for (qsizetype i = 0; i < chart.stars.size(); i += 4) {
        QList<Cell> row;
        for (qsizetype j = i; j < i + 4 && j < chart.stars.size(); ++j)
            row << Cell{chart.stars[j]};
        stars.rows << row;
    }
    sheet.blocks << stars;

    // The heading goes over the start of luck, the line the table follows from.
    Block luckStart;
    luckStart.heading = QStringLiteral("大运（") + (chart.forward ? QStringLiteral("顺排") : QStringLiteral("逆排"))
        + QStringLiteral("）");
    luckStart.rows << QList<Cell>{Cell{chart.startLine()}};
    sheet.blocks << luckStart;

    Block luck;
    luck.kind = BlockKind::Table;
    luck.header = true;
    luck.rows << QList<Cell>{Cell{QStringLiteral("起运年份/年龄"), Tone::Muted}, Cell{QStringLiteral("大运"), Tone::Muted},
                             Cell{QStringLiteral("纳音"), Tone::Muted}, Cell{QStringLiteral("长生"), Tone::Muted},
                             Cell{QString(), Tone::Muted}};
    for (const BaziLuckRow &row : chart.luckTable) {
        const Tone tone = row.current ? Tone::Accent : Tone::Normal;
        luck.rows << QList<Cell>{
            Cell{QString::number(row.startYear) + u'年' + QString::number(row.age) + u'岁', tone},
            Cell{withGod(row.god(), row.pair.text()), tone},
            Cell{row.nayin(), tone},
            Cell{row.stage(), tone},
            // Colour does not survive a copy as text; the word does.
            Cell{row.current ? QStringLiteral("← 当前") : QString(), tone},
        };
    }
    sheet.blocks << luck;
    return sheet;
}
