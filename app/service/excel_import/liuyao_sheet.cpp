#include "liuyao_sheet.h"

#include "gua_repository.h"

#include <QLoggingCategory>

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

ParsedSheet<Liuyao> parseLiuyaoSheet(const xlsx::Workbook &book, const QDateTime &now)
{
    const GuaRepository &guas = repository();
    ParsedSheet<Liuyao> sheet;
    walkSheet(book, QStringLiteral("hs1"), 8, [&](const xlsx::Row &row) {
        const xlsx::Cell &b = row.at(1);
        Moment moment;
        if (b.kind == Kind::Date)
            moment.date = b.date;
        else if (b.kind == Kind::Text)
            moment = momentOfText(b.text, row.number);
        else {
            sheet.skipped.append({row.number, QStringLiteral("日期单元格既不是日期也不是文字")});
            return;
        }
        LiuyaoFields f;
        if (moment.date)
            f.date = withTimeOf(*moment.date, row.at(2), row.number);
        f.ganZhiDate = moment.ganZhiDate;
        const auto zhuaGua = textOf(row.at(3));
        if (!zhuaGua) {
            sheet.skipped.append({row.number, QStringLiteral("缺少主卦")});
            return;
        }
        const auto question = textOf(row.at(5));
        if (!question) {
            sheet.skipped.append({row.number, QStringLiteral("缺少问题")});
            return;
        }
        if (!f.date && !f.ganZhiDate) {
            qCInfo(lcImport, "日期和干支都为空");
            sheet.skipped.append({row.number, QStringLiteral("日期和干支都为空")});
            return;
        }
        const Gua *main = guas.getGuaByName(*zhuaGua);
        if (!main)
            throw SheetError(QStringLiteral("第%1行：主卦“%2”不是卦名（如“乾”“姤”）").arg(row.number).arg(*zhuaGua));
        f.zhuaGua = *zhuaGua;
        f.bianGua = textOf(row.at(4));
        // An unknown changed name is kept as written; the lines then come from the main
        // hexagram alone, all static.
        f.yaoList = getYaoList(*main, f.bianGua ? guas.getGuaByName(*f.bianGua) : nullptr);
        f.question = *question;
        f.summary = textOf(row.at(6));
        if (const auto tags = textOf(row.at(7)))
            f.tags = tagsOf(*tags);
        f.createdAt = now;
        sheet.rows.append(row.number);
        sheet.records.append(Liuyao(std::move(f)));
    });
    return sheet;
}

} // namespace excelimport
