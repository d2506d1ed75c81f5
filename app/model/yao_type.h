#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The four kinds of a line. The store and the cloud form keep a line by its name, so the
// names below are a file format: never rename them.
enum class YaoType : quint8 {
    shaoyin,  // young yin, unmoving
    shaoyang, // young yang, unmoving
    laoyang,  // old yang, moving
    laoyin,   // old yin, moving
};

QString yaoTypeName(YaoType type);

// A name that is not one of the four reads as shaoyin: a damaged or foreign line list
// must still show six lines rather than fail the whole record.
YaoType yaoTypeFromName(const QString &name);

QStringList yaoTypeNames(const QList<YaoType> &lines);
QList<YaoType> yaoTypesFromNames(const QStringList &names);
