#include "main.h"

#include "main/analytics.h"
#include "main/focus_release.h"
#include "main/font_warmup.h"
#include "providers/app_container.h"
#include "providers/open_file_request.h"
#include "service/sync/data_sync.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QTranslator>

#include <utility>

namespace tessory {

namespace {

void loadQtTranslations()
{
    // Built-in texts of Qt (dialog buttons, pickers, context menus) in Chinese.
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase", "qtdeclarative"}) {
        auto *translator = new QTranslator(qApp);
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China),
                             QString::fromLatin1(catalogue), QStringLiteral("_"), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

void setFontFallbacks()
{
    QFont font = QGuiApplication::font();
    // The system font first, then the platform's Chinese face. Only the platform's own
    // names are listed: every absent family costs a full fontconfig match on each text
    // layout, which alone made the first frame noticeably later.
#if defined(Q_OS_MACOS)
    font.setFamilies({font.family(), QStringLiteral(".AppleSystemUIFont"), QStringLiteral("PingFang SC")});
#elif defined(Q_OS_WIN)
    font.setFamilies({font.family(), QStringLiteral("Microsoft YaHei")});
#else
    font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC")});
#endif
    QGuiApplication::setFont(font);
}

void loadIconFont()
{
    // The icons' face travels with the app under a family name of its own (see
    // tools/icons/make_icon_font.py for why the system's copy is not used).
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/App/assets/fonts/tessory-icons.ttf")) < 0)
        qWarning("图标字体加载失败，图标将显示为空白");
}

} // namespace

void startWarmUp()
{
    startFontWarmUp();
}

// The style decides which control files the QML imports load, so it precedes any loading.
void selectStyleAndLocale()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The only locale of the system: Chinese, language only.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void prepareApplication()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    selectStyleAndLocale();
    loadQtTranslations();
    finishFontWarmUp();
    setFontFallbacks();
    loadIconFont();
}

void requestOpenFile(const QString &file)
{
    OpenFileRequest::instance()->requestArgument(file, QDir::currentPath());
}

QQuickWindow *appMain(QQmlApplicationEngine &engine)
{
    const QUrl rootUrl(QStringLiteral("qrc:/qt/qml/App/main/MyApp.qml"));
    selectStyleAndLocale();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The root's modules and files are compiled on the engine's loader thread while this
    // thread finishes the set-up (translations, fonts, the state container); load() below
    // then waits only for what is still in flight.
    QQmlComponent compiling(&engine, rootUrl, QQmlComponent::Asynchronous);
    prepareApplication();
    // While the loader thread compiles, this one would only wait: it sets up the text faces
    // the first screen lays out instead, so creating that screen finds them ready.
    warmTextEngines();
    AnalyticsConfig config = analyticsConfig();
    AppContainer *container = appContainer();
    // Handed to QML through the AppContainer singleton.

    engine.load(rootUrl);
    // The engine's first load installs a file selector that probes each QML file's folder
    // for "+platform" variants, several resource lookups per file. The app has no variants,
    // so the screens loaded from here on skip the probes.
    for (QQmlAbstractUrlInterceptor *interceptor : engine.urlInterceptors())
        engine.removeUrlInterceptor(interceptor);
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window)
        return nullptr;
    auto *reporter = new AnalyticsReporter(std::move(config));
    reporter->wrap(window);
    installFocusRelease(window);
    // Timer A: the first full sync, a moment after start so the first frame comes first.
    QTimer::singleShot(kFirstSyncDelayMs, container, [container] { container->dataSync()->syncData(); });
    return window;
}

} // namespace tessory
