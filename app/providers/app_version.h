#pragma once

#include <QString>

// "1.4.0" and "27" give "1.4.0(27)": the version followed by the build number.
inline QString formatAppVersion(const QString &version, const QString &buildNumber)
{
    return version + QLatin1Char('(') + buildNumber + QLatin1Char(')');
}
