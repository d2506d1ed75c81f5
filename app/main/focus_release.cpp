#include "main/focus_release.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

QQuickItem *deepestItemAt(QQuickItem *item, QPointF scenePos)
{
    const auto children = item->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem *child = *it;
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->contains(child->mapFromScene(scenePos)))
            return deepestItemAt(child, scenePos);
    }
    return item;
}

bool isContainer(const QQuickItem *item)
{
    // Panes and pages swallow presses only to stop them passing through; they do not
    // consume a tap. Flickables claim drags, not taps.
    return item->inherits("QQuickPane") || item->inherits("QQuickFlickable")
        || item->inherits("QQuickRootItem") || item->inherits("QQuickOverlay");
}

bool consumesTap(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (isContainer(item))
            continue;
        if (item->acceptedMouseButtons() != Qt::NoButton || item->acceptTouchEvents()
            || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            return true;
    }
    return false;
}

class FocusRelease : public QObject {
public:
    explicit FocusRelease(QQuickWindow *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        QQuickItem *focused = m_window->activeFocusItem();
        if (!focused || !(focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit")))
            return false;
        const auto *press = static_cast<QMouseEvent *>(event);
        QQuickItem *hit = deepestItemAt(m_window->contentItem(), press->scenePosition());
        if (!consumesTap(hit)) {
            // Giving the root the focus is not enough inside an ApplicationWindow, whose
            // content is a focus scope of its own: the field must let go itself.
            focused->setFocus(false);
            m_window->contentItem()->forceActiveFocus();
        }
        return false;
    }

private:
    QQuickWindow *m_window;
};

} // namespace

void installFocusRelease(QQuickWindow *window)
{
    window->installEventFilter(new FocusRelease(window));
}
