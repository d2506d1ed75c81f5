#include "providers/app_container.h"

#include "main/app_version.h"
#include "main/platform_theme.h"
#include "providers/bazi_create.h"

#include <QStandardPaths>

AppContainer *appContainer()
{
    // Deliberately leaked: the container lives until the process ends, and holders
    // must never be destroyed while a late timer or reply still refers to them.
    static AppContainer *const container = new AppContainer();
    return container;
}

AppContainer *AppContainer::create(QQmlEngine *, QJSEngine *)
{
    AppContainer *container = appContainer();
    QJSEngine::setObjectOwnership(container, QJSEngine::CppOwnership);
    return container;
}

AppContainer::AppContainer() : m_baziCreate(new BaziCreate(this)) {}

QString AppContainer::appVersion() const
{
    return formatAppVersion(QStringLiteral(TESSORY_VERSION), QStringLiteral(TESSORY_BUILD_NUMBER));
}

bool AppContainer::isDarkMode() const
{
    if (m_themeMode == 2)
        return true;
    if (m_themeMode == 1)
        return false;
    return platformPrefersDark();
}

void AppContainer::updateTheme(int mode)
{
    if (mode < 0 || mode > 2 || mode == m_themeMode)
        return;
    m_themeMode = mode;
    emit themeModeChanged();
}

QString AppContainer::documentsDirectory() const
{
    if (!m_documentsDirectory.isEmpty())
        return m_documentsDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void AppContainer::setDocumentsDirectory(const QString &path)
{
    m_documentsDirectory = path;
}
