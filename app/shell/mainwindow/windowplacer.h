// Named windows open over the main window: the first time a window of the program is shown without a place of
// its own, it is centred over the main window (not the screen), kept inside the main window's screen; every
// window opens no larger than that screen's free area, and one placed by its own code is kept inside it.
#pragma once

class QWidget;

namespace qm::shell {

// Watches every window the program shows while `main` lives (one watcher for the application).
void PlaceWindowsOver(QWidget* main);

} // namespace qm::shell
