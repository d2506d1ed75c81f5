#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The four kinds of a line. The store and the cloud form keep a line by its name, so the
// names below are a file format: never rename them.
enum class YaoType : quint8 {
    shaoyin,  // young yin, unmoving
    shaoyang, // young yang, unmoving
    laoyang,  // old yang, moving
    laoyin,   // old yin, moving
};

QString yaoTypeName(YaoType type);

constexpr bool isYang(YaoType t) { return t == YaoType::shaoyang || t == YaoType::laoyang; }
constexpr bool isMoving(YaoType t) { return t == YaoType::laoyang || t == YaoType::laoyin; }
// What a line becomes in the changed hexagram: a moving line turns over, a static one stays.
constexpr YaoType changedYao(YaoType t)
{
    return t == YaoType::laoyang ? YaoType::shaoyin : t == YaoType::laoyin ? YaoType::shaoyang : t;
}

// Tapping a line steps through the kinds in this cycle.
constexpr YaoType nextYaoType(YaoType t)
{
    switch (t) {
    case YaoType::shaoyin: return YaoType::shaoyang;
    case YaoType::shaoyang: return YaoType::laoyang;
    case YaoType::laoyang: return YaoType::laoyin;
    case YaoType::laoyin: break;
    }
    return YaoType::shaoyin;
}

// Yang faces of a toss (0–3) to the line they cast, and back; the digits field and the
// coins share it. A count outside 0–3 gives nothing / -1.
std::optional<YaoType> yaoTypeOfYangFaces(int yangFaces);
int yangFacesOf(YaoType t);

// The labels of the six indexes, index 0 (the top line) first.
const QStringList &yaoLabels();

// A name that is not one of the four reads as shaoyin: a damaged or foreign line list
// must still show six lines rather than fail the whole record.
YaoType yaoTypeFromName(const QString &name);

QStringList yaoTypeNames(const QList<YaoType> &lines);
QList<YaoType> yaoTypesFromNames(const QStringList &names);
