#pragma once

#include "model/wall_clock.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

class QJSEngine;
class QQmlEngine;

// The calendar facility as the screens need it: lunar words, lunar months for the date
// picker, the pillars of a moment, random dates. Moments cross as `wallClock` values (the
// clock reading in China Standard Time), never as JS Dates; an argument that is not a
// valid moment gives the empty answer.
class ChineseCalendar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ChineseCalendar(QObject *parent = nullptr);

    // A moment from clock fields (QML's Date cannot express years below 100, nor a time
    // the machine's zone skips). A day inside 1582-10-05..14 lands on 1582-10-15; any
    // other impossible field gives an invalid value (`valid` false).
    Q_INVOKABLE WallClock makeDateTime(int year, int month, int day, int hour, int minute) const;
    // The current moment on a China Standard Time clock.
    Q_INVOKABLE WallClock now() const;
    // "yyyy-MM-dd HH:mm"
    Q_INVOKABLE QString formatMinute(const QVariant &moment) const;
    // {year, month, leap, day, yearWords, monthWords, dayWords}; empty for an impossible date.
    Q_INVOKABLE QVariantMap lunarDate(const QVariant &moment) const;
    // 二〇二三年腊月初六 followed by `separator` and "HH:mm".
    Q_INVOKABLE QString lunarText(const QVariant &moment, const QString &separator = QStringLiteral(" ")) const;
    // The months of lunar year `year`: [{month, leap, days, label}] with label "闰二月" etc.
    Q_INVOKABLE QVariantList lunarMonths(int year) const;
    // The civil date of a lunar day at the given clock time; invalid when the year has no
    // such month or the month no such day.
    Q_INVOKABLE WallClock gregorianOfLunar(int year, int month, bool leap, int day, int hour, int minute) const;
    // "癸卯 乙丑 己卯 己巳" for a moment (23:00 day boundary).
    Q_INVOKABLE QString siZhu(const QVariant &moment) const;
    Q_INVOKABLE WallClock randomDate() const;
    // Days of a month in the civil calendar (Julian before 1582, so 1500 has 29 February).
    Q_INVOKABLE int daysInMonth(int year, int month) const;
};
