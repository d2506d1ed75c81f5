/*
 * Keeps the filter models in an array indexed by the numeric value of their kind, with reads and
 * writes both bounds-checked.
 */
#include "providers/fliter_options.h"

FliterOptions::FliterOptions(QObject *parent)
    : QObject(parent)
{
    for (RecordKind kind : kAllRecordKinds)
        m_models[std::size_t(kind)] = FilterOptionModel(kind);
}

FilterOptionModel FliterOptions::option(RecordKind type) const
{
    const auto index = std::size_t(type);
    // A kind outside the array gets a newly built model that is not stored.
    return index < m_models.size() ? m_models[index] : FilterOptionModel(type);
}

void FliterOptions::setOption(const FilterOptionModel &model)
{
    const auto index = std::size_t(model.type());
    if (index >= m_models.size() || m_models[index] == model)
        return;
    m_models[index] = model;
    emit optionChanged(model.type());
}
