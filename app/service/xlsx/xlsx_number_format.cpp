#include "xlsx_number_format.h"

namespace xlsx {

FormatClass classifyBuiltinFormat(int id)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54)
        || id == 57 || id == 58)
        return FormatClass::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
        return FormatClass::Time;
    return FormatClass::Number;
}

FormatClass classifyFormatCode(const QString &code)
{
    // Only the first section formats a positive number; literals, escapes, fills,
    // paddings, colours and locale tags carry no date letters of their own.
    bool date = false;
    bool time = false;
    bool month = false;
    const QString lower = code.toLower();
    const qsizetype n = lower.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = lower.at(i);
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype close = lower.indexOf(u'"', i + 1);
            i = close < 0 ? n : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = lower.indexOf(u']', i + 1);
            const QStringView inside = QStringView(lower).mid(i + 1, (close < 0 ? n : close) - i - 1);
            // [h], [mm], [ss]: elapsed time; anything else is a colour, condition or locale.
            if (!inside.isEmpty() && (inside.front() == u'h' || inside.front() == u'm' || inside.front() == u's')
                && inside.count(inside.front()) == inside.size())
                time = true;
            i = close < 0 ? n : close;
        } else if (QStringView(lower).mid(i, 5) == u"am/pm") {
            time = true;
            i += 4;
        } else if (QStringView(lower).mid(i, 3) == u"a/p") {
            time = true;
            i += 2;
        } else if (QStringView(lower).mid(i, 7) == u"general") {
            i += 6;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    // "m" is minutes next to hours or seconds and a month otherwise; for the class it
    // only matters when nothing else decides it.
    if (date || (month && !time))
        return FormatClass::Date;
    if (time)
        return FormatClass::Time;
    return FormatClass::Number;
}

} // namespace xlsx

namespace xlsx {

bool dateFromSerial(double serial, bool date1904, QDate *date, QTime *time)
{
    if (!(serial >= 0.0) || serial >= 2958466.0)
        return false;
    constexpr qint64 msPerDay = 86'400'000;
    const qint64 ms = qint64(serial * double(msPerDay) + 0.5);
    qint64 days = ms / msPerDay;
    const qint64 msOfDay = ms % msPerDay;
    QDate base;
    if (date1904) {
        base = QDate(1904, 1, 1);
    } else if (days >= 61) {
        base = QDate(1899, 12, 30);
    } else {
        base = QDate(1899, 12, 31);
        if (days == 60)
            days = 59;
    }
    *date = base.addDays(days);
    *time = QTime::fromMSecsSinceStartOfDay(int(msOfDay));
    return true;
}

} // namespace xlsx
