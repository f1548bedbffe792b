// Between the configuration file's record and the running program: applying what was read at
// start, and gathering what the program holds for a save.
#pragma once

#include <array>
#include <string>

#include "config/config_codec.h"
#include "config/config_file.h"

namespace fenrik {

struct Program;
struct PaneState;

// Font descriptions and layout values are applied whenever the file carried them (accepted, or
// a newer format; CreateSlotFonts makes the font objects), layout values only within the
// layout dialog's range of 0 to 20 whole units (the defaults stand in for the others, which a
// save writes back unchanged); banks, current bank, active pane,
// copy parameters and pane settings only when it was accepted, and then paths holds the two
// pane paths. Returns whether it was accepted.
bool ApplyConfiguration(Program& program, const ConfigReadResult& read,
                        std::array<std::string, kPanes>& paths);

void ApplyPaneSettings(const ConfigPane& source, PaneState& pane);

// The settings of pane in the file's form. Bytes of base whose meaning the pane still holds
// (a switch stored as 2, the bytes after the display order's terminator) are kept.
ConfigPane CollectPaneSettings(const PaneState& pane, const ConfigPane& base);

// The record a save writes: the program's present state on top of the file read at start.
ConfigFile CollectConfiguration(Program& program);

}  // namespace fenrik
