#pragma once

#include <QtGlobal>

class QQmlApplicationEngine;
class QQuickWindow;

#if defined(App_EXPORTS) || defined(QT_BUILD_APP_LIB)
#  define TESSORY_APP_EXPORT Q_DECL_EXPORT
#else
#  define TESSORY_APP_EXPORT Q_DECL_IMPORT
#endif

namespace tessory {

// How long after start the first full sync (timer A) and the subscriptions to backend
// changes (timer B, in the app root) wait.
inline constexpr int kFirstSyncDelayMs = 3000;

// The entry of App: builds the analytics configuration, creates the state container,
// and runs the app root in the given engine. Returns the main window, or nullptr when
// the root failed to load. Call once per process, after the QGuiApplication exists.
TESSORY_APP_EXPORT QQuickWindow *appMain(QQmlApplicationEngine &engine);

// Starts reading the system's font configuration on a thread of its own. Call it first in
// main(), before the QGuiApplication exists; appMain() waits for it where fonts are first
// needed.
TESSORY_APP_EXPORT void startWarmUp();

// Process-wide set-up that must precede the first engine: style, locale, the Chinese
// translations of Qt's own texts and the font fallback list.
TESSORY_APP_EXPORT void prepareApplication();

// A backup file given from outside (a path or URL; "" for none): the app root asks whether
// to restore it. Safe before appMain(): the question comes once the root exists.
TESSORY_APP_EXPORT void requestOpenFile(const QString &file);

} // namespace tessory
