#include "chart_input.h"

BaziChartInput baziChartInput(const Bazi &record, const WallClock &undated, int currentYear,
                              const ChartOptions &options)
{
    BaziChartInput input;
    input.moment = record.date().value_or(undated).moment();
    input.gender = int(record.gender());
    input.isSolar = record.isSolar();
    input.longitude = record.longitude();
    input.currentYear = currentYear;
    input.hourUnknown = record.hourUnknown();
    input.equationOfTime = options.equationOfTime;
    input.lateZi = options.lateZi;
    input.lookHour = options.lookHour;
    return input;
}

QimenMoments qimenMoments(const Qimen &record, const WallClock &undated)
{
    QimenMoments moments;
    moments.real = record.date().value_or(undated);
    moments.random = record.randomDate().has_value();
    moments.chart = record.randomDate().value_or(moments.real);
    return moments;
}

std::pair<QString, QString> splitGanZhiDate(const QString &ganZhiDate)
{
    // Without a dash both halves are the whole text, as the screen has always read it.
    const qsizetype dash = ganZhiDate.indexOf(u'-');
    return {dash < 0 ? ganZhiDate : ganZhiDate.left(dash), ganZhiDate.mid(dash + 1)};
}

LiuyaoChartInput liuyaoChartInput(const Liuyao &record)
{
    const LiuyaoFields &f = record.fields();
    LiuyaoChartInput input;
    input.lines = f.yaoList;
    if (f.date) {
        input.moment = f.date->moment();
    } else {
        const auto [month, day] = splitGanZhiDate(f.ganZhiDate.value_or(QString()));
        input.monthText = month;
        input.dayText = day;
    }
    return input;
}
