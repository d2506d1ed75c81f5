#include "record_sheet.h"

#include "bazi_sheet.h"
#include "chart_input.h"
#include "gua_repository.h"
#include "liuyao_sheet.h"
#include "qimen_chart.h"
#include "qimen_sheet.h"

namespace {

// A record without a moment is cast for the moment it was created: the same record always
// gives the same sheet (the screens hand in "now" for a draft that has none).
WallClock undatedMoment(const QDateTime &createdAt)
{
    return createdAt.isValid() ? WallClock::fromInstant(createdAt) : WallClock::now();
}

chartsheet::Sheet sheetOf(const Bazi &record, int currentYear, const ChartOptions &options)
{
    const BaziChart chart =
        computeBaziChart(baziChartInput(record, undatedMoment(record.createdAt()), currentYear, options));
    const QString place = record.isSolar() && record.longitude() ? record.region().value_or(QString()) : QString();
    return baziSheet(chart, record.name().value_or(QString()), place);
}

chartsheet::Sheet sheetOf(const Liuyao &record, int, const ChartOptions &)
{
    LiuyaoChartInput input = liuyaoChartInput(record);
    QString error;
    const GuaRepository *repository = GuaRepository::getInstance(&error);
    if (input.lines.size() != 6 || !repository || (input.moment && !calendar::isValidMoment(*input.moment))) {
        chartsheet::Sheet sheet;
        sheet.kindLabel = QStringLiteral("六爻");
        sheet.title = record.question().trimmed();
        sheet.moment = repository ? QStringLiteral("此卦的爻或日期无法读取") : error;
        return sheet;
    }
    return liuyaoSheet(computeLiuyaoChart(*repository, input), record.question());
}

chartsheet::Sheet sheetOf(const Qimen &record, int, const ChartOptions &)
{
    const QimenMoments moments = qimenMoments(record, undatedMoment(record.createdAt()));
    const QimenChart chart = computeQimenChart(moments.chart.moment(), moments.real.moment());
    return qimenSheet(chart, record.question().value_or(QString()), moments.random);
}

} // namespace

chartsheet::Sheet recordSheet(const AnyRecord &record, int currentYear, const ChartOptions &options)
{
    return std::visit([currentYear, &options](const auto &r) { return sheetOf(r, currentYear, options); }, record);
}
