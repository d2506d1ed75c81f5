#pragma once

namespace tessory {

// Reading the system's font configuration and font cache is the largest single cost of a
// start: on Linux fontconfig spends several milliseconds on it the first time any text is
// set up. Doing it on a thread of its own, from the first line of main() on, lets it run
// while Qt loads its platform plugin and the QML engine; `finishFontWarmUp()` waits for it
// where the application first needs fonts. Both are no-ops where fontconfig is not used,
// and each is safe to call more than once.
void startFontWarmUp();
void finishFontWarmUp();

} // namespace tessory
