/*
 * Converts line kinds to and from their stored names and the yang-face counts of a toss, and
 * supplies the labels of the six lines. Names and kinds share one array indexed by the enum value,
 * and the list forms apply the single conversions item by item, keeping length and order.
 */
#include "yao_type.h"

namespace {
// Must follow the order of the YaoType enumerators, since both directions use the enum value as
// the index.
constexpr const char16_t *kNames[] = {u"shaoyin", u"shaoyang", u"laoyang", u"laoyin"};
} // namespace

QString yaoTypeName(YaoType type)
{
    // A value outside the enum, for example from a cast, reads as the first name.
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kNames) ? QString::fromUtf16(kNames[index]) : QString::fromUtf16(kNames[0]);
}

YaoType yaoTypeFromName(const QString &name)
{
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (name == QStringView(kNames[i]))
            return static_cast<YaoType>(i);
    }
    return YaoType::shaoyin;
}

QStringList yaoTypeNames(const QList<YaoType> &lines)
{
    QStringList names;
    names.reserve(lines.size());
    for (YaoType line : lines)
        names.append(yaoTypeName(line));
    return names;
}

QList<YaoType> yaoTypesFromNames(const QStringList &names)
{
    QList<YaoType> lines;
    lines.reserve(names.size());
    for (const QString &name : names)
        lines.append(yaoTypeFromName(name));
    return lines;
}

std::optional<YaoType> yaoTypeOfYangFaces(int yangFaces)
{
    // 0 yang faces: old yin; 1: young yang; 2: young yin; 3: old yang.
    constexpr YaoType kByFaces[] = {YaoType::laoyin, YaoType::shaoyang, YaoType::shaoyin, YaoType::laoyang};
    if (yangFaces < 0 || yangFaces > 3)
        return std::nullopt;
    return kByFaces[yangFaces];
}

int yangFacesOf(YaoType t)
{
    switch (t) {
    case YaoType::laoyin: return 0;
    case YaoType::shaoyang: return 1;
    case YaoType::shaoyin: return 2;
    case YaoType::laoyang: return 3;
    }
    // Reached just for a value that is none of the four enumerators.
    return -1;
}

const QStringList &yaoLabels()
{
    static const QStringList labels = {QStringLiteral("六爻"), QStringLiteral("五爻"), QStringLiteral("四爻"),
                                       QStringLiteral("三爻"), QStringLiteral("二爻"), QStringLiteral("初爻")};
    return labels;
}
