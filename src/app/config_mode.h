// The configuration mode made visible: while the next click on a button will configure it,
// the buttons that switched the mode on ("Konfiguration", action 1) stand pushed in and the
// active pane's status line says what to do.
#pragma once

namespace fenrik {

struct Program;

inline constexpr const char* kConfigModeHint = "Button anklicken, um ihn einzustellen";

// Brings the window in line with ButtonState::configMode; cheap when nothing changed.
void ShowConfigMode(Program& program);

}  // namespace fenrik
