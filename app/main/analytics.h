#pragma once

#include <QObject>
#include <QString>

// The session-analytics reporter that wraps the app root. The service itself is
// outside the system: with log level "none" it records nothing and sends nothing.
struct AnalyticsConfig {
    QString projectId; // build setting, 10 lower-case letters or digits
    QString logLevel;  // always "none"
};

AnalyticsConfig analyticsConfig();

class AnalyticsReporter : public QObject {
    Q_OBJECT
public:
    explicit AnalyticsReporter(AnalyticsConfig config, QObject *parent = nullptr);
    const AnalyticsConfig &config() const { return m_config; }
    // Attaches the reporter to the root object so that both live equally long.
    void wrap(QObject *root);

private:
    AnalyticsConfig m_config;
};
