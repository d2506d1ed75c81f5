/*
 * Turns text and Qt values into Date and Moment, writes them back as text, and decides which civil
 * dates exist. Parsing cuts the text into digit fields and leaves ranges to isValidDate and
 * isValidMoment, both of which rest on daysInMonth for the month's length. Formatting fills a
 * caller's or stack buffer through the put* templates, which serve char and char16_t alike. Day
 * counts are passed on to julian_day.h, and no state is kept between calls.
 */
#include "calendar.h"

#include "julian_day.h"

namespace calendar {

namespace {

bool isJulianLeapYear(int y) { return y % 4 == 0; }
bool isGregorianLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Digits only, at least one and at most maxDigits; -1 otherwise.
int parseNumber(QStringView text, int maxDigits)
{
    // The length cap keeps value far from int overflow. Digits can't produce a negative, so -1 is
    // free to mean failure; signs, spaces and empty fields all end there.
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Checks shape only: "2023-13-40" returns true, so callers must still validate the range.
bool parseDateFields(QStringView text, Date &out)
{
    const qsizetype a = text.indexOf(u'-');
    const qsizetype b = a < 0 ? -1 : text.indexOf(u'-', a + 1);
    // a <= 0 also refuses a leading dash, hence a negative year. A third dash ends up in the day
    // field, where parseNumber rejects it.
    if (a <= 0 || b < 0)
        return false;
    out.year = parseNumber(text.left(a), 4);
    out.month = parseNumber(text.mid(a + 1, b - a - 1), 2);
    out.day = parseNumber(text.mid(b + 1), 2);
    return out.year >= 0 && out.month >= 0 && out.day >= 0;
}

} // namespace

namespace {

// Zero-padded decimal digits of a non-negative value, at least `width` of them; the end.
template<typename Char>
Char *putDigits(Char *out, int value, int width)
{
    // Digits are collected lowest first and then copied out reversed: 7 at width 2 gathers '7',
    // '0' and writes "07". Twelve slots hold an int's ten digits, and the do-while gives zero its
    // one digit. Longer values widen the field and are not cut.
    Char digits[12];
    int n = 0;
    do {
        digits[n++] = Char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n < width)
        digits[n++] = Char('0');
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

template<typename Char>
Char *putDate(Char *out, const Date &d)
{
    out = putDigits(out, d.year, 4);
    *out++ = Char('-');
    out = putDigits(out, d.month, 2);
    *out++ = Char('-');
    return putDigits(out, d.day, 2);
}

template<typename Char>
Char *putMoment(Char *out, const Moment &m)
{
    out = putDate(out, m.date());
    *out++ = Char(' ');
    out = putDigits(out, m.hour, 2);
    *out++ = Char(':');
    out = putDigits(out, m.minute, 2);
    *out++ = Char(':');
    return putDigits(out, m.second, 2);
}

QString fromBuffer(const char16_t *begin, const char16_t *end)
{
    // QString copies the characters, so the callers' stack buffers may go out of scope afterwards.
    return QString(reinterpret_cast<const QChar *>(begin), end - begin);
}

} // namespace

// Written digit by digit: QString::arg chains were a sixth of a tessory-calc pillars line.
QString Date::toString() const
{
    // putDigits can't handle a negative part, so such dates take the slower arg() path.
    if (year < 0 || month < 0 || day < 0)
        return QStringLiteral("%1-%2-%3")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(day, 2, 10, QLatin1Char('0'));
    char16_t buffer[40];
    return fromBuffer(buffer, putDate(buffer, *this));
}

QString Moment::toString() const
{
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return QStringLiteral("%1 %2:%3:%4")
            .arg(date().toString())
            .arg(hour, 2, 10, QLatin1Char('0'))
            .arg(minute, 2, 10, QLatin1Char('0'))
            .arg(second, 2, 10, QLatin1Char('0'));
    // Six ints of up to ten digits and five separators need 65 characters at most.
    char16_t buffer[80];
    return fromBuffer(buffer, putMoment(buffer, *this));
}

char *Moment::writeText(char *out) const
{
    return putMoment(out, *this);
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month != 2)
        return kDays[month - 1];
    // 1582 can take either branch: it isn't divisible by 4, so both rules give 28 days. The rules
    // part at centuries, 1500 having 29 days and 1900 having 28.
    const bool leap = year < 1582 ? isJulianLeapYear(year) : isGregorianLeapYear(year);
    return leap ? 29 : 28;
}

bool isValidDate(int year, int month, int day)
{
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1)
        return false;
    // daysInMonth gives 31 for this month, so the gap needs its own test; the 4th and the 15th
    // stay valid.
    if (year == 1582 && month == 10 && day > 4 && day < 15)
        return false; // the ten days dropped by the Gregorian reform
    return day <= daysInMonth(year, month);
}

bool isValidDate(const Date &d)
{
    return isValidDate(d.year, d.month, d.day);
}

bool isValidMoment(const Moment &m)
{
    return isValidDate(m.year, m.month, m.day) && m.hour >= 0 && m.hour < 24 && m.minute >= 0
        && m.minute < 60 && m.second >= 0 && m.second < 60;
}

// Invalid Qt values give zero date fields or -1 time fields, which isValidMoment rejects.
// Milliseconds are dropped.
Moment momentFromQt(const QDate &date, const QTime &time)
{
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

Moment momentFromQt(const QDateTime &dateTime)
{
    return momentFromQt(dateTime.date(), dateTime.time());
}

QDateTime toQDateTime(const Moment &m)
{
    return QDateTime(QDate(m.year, m.month, m.day), QTime(m.hour, m.minute, m.second));
}

std::optional<Date> parseDate(const QString &text)
{
    Date d;
    if (!parseDateFields(QStringView(text).trimmed(), d) || !isValidDate(d))
        return std::nullopt;
    return d;
}

std::optional<Moment> parseMoment(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    qsizetype sep = t.indexOf(u' ');
    // 'T' is tried only when there is no space, so ISO-style text parses too.
    if (sep < 0)
        sep = t.indexOf(u'T');
    if (sep < 0)
        return std::nullopt;
    Date d;
    if (!parseDateFields(t.left(sep), d))
        return std::nullopt;
    const QStringView time = t.mid(sep + 1).trimmed();
    const qsizetype c1 = time.indexOf(u':');
    if (c1 < 0)
        return std::nullopt;
    const qsizetype c2 = time.indexOf(u':', c1 + 1);
    // A field that fails to parse is stored as -1 and caught by the isValidMoment call at the end,
    // so no separate checks are needed here.
    Moment m{d.year, d.month, d.day, parseNumber(time.left(c1), 2), 0, 0};
    // Without a second colon the seconds stay 0, as in "8:05". A trailing colon, "08:05:", leaves
    // an empty field and fails.
    if (c2 < 0) {
        m.minute = parseNumber(time.mid(c1 + 1), 2);
    } else {
        m.minute = parseNumber(time.mid(c1 + 1, c2 - c1 - 1), 2);
        m.second = parseNumber(time.mid(c2 + 1), 2);
    }
    if (!isValidMoment(m))
        return std::nullopt;
    return m;
}

int julianDayNumber(int year, int month, int day)
{
    return jd::jdnOf(year, month, day);
}

Date dateOfJulianDayNumber(int jdn)
{
    const jd::Ymd ymd = jd::ymdOf(jdn);
    return {ymd.y, ymd.m, ymd.d};
}

} // namespace calendar
