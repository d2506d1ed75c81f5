#include "liuyao_sheet.h"

#include "gua_repository.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcImport, "tessory.import")

namespace excelimport {

namespace {

using Kind = xlsx::Cell::Kind;

// What column B gives: a date, a "月柱-日柱" text, or neither.
struct Moment {
    std::optional<QDate> date;
    std::optional<QString> ganZhiDate;
};

// Three characters are a month branch and a day pillar (寅甲子), four a month pillar and a
// day pillar (丙寅甲子); other text is a date only in y/m/d form.
Moment momentOfText(const QString &text, int row)
{
    if (text.size() == 3)
        return {std::nullopt, text.left(1) + u'-' + text.right(2)};
    if (text.size() == 4)
        return {std::nullopt, text.left(2) + u'-' + text.right(2)};
    return {dateOfText(text, row), std::nullopt};
}

const GuaRepository &repository()
{
    QString error;
    const GuaRepository *repo = GuaRepository::getInstance(&error);
    if (!repo)
        throw SheetError(QStringLiteral("卦象数据无法读取：%1").arg(error));
    return *repo;
}

} // namespace

QString chineseYaoName(YaoType type)
{
    switch (type) {
    case YaoType::shaoyin: return QStringLiteral("少阴");
    case YaoType::shaoyang: return QStringLiteral("少阳");
    case YaoType::laoyang: return QStringLiteral("老阳");
    case YaoType::laoyin: break;
    }
    return QStringLiteral("老阴");
}

namespace {

// The lines as the export writes them: Chinese names (or the stored names), comma-joined,
// top line first. An unknown name fails the sheet rather than turning into some line.
QList<YaoType> linesOf(const QString &text, int row)
{
    static const QStringList chinese = {QStringLiteral("少阴"), QStringLiteral("少阳"), QStringLiteral("老阳"),
                                        QStringLiteral("老阴")};
    QList<YaoType> lines;
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[,，]")), Qt::SkipEmptyParts)) {
        const QString name = piece.trimmed();
        const qsizetype index = chinese.indexOf(name);
        if (index >= 0)
            lines.append(YaoType(index));
        else if (yaoTypeNames({yaoTypeFromName(name)}).constFirst() == name)
            lines.append(yaoTypeFromName(name));
        else
            throw SheetError(QStringLiteral("第%1行：“%2”不是爻名（少阴、少阳、老阳、老阴）").arg(row).arg(name));
    }
    return lines;
}

} // namespace

ParsedSheet<Liuyao> parseLiuyaoSheet(const xlsx::Workbook &book, const QDateTime &now)
{
    namespace L = sheetlayout;
    const GuaRepository &guas = repository();
    ParsedSheet<Liuyao> sheet;
    AddedColumns added;
    walkSheet(
        book, QStringLiteral("hs1"), 8,
        [&](const xlsx::Row &row) {
            const auto createdAt = added.createdAt(row);
            // A whole record of an export: what it lacks, it lacked when written.
            const bool whole = createdAt.has_value();
            const auto exact = added.moment(row, L::kExactMoment);
            const xlsx::Cell &b = row.at(1);
            Moment moment;
            // With the exact column filled, column B only shows the moment.
            if (!exact) {
                if (b.kind == Kind::Date) {
                    moment.date = b.date;
                } else if (b.kind == Kind::Text) {
                    moment = momentOfText(b.text, row.number);
                } else if (!whole) {
                    sheet.skipped.append({row.number, QStringLiteral("日期单元格既不是日期也不是文字")});
                    return;
                }
            }
            LiuyaoFields f;
            if (exact)
                f.date = exact;
            else if (moment.date)
                f.date = withTimeOf(*moment.date, row.at(2), row.number);
            f.ganZhiDate = moment.ganZhiDate;
            if (const auto ganZhi = added.text(row, L::kGanZhiDate))
                f.ganZhiDate = ganZhi;
            const auto zhuaGua = textOf(row.at(3));
            if (!zhuaGua && !whole) {
                sheet.skipped.append({row.number, QStringLiteral("缺少主卦")});
                return;
            }
            const auto question = textOf(row.at(5));
            if (!question && !whole) {
                sheet.skipped.append({row.number, QStringLiteral("缺少问题")});
                return;
            }
            if (!f.date && !f.ganZhiDate && !whole) {
                qCInfo(lcImport, "日期和干支都为空");
                sheet.skipped.append({row.number, QStringLiteral("日期和干支都为空")});
                return;
            }
            f.zhuaGua = zhuaGua.value_or(QStringLiteral(""));
            f.bianGua = textOf(row.at(4));
            if (const auto lines = added.text(row, L::kYaoList)) {
                f.yaoList = linesOf(*lines, row.number);
            } else if (!whole || !added.has(L::kYaoList)) {
                const Gua *main = guas.getGuaByName(f.zhuaGua);
                if (!main)
                    throw SheetError(QStringLiteral("第%1行：主卦“%2”不是卦名（如“乾”“姤”）").arg(row.number).arg(f.zhuaGua));
                // An unknown changed name is kept as written; the lines then come from the main
                // hexagram alone, all static.
                f.yaoList = getYaoList(*main, f.bianGua ? guas.getGuaByName(*f.bianGua) : nullptr);
            }
            f.question = question.value_or(QStringLiteral(""));
            f.summary = textOf(row.at(6));
            if (const auto exactTags = added.exactTags(row))
                f.tags = exactTags;
            else if (const auto tags = textOf(row.at(7)))
                f.tags = tagsOf(*tags);
            f.createdAt = createdAt.value_or(now);
            added.applyEmptyTexts(row, f);
            sheet.rows.append(row.number);
            sheet.records.append(Liuyao(std::move(f)));
        },
        &added);
    return sheet;
}

} // namespace excelimport
