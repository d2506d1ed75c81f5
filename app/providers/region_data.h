#pragma once

#include <QJsonArray>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

// The region picker's data: China's provinces, cities and areas with their codes, read from
// the same table as the longitude lookup so the names always match it.
class RegionData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool available READ available CONSTANT)

public:
    explicit RegionData(QObject *parent = nullptr);

    bool available() const { return !m_provinces.isEmpty(); }

    // [{name, code}] of the provinces, of a province's cities, of a city's areas.
    Q_INVOKABLE QVariantList provinces() const;
    Q_INVOKABLE QVariantList cities(int province) const;
    Q_INVOKABLE QVariantList areas(int province, int city) const;
    // [province, city, area] indexes of a code of any level ("110000" gives the first city
    // and area of 北京市); [0, 0, 0] when the code is unknown.
    Q_INVOKABLE QVariantList indexesOf(const QString &code) const;
    // {failed, longitude} of the lookup by area and city (longitude undefined when none).
    Q_INVOKABLE QVariantMap lookupLongitude(const QString &area, const QString &city) const;
    // "province city area" of a stored area name: a record keeps only the area's name, which
    // several cities share (朝阳区), so the area whose centre lies nearest to the stored
    // longitude is taken. A city named like its province is written once (北京市 东城区).
    // The area name itself when no area has that name.
    Q_INVOKABLE QString placeOf(const QString &area, double longitude) const;

private:
    QJsonArray m_provinces;
};
