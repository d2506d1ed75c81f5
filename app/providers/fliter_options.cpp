#include "providers/fliter_options.h"

FliterOptions::FliterOptions(QObject *parent)
    : QObject(parent), m_models{FilterOptionModel(FilterOptionType::liuyao), FilterOptionModel(FilterOptionType::bazi),
                                FilterOptionModel(FilterOptionType::qimen)}
{
}

FilterOptionModel FliterOptions::option(FilterOptionType::Value type) const
{
    const auto index = std::size_t(type);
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
