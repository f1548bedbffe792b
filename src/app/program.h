// All state of one running program, gathered in one object: one record per subsystem, and the
// services the program works through. Nothing lives outside it, so two programs can run side
// by side in one test process. The object refers to itself (the dialog context and the event
// sink do), so it never moves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/main_layout.h"
#include "commands/command_context.h"
#include "commands/command_state.h"
#include "config/button_bank.h"
#include "config/button_state.h"
#include "config/config_file.h"
#include "config/config_storage.h"
#include "config/layout_metrics.h"
#include "dialogs/dialog_context.h"
#include "panes/panes_context.h"
#include "platform/directory_watch.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "platform/system_info.h"
#include "platform/window_system.h"

namespace fenrik {

// What the program needs of the world beyond the two services.
struct ProgramServices {
  WindowSystem& windows;
  FileSystem& files;
  // The storage of the configuration file at a host path.
  std::function<std::unique_ptr<ConfigStorage>(const std::string& hostPath)> configStorage;
  // The clock (touch, the system report, the filters' default date bound).
  SystemInfo& system;
  ProcessService* processes = nullptr;  // program calls
  PrinterService* printer = nullptr;    // printing
  SettingsStore* settings = nullptr;    // the extensions' sections of Fenrik.INI
  DirectoryWatcher* watcher = nullptr;  // the panes follow the disk; null: they do not
};

// The main window's controls. All have control id 0 and are told apart by these handles.
struct MainWindowControls {
  std::array<Handle, kTopRowButtons> topRow{};
  std::array<Handle, kPanes> pathFields{};
  std::array<Handle, kPanes> lists{};
  std::array<std::array<Handle, kPathButtons>, kPanes> pathButtons{};
  std::array<std::array<Handle, kActionColumns>, kActionRows> actionButtons{};
  std::array<Handle, kPanes> infoFields{};
};

// The application shell: the window, its layout, the active pane and the configuration file.
struct ShellState {
  Handle mainWindow = kNoHandle;
  MainWindowControls controls;
  FontSlots fonts{};
  LayoutMetrics metrics;
  std::string configPath;  // DOS form: the start directory joined with "Fenrik.CFG"
  std::unique_ptr<ConfigStorage> configStorage;
  // The file as read at start: what the program does not use itself (the two skipped strings,
  // the bytes after the layout) is written back unchanged.
  ConfigFile loadedConfig;
  // The user asked to close the window while a walk ran; honoured when the walk has ended.
  bool closeRequested = false;
  // The configuration mode is shown (config_mode.h), with its hint in that pane's status line.
  bool configModeShown = false;
  int configModePane = 0;
};

class MainWindowEvents;
class ProgramShell;

struct Program {
  explicit Program(ProgramServices services);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ProgramServices services;
  WindowSystem& windows;
  FileSystem& files;
  ButtonState buttons;
  PanesContext panes;
  CommandState commands;
  ShellState shell;
  DialogContext dialogs;
  std::unique_ptr<MainWindowEvents> events;
  std::unique_ptr<ProgramShell> shellHooks;
  // What the commands work with: the records above, the services and the shell hooks.
  CommandContext commandContext;
};

// The whole run: StartProgram, the information dialog, the message loop, the fonts released.
// Returns the exit code, 0.
int RunProgram(Program& program);

// Everything before the information dialog: the configuration path, the main window, the
// configuration read and applied (or the defaults), the controls, the captions, both panes
// loaded, and a notice ("Fenrik-Information") when the file exists but is not used, since
// changes are then not saved.
void StartProgram(Program& program);

// Releases the seven fonts (the controls keep the system font).
void DeleteFonts(Program& program);

// Called whenever a piece of the button configuration may have changed (a button dialog was
// shown) and when the window closes: saves the configuration file, when the file found at
// start allows that.
void ConfigSaveHook(Program& program);

// The bank the window shows, or nullptr when its slot is empty.
inline ButtonBank* CurrentBank(Program& program) { return CurrentBank(program.buttons); }

// Shows the current bank's captions on all 20 path-button and 30 action-button windows.
void ShowButtonCaptions(Program& program);
// Shows path button i's caption on both of its windows (one per pane row).
void ShowPathButtonCaption(Program& program, int button);
// Shows action button (row, column)'s caption on its window.
void ShowActionButtonCaption(Program& program, int row, int column);

}  // namespace fenrik
