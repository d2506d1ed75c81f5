/*
 * Turns a JSON region table into a tree of District values and searches it depth-first for a
 * longitude. A lookup runs loadJson, whose decode fills the tree recursively, then one of two
 * searches, picked by whether a parent was given. Load errors travel back as text through the
 * error pointer, while a name that matches nothing is an empty optional and no error.
 */
#include "regoin_search.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace regoin_search {

namespace {

// The tree is three levels deep; anything much deeper is a damaged or hostile file.
constexpr int kMaxDepth = 16;

// Fills `out` from one node and recurses into its districts. On false, `out` may be half filled,
// so the caller must drop the whole tree, as loadJson does.
bool decode(const QJsonObject &object, District &out, int depth, QString &error)
{
    // The root has depth 0, so depths 0 to 16 pass and a node at depth 17 ends the load.
    if (depth > kMaxDepth) {
        error = QStringLiteral("区域表层级过深");
        return false;
    }
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue center = object.value(QLatin1String("center"));
    const QJsonValue children = object.value(QLatin1String("districts"));
    const QJsonValue longitude = center.toObject().value(QLatin1String("longitude"));
    // A leaf may leave out "districts", but a null or any other non-array there is an error. If
    // "center" is no object, its longitude reads as undefined.
    if (!name.isString() || !center.isObject() || !longitude.isDouble()
        || !(children.isArray() || children.isUndefined())) {
        error = QStringLiteral("区域表节点格式错误: ") + name.toString();
        return false;
    }
    out.name = name.toString();
    out.center.longitude = longitude.toDouble();
    const QJsonArray array = children.toArray();
    // Sized before the loop, so each recursive call writes straight into its own slot.
    out.districts.resize(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            error = QStringLiteral("区域表节点格式错误: ") + out.name;
            return false;
        }
        if (!decode(array.at(i).toObject(), out.districts[i], depth + 1, error))
            return false;
    }
    return true;
}

std::optional<Point> searchByParent(const District &node, const QString &name, const QString &parent)
{
    for (const District &child : node.districts) {
        if (child.name == parent) {
            for (const District &grandchild : child.districts)
                if (grandchild.name == name)
                    return grandchild.center;
        }
        // Also reached when the child has the parent's name but no matching grandchild, so a later
        // node of the same name can still answer.
        if (auto found = searchByParent(child, name, parent))
            return found;
    }
    return std::nullopt;
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// province beats the second province itself.
std::optional<Point> searchChildren(const District &node, const QString &name)
{
    for (const District &child : node.districts) {
        if (child.name == name)
            return child.center;
        if (auto found = searchChildren(child, name))
            return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<District> loadJson(QString *error)
{
    return loadJson(kRegionTablePath, error);
}

std::optional<District> loadJson(const QString &path, QString *error)
{
    QString reason;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("无法读取区域表: ") + file.errorString();
    } else {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            reason = QStringLiteral("区域表解析失败: ") + parseError.errorString();
        } else if (!doc.isObject()) {
            reason = QStringLiteral("区域表格式错误");
        } else {
            District root;
            if (decode(doc.object(), root, 0, reason))
                return root;
        }
    }
    // Reached on failure alone; after a successful load *error keeps its former value.
    if (error)
        *error = reason;
    return std::nullopt;
}

std::optional<Point> findCityCoordinates(const District &node, const QString &name)
{
    if (node.name == name)
        return node.center;
    return searchChildren(node, name);
}

std::optional<Point> findCoordinatesByRegionAndParent(const District &node, const QString &name,
                                                      const QString &parent)
{
    return searchByParent(node, name, parent);
}

RegionLongitude getRegionLongitude(const QString &name, const std::optional<QString> &parent)
{
    return getRegionLongitudeFrom(kRegionTablePath, name, parent);
}

RegionLongitude getRegionLongitudeFrom(const QString &tablePath, const QString &name,
                                       const std::optional<QString> &parent)
{
    RegionLongitude result;
    const std::optional<District> root = loadJson(tablePath, &result.error);
    // `failed` separates an unusable table from a name that was not found, which leaves both
    // `failed` and `longitude` unset.
    if (!root) {
        result.failed = true;
        return result;
    }
    const std::optional<Point> point = parent ? findCoordinatesByRegionAndParent(*root, name, *parent)
                                              : findCityCoordinates(*root, name);
    if (point)
        result.longitude = point->longitude;
    return result;
}

} // namespace regoin_search
