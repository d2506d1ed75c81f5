#pragma once

#include <QList>
#include <QString>

#include <optional>

// Longitude lookup over the region table ":/assets/region.json" (provinces → cities →
// areas, each with a centre point). The table is decoded afresh on every lookup and no tree
// is kept between lookups; a lookup costs a few milliseconds.
namespace regoin_search {

inline const QString kRegionTablePath = QStringLiteral(":/assets/region.json");

struct Point {
    double longitude = 0.0; // degrees, east positive; the latitude is read and dropped
};

struct District {
    QString name;
    Point center;
    QList<District> districts;
};

// The root (country) node of the table; std::nullopt when the file cannot be read or is
// not a region tree (with the reason in *error when given).
std::optional<District> loadJson(QString *error = nullptr);
std::optional<District> loadJson(const QString &path, QString *error = nullptr);

// Depth-first in document order: the node itself, then each child, then the child's
// subtree; the first exact name match wins.
std::optional<Point> findCityCoordinates(const District &node, const QString &name);
// The first node named `parent` (depth-first, document order) that has a direct child named
// `name` gives that child's centre. Exact comparison, no trimming.
std::optional<Point> findCoordinatesByRegionAndParent(const District &node, const QString &name,
                                                      const QString &parent);

struct RegionLongitude {
    bool failed = false;             // the table could not be read or parsed
    QString error;                   // why it failed
    std::optional<double> longitude; // none when nothing matched (and when failed)
};

// By (area, city) when a parent is given, by name alone otherwise.
RegionLongitude getRegionLongitude(const QString &name, const std::optional<QString> &parent = std::nullopt);
// The same over another table file (tests, tools).
RegionLongitude getRegionLongitudeFrom(const QString &tablePath, const QString &name,
                                       const std::optional<QString> &parent = std::nullopt);

} // namespace regoin_search
