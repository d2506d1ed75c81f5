#pragma once

#include "calendar/calendar.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <compare>
#include <optional>

// A record's moment (`date`, `randomDate`): what a wall clock in China Standard Time read —
// year, month, day, hour, minute, second — with no time zone attached. It is stored as the
// text "YYYY-MM-DD HH:MM:SS", handed to QML as this value (never as a JS Date, which would
// be re-read in the machine's zone) and to the calendar as its Moment. So a machine's zone,
// or a daylight-saving gap of that zone, can neither move nor void it.
//
// Dates before 1582-10-15 are Julian-calendar dates, as in the calendar. An instant is made
// only where one is needed (the cloud form, comparing with createdAt), always at the fixed
// offset UTC+08:00, the calendar's own time scale.
//
// QML (`wallClock`): read-only `year` … `second`, `valid`, `text` (YYYY-MM-DD HH:MM:SS),
// `minuteText` (YYYY-MM-DD HH:MM), `dayText` (YYYY-MM-DD). Compare two by `text`.
class WallClock {
    Q_GADGET
    Q_PROPERTY(int year READ year)
    Q_PROPERTY(int month READ month)
    Q_PROPERTY(int day READ day)
    Q_PROPERTY(int hour READ hour)
    Q_PROPERTY(int minute READ minute)
    Q_PROPERTY(int second READ second)
    Q_PROPERTY(bool valid READ isValid)
    Q_PROPERTY(QString text READ toString)
    Q_PROPERTY(QString minuteText READ minuteText)
    Q_PROPERTY(QString dayText READ dayText)

public:
    static constexpr int kOffsetSeconds = 8 * 3600; // China Standard Time, UTC+08:00

    WallClock() = default; // invalid
    explicit WallClock(const calendar::Moment &moment) : m(moment) {}
    WallClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
        : m{year, month, day, hour, minute, second}
    {
    }

    // "YYYY-MM-DD HH:MM:SS" (seconds optional); nullopt unless it names a valid moment.
    static std::optional<WallClock> fromText(const QString &text);
    // What a China Standard Time clock showed at that instant (milliseconds dropped);
    // invalid for an invalid instant or one outside 0001–2200.
    static WallClock fromInstant(const QDateTime &instant);
    // The current instant read in China Standard Time.
    static WallClock now();
    // What a screen says when a moment handed to a record is refused (invalid or outside
    // 0001–2200): the same words for every chart kind.
    static QString refusalMessage();

    // A real date in 0001-01-01 00:00:00 .. 2200-12-31 23:59:59 (calendar::isValidMoment).
    bool isValid() const { return calendar::isValidMoment(m); }
    const calendar::Moment &moment() const { return m; }
    int year() const { return m.year; }
    int month() const { return m.month; }
    int day() const { return m.day; }
    int hour() const { return m.hour; }
    int minute() const { return m.minute; }
    int second() const { return m.second; }

    // The instant at which a China Standard Time clock reads this, in UTC; invalid when
    // this is invalid.
    QDateTime toInstant() const;
    // Moved by whole seconds on the clock (the civil calendar's own days, so a move across
    // 1582-10-04/15 is one day); invalid when it leaves 0001–2200.
    WallClock addSecs(qint64 seconds) const;
    // The same day at 00:00:00.
    WallClock startOfDay() const { return WallClock(m.year, m.month, m.day); }

    Q_INVOKABLE QString toString() const; // "YYYY-MM-DD HH:MM:SS"; "" when invalid
    QString minuteText() const;           // "YYYY-MM-DD HH:MM"; "" when invalid
    QString dayText() const;              // "YYYY-MM-DD"; "" when invalid

    friend bool operator==(const WallClock &a, const WallClock &b) { return a.m == b.m; }
    friend std::strong_ordering operator<=>(const WallClock &a, const WallClock &b);

private:
    // Seconds since 1970-01-01 00:00:00 on this clock (so also UTC+8 seconds).
    qint64 clockSeconds() const;
    static WallClock fromClockSeconds(qint64 seconds);

    calendar::Moment m;
};

size_t qHash(const WallClock &value, size_t seed = 0);
