// What a command works with: the program's state records it may change, the services it
// reaches the world through, and the few things it asks of the shell. Commands never see the
// main window's controls; the shell's part goes through ShellHooks, which app implements and
// tests record.
#pragma once

#include "commands/command_state.h"
#include "config/button_state.h"
#include "config/layout_metrics.h"
#include "dialogs/dialog_context.h"
#include "panes/panes_context.h"
#include "platform/file_system.h"
#include "platform/system_info.h"
#include "platform/window_system.h"

namespace fenrik {

class ProcessService;  // platform/process.h
class PrinterService;  // platform/printer.h

// The requests a command makes of the main window.
class ShellHooks {
 public:
  virtual ~ShellHooks() = default;

  // Makes pane 0 or 1 the active one (its button pushed, the other released).
  virtual void SetActivePane(int pane) = 0;
  // Shows the captions of the current bank on all path and action button windows (after the
  // bank on screen changed).
  virtual void ShowButtonCaptions() = 0;
  // Shows the caption of the current bank's action button (row, column) on its window.
  virtual void ShowActionCaption(int row, int column) = 0;
  // Saves the configuration file, when the file found at start allows that.
  virtual void SaveConfiguration() = 0;
  // Lays the main window out again (after the fonts or the spacing changed).
  virtual void Relayout() = 0;
  // The fonts of the main window's control groups and its spacing values: the font and layout
  // dialogs edit them in place, Relayout puts them into effect.
  virtual FontSlots& Fonts() = 0;
  virtual LayoutMetrics& Metrics() = 0;
};

struct CommandServices {
  WindowSystem& windows;
  FileSystem& files;
  SystemInfo& system;
  ProcessService* processes = nullptr;  // program calls; none: a call starts nothing
  PrinterService* printer = nullptr;    // printing; none: no printer is set up
};

struct CommandContext {
  PanesContext& panes;
  DialogContext& dialogs;
  ButtonState& buttons;
  CommandState& state;
  CommandServices services;
  ShellHooks& shell;
};

inline int ActivePane(const CommandContext& context) { return context.panes.activePane; }
inline int OtherPane(const CommandContext& context) { return 1 - context.panes.activePane; }

}  // namespace fenrik
