// tessory-screenshot: renders one named scene of the app offscreen to a PNG.
//
//   tessory-screenshot <scene> <out.png> [--width W] [--height H] [--dark] [--wait MS]
//
// A scene is a QML file under tools/screenshot/scenes/; "app" is the whole application.
// The app runs on a fresh temporary documents directory, so the user's store is never
// touched; scenes fill it with whatever records they need.
#include "main.h"
#include "providers/app_container.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tessory-screenshot"));

    QCommandLineParser parser;
    parser.addPositionalArgument("scene", "scene name (file under scenes/ without .qml, or app)");
    parser.addPositionalArgument("out", "PNG file to write");
    parser.addOption({"width", "window width", "W", "1200"});
    parser.addOption({"height", "window height", "H", "800"});
    parser.addOption({"dark", "dark colour mode"});
    parser.addOption({"transparent", "keep the alpha channel (for the application icon)"});
    parser.addOption({"wait", "milliseconds to let the scene settle", "MS", "700"});
    parser.addHelpOption();
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        parser.showHelp(2);

    if (parser.isSet("transparent"))
        QQuickWindow::setDefaultAlphaBuffer(true);

    QTemporaryDir documents;
    AppContainer *container = appContainer();
    container->setDocumentsDirectory(documents.path());
    tessory::prepareApplication();
    container->updateTheme(parser.isSet("dark") ? ColorMode::Dark : ColorMode::Light);

    // A folder of a few made-up entries for the file chooser's scenes, the same on every
    // machine.
    const QString sceneFolder = QDir(documents.path()).filePath(QStringLiteral("文件"));
    for (const char *folder : {"2024 备份", "工作记录"})
        QDir().mkpath(QDir(sceneFolder).filePath(QString::fromUtf8(folder)));
    for (const char *file : {"template.xlsx", "六爻记录 2025.xlsx", "default.vesk", "手机备份 2025-03-01.vesk", "wechat.png", "说明.txt"}) {
        QFile f(QDir(sceneFolder).filePath(QString::fromUtf8(file)));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("sceneFolder"), sceneFolder);
    const QString scene = args.at(0);
    QQuickWindow *window = nullptr;
    if (scene == QLatin1String("app")) {
        window = tessory::appMain(engine);
    } else {
        engine.load(QUrl(QStringLiteral("qrc:/screenshot/scenes/%1.qml").arg(scene)));
        const auto roots = engine.rootObjects();
        window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    }
    if (!window) {
        qCritical("scene %s did not load", qPrintable(scene));
        return 1;
    }
    window->resize(parser.value("width").toInt(), parser.value("height").toInt());
    window->show();

    int status = 0;
    QSharedPointer<QQuickItemGrabResult> grab;
    QTimer::singleShot(parser.value("wait").toInt(), [&] {
        if (parser.isSet("transparent")) {
            // The window grab drops alpha; an item grab keeps it.
            grab = window->contentItem()->grabToImage();
            QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&] {
                if (!grab->image().save(args.at(1)))
                    status = 1;
                // exit(), not quit(): quit() first closes the window, which a screen
                // holding unsaved work (a cast chart) declines with its question.
                QCoreApplication::exit(status);
            });
            return;
        }
        const QImage image = window->grabWindow();
        if (image.isNull() || !image.save(args.at(1))) {
            qCritical("could not write %s", qPrintable(args.at(1)));
            status = 1;
        }
        QCoreApplication::exit(status);
    });
    app.exec();
    return status;
}
