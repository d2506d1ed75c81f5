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

// Lays out a line of Chinese and Latin text in the application font at the sizes of the
// first screen (the window's 14 px, and the application font's size minus and plus two),
// so that the font faces, their Chinese fallback and the shaper are set up before the
// screen is built. Call it on the GUI thread, after the application font is set: faces
// are cached per thread.
void warmTextEngines();

} // namespace tessory
