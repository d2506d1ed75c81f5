/*
 * Fetches a draft's chart text for QML or the clipboard, and from its construction on watches the
 * events of the whole application, because the copy key has to be caught before a focused text
 * field sees it.
 */
#include "providers/chart_text.h"

#include "providers/record_draft.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

ChartText::ChartText(QObject *parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

QString ChartText::text(RecordDraft *draft, const QVariant &title) const
{
    return draft ? draft->chartText(title) : QString();
}

bool ChartText::copy(RecordDraft *draft, const QVariant &title) const
{
    if (!draft)
        return false;
    QGuiApplication::clipboard()->setText(draft->chartText(title));
    return true;
}

QString ChartText::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

bool ChartText::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride precedes the key press and asks the focused item whether it wants the key
    // for itself; ordinary key presses pass through untouched.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!key->matches(QKeySequence::Copy))
        return false;
    if (!(watched->inherits("QQuickTextInput") || watched->inherits("QQuickTextEdit")))
        return false;
    if (!watched->property("selectedText").toString().isEmpty())
        return false;
    // Not delivered and not accepted (the delivery accepts it beforehand): the key goes on
    // to the shortcuts.
    event->ignore();
    return true;
}
