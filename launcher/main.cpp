// Tessory: creates the application and its main window, runs App's entry, and ends
// the process when the last window closes. It holds no application logic.
#include "main.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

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

} // namespace

int main(int argc, char *argv[])
{
    tessory::startWarmUp();
    QGuiApplication::setApplicationName(QStringLiteral("Tessory"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tessory"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(true);

    QQmlApplicationEngine engine;
    QQuickWindow *window = tessory::appMain(engine);
    if (!window)
        return 1;
    placeMainWindow(window);
    window->show();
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
