#pragma once

#include "model/filter_option_model.h"

#include <QObject>
#include <QtQmlIntegration>

#include <array>

// `FliterOptions`: one FilterOptionModel per record kind, all defaults at start, kept
// for the process only (never stored). The drawer's confirm replaces a kind's model.
class FliterOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")

public:
    explicit FliterOptions(QObject *parent = nullptr);

    Q_INVOKABLE FilterOptionModel option(RecordKind type) const;
    // Replaces the model of `model.type()`; emits optionChanged when it differs.
    Q_INVOKABLE void setOption(const FilterOptionModel &model);

signals:
    void optionChanged(RecordKind type);

private:
    std::array<FilterOptionModel, kAllRecordKinds.size()> m_models; // by kind
};
