#include "liuyao_sheet.h"

using chartsheet::Block;
using chartsheet::BlockKind;
using chartsheet::Cell;
using chartsheet::Sheet;
using chartsheet::Tone;

namespace {

// The line drawn in heavy box rules, which the monospace CJK face draws two columns wide
// each: a yang line and a yin line (broken in the middle) take the same ten columns.
QString lineDrawing(YaoType line)
{
    return isYang(line) ? QStringLiteral("━━━━━") : QStringLiteral("━━  ━━");
}

// The screen's "✕" is not in the monospace CJK face and comes out narrower from a
// fallback face, which would push the changed column out of line; "×", the old notation
// of a moving yin line, is in the face and two columns wide like "○".
QString moveText(const QString &move)
{
    if (move.isEmpty())
        return QString();
    return (move == QStringLiteral("✕") ? QStringLiteral("×") : move) + QStringLiteral("→");
}

} // namespace

Sheet liuyaoSheet(const LiuyaoChart &chart, const QString &question, const QStringList &uncast)
{
    Sheet sheet;
    sheet.kindLabel = QStringLiteral("六爻");
    sheet.title = question.trimmed();
    sheet.moment = chart.dateLine;

    Block stars;
    if (!chart.stars.isEmpty())
        stars.rows << QList<Cell>{Cell{chart.stars, Tone::Muted}};
    if (!uncast.isEmpty())
        stars.rows << QList<Cell>{Cell{QStringLiteral("未定的爻按少阴计：") + uncast.join(u'、'), Tone::Muted}};
    sheet.blocks << stars;

    if (!chart.main) {
        Block missing;
        missing.rows << QList<Cell>{Cell{QStringLiteral("卦象数据缺失，无法排出此卦")}};
        sheet.blocks << missing;
        return sheet;
    }

    const bool hasChanged = chart.changed && chart.changedLines && chart.changedLines->size() == 6;
    Block table;
    table.kind = BlockKind::Table;
    table.rows << QList<Cell>{Cell{}, Cell{}, Cell{chart.headerMain, Tone::Accent}, Cell{}, Cell{},
                              Cell{chart.headerChanged, Tone::Accent}};
    table.rows << QList<Cell>{Cell{}, Cell{}, Cell{guaTitle(chart.main), Tone::Strong}, Cell{}, Cell{},
                              Cell{hasChanged ? guaTitle(chart.changed) : QString(), Tone::Strong}};
    for (int i = 0; i < 6; ++i) {
        const LiuyaoRow &row = chart.rows[i];
        const YaoType line = i < chart.lines.size() ? chart.lines[i] : YaoType::shaoyin;
        const bool moving = !row.move.isEmpty();
        table.rows << QList<Cell>{
            Cell{row.spirit},
            Cell{row.hidden, Tone::Muted},
            Cell{row.main + u' ' + lineDrawing(line), moving ? Tone::Accent : Tone::Normal},
            Cell{row.mark},
            Cell{moveText(row.move), Tone::Accent},
            Cell{hasChanged ? lineDrawing((*chart.changedLines)[i]) + u' ' + row.changed : QString()},
        };
    }
    sheet.blocks << table;
    return sheet;
}
