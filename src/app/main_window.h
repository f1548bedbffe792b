// The main window: its child controls, placed by the layout, and the active pane's display.
#pragma once

#include "platform/window_system.h"

namespace fenrik {

struct Program;

inline constexpr const char* kMainWindowCaption = "Fenrik Version 1.3";
inline constexpr PixelRect kMainWindowRect{10, 10, 600, 400};
inline constexpr int kMinimumWindowWidth = 400;
inline constexpr int kMinimumWindowHeight = 260;

// Creates the window (not yet known to the program while it is being made, so the size event
// that arrives meanwhile is ignored) and stores its handle. False when it cannot be made.
bool CreateMainWindow(Program& program);

// Creates (create true) or moves all child controls to the geometry of the present client
// size, fonts and spacing values; gives each its group's font, the panes their character
// widths and window handles. Nothing when the main window does not exist.
void LayoutMainWindow(Program& program, bool create);

// The reaction to a new window size, font or spacing: moves the controls, keeps the path
// fields' texts, fills both lists again (not while a walk runs: that would clear the marks it
// works through) and repaints. Nothing when the main window does not exist.
void Relayout(Program& program);

// Makes pane the active pane and shows it on the two "Aktiv" buttons. Nothing is reloaded and
// the focus stays.
void SetActivePane(Program& program, int pane);

}  // namespace fenrik
