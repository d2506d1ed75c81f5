#pragma once

class QQuickWindow;

// A press that no control takes (bare background, text, the empty part of a list)
// takes the keyboard focus away from the focused text field, as a tap outside a field
// does on a phone.
void installFocusRelease(QQuickWindow *window);
