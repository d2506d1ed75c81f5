#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

class QJSEngine;
class QQmlEngine;

// The calendar facility as the screens need it: lunar words, lunar months for the date
// picker, the pillars of a moment, random dates. Date-times cross as local QDateTime whose
// wall-clock fields are the facility's moment.
class ChineseCalendar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ChineseCalendar(QObject *parent = nullptr);

    // Builds a local date-time from fields; QML's Date cannot express years below 100.
    Q_INVOKABLE QDateTime makeDateTime(int year, int month, int day, int hour, int minute) const;
    // "yyyy-MM-dd HH:mm"
    Q_INVOKABLE QString formatMinute(const QDateTime &dateTime) const;
    // {year, month, leap, day, yearWords, monthWords, dayWords}; empty for an impossible date.
    Q_INVOKABLE QVariantMap lunarDate(const QDateTime &dateTime) const;
    // 二〇二三年腊月初六 followed by `separator` and "HH:mm".
    Q_INVOKABLE QString lunarText(const QDateTime &dateTime, const QString &separator = QStringLiteral(" ")) const;
    // The months of lunar year `year`: [{month, leap, days, label}] with label "闰二月" etc.
    Q_INVOKABLE QVariantList lunarMonths(int year) const;
    // The civil date of a lunar day at the given clock time; invalid QDateTime when the
    // year has no such month or the month no such day.
    Q_INVOKABLE QDateTime gregorianOfLunar(int year, int month, bool leap, int day, int hour, int minute) const;
    // "癸卯 乙丑 己卯 己巳" for a moment (23:00 day boundary).
    Q_INVOKABLE QString siZhu(const QDateTime &dateTime) const;
    Q_INVOKABLE QDateTime randomDate() const;
    Q_INVOKABLE int daysInMonth(int year, int month) const;
};
