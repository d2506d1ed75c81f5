/*
 * Calls the platform dark when its window background is darker than the text on it.
 */
#include "providers/platform_theme.h"

#include <QGuiApplication>
#include <QPalette>

bool platformPrefersDark()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    return window.lightness() < text.lightness();
}
