#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

class QJSEngine;
class QQmlEngine;

// The LiuYao calculators as the screens need them. Lines cross as their names, top line
// first; moments as `wallClock` values (or their text), undefined for a chart on a month
// and day pair.
class LiuyaoCharts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LiuyaoCharts(QObject *parent = nullptr) : QObject(parent) {}

    // The whole chart: {found, main, changed, changedLines, dateLine, headerMain,
    // headerChanged, stars (the pieces of the star line), rows}; main/changed are
    // {name, title, shi, ying} or null. `found` is false when the data lacks the code.
    Q_INVOKABLE QVariantMap chart(const QStringList &lines, const QVariant &date, const QString &month,
                                  const QString &day) const;

    // The day text of a record card: "丙寅月甲子日" from `date`, else from "丙寅-甲子",
    // else "日期未知".
    Q_INVOKABLE QString dayText(const QVariant &date, const QVariant &ganZhiDate) const;

    Q_INVOKABLE QString validateMonth(const QString &month) const;
    Q_INVOKABLE QString validateDay(const QString &day) const;
    Q_INVOKABLE QStringList monthSuggestions(const QString &typed) const;
    Q_INVOKABLE QStringList daySuggestions(const QString &typed) const;
    Q_INVOKABLE QStringList applyDigits(const QStringList &lines, const QString &digits) const;
    Q_INVOKABLE QString digitsOf(const QStringList &lines) const;
    Q_INVOKABLE QString nextLine(const QString &line) const;
    Q_INVOKABLE QString lineOfFaces(const QVariantList &faces) const; // 1 = the 阳 face
    Q_INVOKABLE QStringList labels() const;
};
