/*
 * The region table is read once, in the constructor, into nested JSON arrays where each node keeps
 * its children under `districts`, from provinces down to areas. The picker methods walk those
 * arrays by position or by code, and placeOf goes through all the areas by name. A table that
 * cannot be opened or parsed leaves the array empty, so lists come back empty and indexes as
 * zeros. Longitude lookup does not use this array but calls regoin_search.
 */
#include "providers/region_data.h"

#include "regoin_search.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcRegion, "tessory.region")

namespace {

QVariantList entries(const QJsonArray &nodes)
{
    QVariantList out;
    out.reserve(nodes.size());
    for (const QJsonValue &node : nodes) {
        const QJsonObject o = node.toObject();
        out << QVariantMap{{"name", o.value("name").toString()}, {"code", o.value("code").toString()}};
    }
    return out;
}

// An index outside the array, such as -1, gives an empty array. This lets areas() nest two calls:
// a bad province yields no cities, so whatever city index follows is out of range too.
QJsonArray childrenOf(const QJsonArray &nodes, int index)
{
    if (index < 0 || index >= nodes.size())
        return {};
    return nodes.at(index).toObject().value("districts").toArray();
}

} // namespace

RegionData::RegionData(QObject *parent) : QObject(parent)
{
    QFile file(regoin_search::kRegionTablePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRegion) << "地区表无法读取:" << file.errorString();
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    m_provinces = doc.object().value("districts").toArray();
}

QVariantList RegionData::provinces() const
{
    return entries(m_provinces);
}

QVariantList RegionData::cities(int province) const
{
    return entries(childrenOf(m_provinces, province));
}

QVariantList RegionData::areas(int province, int city) const
{
    return entries(childrenOf(childrenOf(m_provinces, province), city));
}

// Compares whole codes, each parent before its children, and stops at the first match. Levels
// below the match are 0: the second city of the third province gives {2, 1, 0}.
QVariantList RegionData::indexesOf(const QString &code) const
{
    for (int p = 0; p < m_provinces.size(); ++p) {
        const QJsonObject province = m_provinces.at(p).toObject();
        if (province.value("code").toString() == code)
            return {p, 0, 0};
        const QJsonArray cities = province.value("districts").toArray();
        for (int c = 0; c < cities.size(); ++c) {
            const QJsonObject city = cities.at(c).toObject();
            if (city.value("code").toString() == code)
                return {p, c, 0};
            const QJsonArray areas = city.value("districts").toArray();
            for (int a = 0; a < areas.size(); ++a)
                if (areas.at(a).toObject().value("code").toString() == code)
                    return {p, c, a};
        }
    }
    return {0, 0, 0};
}

QVariantMap RegionData::lookupLongitude(const QString &area, const QString &city) const
{
    const regoin_search::RegionLongitude result = regoin_search::getRegionLongitude(area, city);
    QVariantMap out{{"failed", result.failed}};
    // The key is left out when there is no longitude, which QML reads as undefined; a placeholder
    // number would pass for a real longitude.
    if (result.longitude)
        out.insert("longitude", *result.longitude);
    if (result.failed)
        qCWarning(lcRegion) << "地区经度查询失败:" << result.error;
    return out;
}

QString RegionData::placeOf(const QString &area, double longitude) const
{
    QString best = area;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const QJsonValue &provinceNode : m_provinces) {
        const QJsonObject province = provinceNode.toObject();
        for (const QJsonValue &cityNode : province.value("districts").toArray()) {
            const QJsonObject city = cityNode.toObject();
            for (const QJsonValue &areaNode : city.value("districts").toArray()) {
                const QJsonObject candidate = areaNode.toObject();
                if (candidate.value("name").toString() != area)
                    continue;
                const double distance = std::abs(
                    candidate.value("center").toObject().value("longitude").toDouble() - longitude);
                // Infinity as the start lets the first match in, and a tie keeps the earlier one
                // in table order. For a stored 116.4, centres at 125.3 and 116.5 are 8.9 and 0.1
                // away, so the second replaces the first.
                if (distance >= bestDistance)
                    continue;
                bestDistance = distance;
                QStringList parts{province.value("name").toString()};
                if (city.value("name").toString() != parts.first())
                    parts << city.value("name").toString();
                parts << area;
                best = parts.join(QLatin1Char(' '));
            }
        }
    }
    return best;
}
