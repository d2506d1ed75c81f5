#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration>

class RecordDraft;

// "复制文字" on the chart screens: the chart of a draft as text (chartsheet::toText of the
// kind's sheet) put on the clipboard.
//
// Ctrl+C is the chart screen's copy while no text is selected: a focused text field takes
// every Ctrl+C for itself (Qt Quick's fields accept the copy key's shortcut override even
// with nothing selected), so while this holder lives, a field with no selection lets the
// key go on to the screen's shortcut; with a selection, the field copies it as ever.
class ChartText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ChartText(QObject *parent = nullptr);

    // The draft's chart as text; `title`, when given, stands for the draft's own name or
    // question (a question still being typed on the screen).
    Q_INVOKABLE QString text(RecordDraft *draft, const QVariant &title = QVariant()) const;
    // Puts that text on the clipboard; false (and nothing copied) without a draft.
    Q_INVOKABLE bool copy(RecordDraft *draft, const QVariant &title = QVariant()) const;
    // What the clipboard holds as text (the tests read it back).
    Q_INVOKABLE QString clipboardText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
