// Tessory: creates the application and its main window, runs App's entry, hands a second
// start over to the running copy (App's SingleInstance), and ends the process when the last
// window closes. It holds no application logic.
#include "main.h"
#include "main/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace {

// Centred, and no larger than a 1366×768 screen can show with its panels.
void placeMainWindow(QQuickWindow *window)
{
    const QRect available = window->screen() ? window->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    const int width = qMin(1100, available.width() - 40);
    const int height = qMin(720, available.height() - 40);
    window->setTitle(QStringLiteral("Tessory"));
    window->setGeometry(available.x() + (available.width() - width) / 2,
                        available.y() + (available.height() - height) / 2, width, height);
}

// The file to open: the first argument that is not an option (Qt's own are already gone),
// as an absolute URL, so that a running copy with another working folder reads it right.
QString fileArgument(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1Char('-')))
            return QUrl::fromUserInput(argument, QDir::currentPath(), QUrl::AssumeLocalFile).toString();
    }
    return {};
}

void report(const QByteArray &line)
{
    // For the tests of the hand-over (TESSORY_REPORT_HANDOVERS): one line per event.
    if (!qEnvironmentVariableIsSet("TESSORY_REPORT_HANDOVERS"))
        return;
    std::fwrite(line.constData(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    tessory::startWarmUp();
    QGuiApplication::setApplicationName(QStringLiteral("Tessory"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tessory"));
    // The desktop entry's name: the Wayland app id, and what desktops match the window with.
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSORY_APP_ID));
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(true);

    const QString file = fileArgument(QCoreApplication::arguments());
    tessory::SingleInstance instance(QStringLiteral(TESSORY_APP_ID),
                                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    switch (instance.claim(file)) {
    case tessory::SingleInstance::Claim::HandedOver:
        report("handed-over");
        return 0;
    case tessory::SingleInstance::Claim::Refused:
        std::fprintf(stderr, "Tessory 已在运行，但无法与之联系（%s 被占用）。请先关闭正在运行的 Tessory。\n",
                     qPrintable(instance.lockPath()));
        return 1;
    case tessory::SingleInstance::Claim::First:
        report("ready " + instance.reachableBy().toUtf8());
        break;
    }
    tessory::requestOpenFile(file);

    QQmlApplicationEngine engine;
    QQuickWindow *window = tessory::appMain(engine);
    if (!window)
        return 1;
    placeMainWindow(window);
    window->show();
    QObject::connect(&instance, &tessory::SingleInstance::activated, window, [window](const QString &handed) {
        report("activated " + handed.toUtf8());
        if (window->visibility() == QWindow::Minimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
        tessory::requestOpenFile(handed);
    });
    // For the start-up benchmark: report the first frame on standard output and leave.
    if (qEnvironmentVariableIsSet("TESSORY_EXIT_AFTER_FIRST_FRAME")) {
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            static bool reported = false;
            if (std::exchange(reported, true))
                return;
            std::puts("first-frame");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
    }
    return app.exec();
}
