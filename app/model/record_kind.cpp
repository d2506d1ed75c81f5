/*
 * Translates between record kinds and their names, labels and numbers, using the rows of
 * kRecordKindInfo as the single source.
 */
#include "model/record_kind.h"

QString recordKindName(RecordKind kind)
{
    return QString::fromLatin1(recordKindInfo(kind).name);
}

QString recordKindLabel(RecordKind kind)
{
    return QString::fromUtf8(recordKindInfo(kind).label);
}

QString recordKindLogText(RecordKind kind)
{
    // The sync's log lines have always named kinds so; tests and support read them.
    return QStringLiteral("SyncDataType.") + recordKindName(kind);
}

// The match is exact and case-sensitive: "bazi" gives Bazi, "Bazi" gives nullopt.
std::optional<RecordKind> recordKindFromName(QStringView name)
{
    for (const RecordKindInfo &info : kRecordKindInfo)
        if (name == QLatin1StringView(info.name))
            return info.kind;
    return std::nullopt;
}

std::optional<RecordKind> recordKindFromInt(int value)
{
    // Guards the array index: 2 gives Qimen, while -1 and 3 give nullopt.
    if (value < 0 || value >= int(kRecordKindInfo.size()))
        return std::nullopt;
    return kRecordKindInfo[std::size_t(value)].kind;
}
