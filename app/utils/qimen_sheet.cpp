#include "qimen_sheet.h"

#include "bazi_chart.h"

using chartsheet::Block;
using chartsheet::BlockKind;
using chartsheet::Cell;
using chartsheet::Sheet;
using chartsheet::Tone;

namespace {

// The screen's grid, row by row.
constexpr int kScreenOrder[9] = {4, 9, 2, 3, 5, 7, 8, 1, 6};

// Left text at the start, right text ending at `width` columns, as a palace places them.
QString spread(const QString &left, const QString &right, int width)
{
    const int gap = std::max(2, width - chartsheet::displayWidth(left) - chartsheet::displayWidth(right));
    return right.isEmpty() ? left : left + QString(gap, u' ') + right;
}

// The horse mark "🐴" is an emoji the monospace CJK face lacks (a fallback face draws it
// wider than two columns); the sheet writes the horse as "马".
QString markText(const QString &mark)
{
    QString text = mark;
    text.replace(QStringLiteral("🐴"), QStringLiteral("马"));
    return text;
}

QString palaceText(const QimenChart &chart, int palace)
{
    constexpr int width = 10; // two-character names, two stems, two marks: the widest lines
    if (palace == 5) {
        const QString ju = chart.dunJu.text();
        const int left = (width - chartsheet::displayWidth(ju)) / 2;
        return QString() + u'\n' + QString(std::max(0, left), u' ') + ju + u'\n'
            + spread(QString(), chart.earthShown(5), width);
    }
    return spread(chart.spirits[palace], markText(chart.marks[palace]), width) + u'\n'
        + spread(chart.stars[palace], chart.heaven[palace], width) + u'\n'
        + spread(chart.doors[palace], chart.earthShown(palace), width);
}

} // namespace

Sheet qimenSheet(const QimenChart &chart, const QString &question, bool randomMoment)
{
    Sheet sheet;
    sheet.kindLabel = QStringLiteral("奇门");
    sheet.title = question.trimmed();
    if (!chart.valid) {
        sheet.moment = QStringLiteral("日期超出范围");
        return sheet;
    }
    sheet.moment = formatMinute(chart.realMoment) + QStringLiteral("  ") + chart.pillars.joined();

    Block about;
    if (randomMoment)
        about.rows << QList<Cell>{Cell{QStringLiteral("随机时间：") + formatMinute(chart.chartMoment)}};
    about.rows << QList<Cell>{Cell{QStringLiteral("节气:") + chart.term.name()}, Cell{chart.dunJu.text()}};
    about.rows << QList<Cell>{Cell{QStringLiteral("值符:") + chart.dutyStar}, Cell{QStringLiteral("值使:") + chart.dutyDoor},
                              Cell{QStringLiteral("旬首:") + chart.xunHead + u'(' + chart.xunStem + u')'}};
    about.rows << QList<Cell>{Cell{QStringLiteral("日空:") + chart.dayVoid}, Cell{QStringLiteral("时空:") + chart.hourVoid},
                              Cell{QStringLiteral("驿马:") + chart.horse.text()}};
    sheet.blocks << about;

    Block palaces;
    palaces.kind = BlockKind::Palaces;
    for (int r = 0; r < 3; ++r) {
        QList<Cell> row;
        for (int c = 0; c < 3; ++c)
            row << Cell{palaceText(chart, kScreenOrder[r * 3 + c])};
        palaces.rows << row;
    }
    sheet.blocks << palaces;
    return sheet;
}
