/*
 * Converts line kinds to their stored names and back, singly or as whole lists. The list forms
 * keep order and length, since each entry goes through the single conversion.
 */
#include "model/yao_type.h"

namespace {
// Indexed by the enum's numeric value, so the order must match YaoType.
constexpr const char16_t *kNames[] = {u"shaoyin", u"shaoyang", u"laoyang", u"laoyin"};
} // namespace

QString yaoTypeName(YaoType type)
{
    const auto index = static_cast<std::size_t>(type);
    // An out-of-range value reads as shaoyin too.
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
