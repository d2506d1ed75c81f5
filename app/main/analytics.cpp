/*
 * Supplies the analytics settings and a reporter that keeps them and becomes a child of the root.
 */
#include "main/analytics.h"

AnalyticsConfig analyticsConfig()
{
    return {QStringLiteral(TESSORY_ANALYTICS_ID), QStringLiteral("none")};
}

AnalyticsReporter::AnalyticsReporter(AnalyticsConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config))
{
}

void AnalyticsReporter::wrap(QObject *root)
{
    if (root)
        setParent(root);
}
