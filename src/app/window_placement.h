// The main window's place and size across runs: saved at close into Fenrik.INI, section
// [Fenster], and taken at start when it is whole and lies on a screen. Fenrik.CFG has no
// field for them.
#pragma once

#include <vector>

#include "platform/ini_text.h"
#include "platform/window_system.h"

namespace fenrik {

struct Program;

// The place to open the window at: the stored one when every value is there and a number,
// the size is at least the minimum the window allows and at most 16,384 pixels, and the top of
// the window (where the title bar is) lies on one of screens by a good part; otherwise the
// first place of every run, 600 × 400 at 10,10, not maximised. No screens known: no check.
WindowPlacement StartPlacement(const IniValues& stored, const std::vector<PixelRect>& screens);

// The values that StartPlacement reads back as placement.
IniValues PlacementValues(const WindowPlacement& placement);

// The section's name.
inline constexpr const char* kWindowSection = "Fenster";

// Reads [Fenster] from the program's settings (none: the first place).
WindowPlacement StoredWindowPlacement(Program& program);
// Writes the window's present placement into [Fenster]; nothing without settings or window.
void SaveWindowPlacement(Program& program);

}  // namespace fenrik
