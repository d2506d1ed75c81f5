#pragma once

#include "model/bazi.h"
#include "model/filter_option_model.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "model/record_kind.h"
#include "model/wall_clock.h"

#include <QtQml/qqmlregistration.h>

// The record types live in tessory_model, a library without QML; these declarations
// register them as QML value types of the App module under the names screens use.

struct BaziQmlType {
    Q_GADGET
    QML_FOREIGN(Bazi)
    QML_VALUE_TYPE(bazi)
};

struct QimenQmlType {
    Q_GADGET
    QML_FOREIGN(Qimen)
    QML_VALUE_TYPE(qimen)
};

struct LiuyaoQmlType {
    Q_GADGET
    QML_FOREIGN(Liuyao)
    QML_VALUE_TYPE(liuyao)
};

struct FilterOptionModelQmlType {
    Q_GADGET
    QML_FOREIGN(FilterOptionModel)
    QML_VALUE_TYPE(filterOptionModel)
};

struct WallClockQmlType {
    Q_GADGET
    QML_FOREIGN(WallClock)
    QML_VALUE_TYPE(wallClock)
};

// The model's enums for QML: RecordKind.Bazi, Gender.Male. (QML reads an enum's values by
// name only when they start with a capital letter.)
namespace GenderQmlType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Genders)
QML_NAMED_ELEMENT(Gender)
} // namespace GenderQmlType

namespace RecordKindQmlType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(RecordKinds)
QML_NAMED_ELEMENT(RecordKind)
} // namespace RecordKindQmlType
