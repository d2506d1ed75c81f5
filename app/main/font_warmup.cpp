#include "font_warmup.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QList>
#include <QTextLayout>
#include <QtGlobal>

#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include <fontconfig/fontconfig.h>
#include <thread>
#endif

namespace tessory {

void warmTextEngines()
{
    QFont font = QGuiApplication::font();
    // The window's text is 14 px; secondary and title texts are the application font's
    // size minus and plus two, as the screens set them.
    const int base = QFontInfo(font).pixelSize();
    QList<int> sizes{14};
    for (int size : {base, base - 2, base + 2}) {
        if (size > 0 && !sizes.contains(size))
            sizes.append(size);
    }
    for (int pixelSize : sizes) {
        font.setPixelSize(pixelSize);
        QTextLayout layout(QStringLiteral("暂无记录，点击添加 Tessory 2024"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    }
}

#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)

namespace {

// Joined at the latest when the process ends: a thread still joinable when its std::thread
// is destroyed would abort the process.
struct WarmUpThread {
    std::thread thread;
    ~WarmUpThread()
    {
        if (thread.joinable())
            thread.join();
    }
};

std::thread &warmUpThread()
{
    static WarmUpThread warmUp;
    return warmUp.thread;
}

} // namespace

void startFontWarmUp()
{
    std::thread &thread = warmUpThread();
    if (thread.joinable())
        return;
    // FcInit installs the process's current configuration; Qt's font database asks for that
    // same configuration, and fontconfig hands the first one made to every caller, so a
    // concurrent call from Qt costs time at worst, never a second, different set of fonts.
    thread = std::thread([] { FcInit(); });
}

void finishFontWarmUp()
{
    std::thread &thread = warmUpThread();
    if (thread.joinable())
        thread.join();
}

#else

void startFontWarmUp() {}
void finishFontWarmUp() {}

#endif

} // namespace tessory
