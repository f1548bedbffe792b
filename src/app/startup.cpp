// Start-up and the run of the program.
#include <array>
#include <string>

#include "app/config_apply.h"
#include "app/main_window.h"
#include "app/program.h"
#include "dialogs/message_dialogs.h"
#include "panes/pane_state.h"
#include "panes/pane_follow.h"
#include "panes/panes_context.h"
#include "panes/shown_names.h"
#include "util/dos_date.h"
#include "util/path.h"

namespace fenrik {
namespace {

constexpr const char* kConfigFileName = "Fenrik.CFG";
constexpr const char* kDefaultPath = "C:\\";

ConfigReadResult ReadConfiguration(Program& program) {
  ShellState& shell = program.shell;
  shell.configPath = PathJoin(program.files.CurrentDirectory(), kConfigFileName);
  std::string hostPath;
  if (program.files.DosToHost(shell.configPath, hostPath) != dos::kOk ||
      !program.services.configStorage) {
    return {};  // no file that could be read, and none to save to
  }
  shell.configStorage = program.services.configStorage(hostPath);
  return shell.configStorage ? shell.configStorage->Load() : ConfigReadResult{};
}

// Without a usable file the window shows one bank with the button that starts configuring.
void ApplyDefaults(Program& program) {
  ButtonState& buttons = program.buttons;
  buttons.banks = BankTable{};
  buttons.currentBank = 0;
  BankSlot& slot = buttons.banks.slots[0];
  slot.name = "FEN-Bank";
  ActionButton& config = slot.bank.emplace().actionButtons[0][0];
  config.caption = "Config";
  config.actionCode = 1;
  for (int p = 0; p < kPanes; ++p) {
    SetPathText(program.panes, p, kDefaultPath);
  }
  SetActivePane(program, 0);
}

void InitialLoad(Program& program) {
  const std::uint32_t now = PackDosDateTime(program.services.system.Now());
  for (PaneState& pane : program.panes.panes) {
    InitPane(pane, now);
  }
  program.buttons.configMode = false;
  std::array<std::string, kPanes> paths;
  const bool accepted = ApplyConfiguration(program, ReadConfiguration(program), paths);
  CreateSlotFonts(program.shell.fonts, program.windows);
  LayoutMainWindow(program, true);
  if (accepted) {
    for (int p = 0; p < kPanes; ++p) {
      SetPathText(program.panes, p, paths[static_cast<std::size_t>(p)]);
    }
    SetActivePane(program, program.panes.activePane);
  } else {
    ApplyDefaults(program);
  }
  // The watches of the panes' directories are set up while the window is shown.
  WatchesAhead watches(program.panes);
  ShowButtonCaptions(program);
  for (int p = 0; p < kPanes; ++p) {
    const PaneState& pane = program.panes.panes[static_cast<std::size_t>(p)];
    program.windows.setText(pane.filterButton, pane.filterOn ? "F+" : "F-");
  }
  // Reading a big directory takes seconds and handles no events: the user sees the window,
  // with the hourglass, before it starts. The keyboard goes to the active pane's list, so that
  // a first key acts there rather than on whichever button comes first.
  program.windows.setFocus(program.shell.controls.lists[static_cast<std::size_t>(
      program.panes.activePane)]);
  program.windows.setCursor(CursorShape::Wait);
  program.windows.paintNow(program.shell.mainWindow);
  // What a copy into these directories left when the program was killed goes as they are
  // read for the panes, never shown.
  for (int p = 0; p < kPanes; ++p) {
    std::string directory = GetPathText(program.panes, p);
    if (!directory.empty() && directory.front() == '/') {
      program.services.files.HostToDos(std::string(directory), directory);
    }
    program.services.files.RemoveLeftoverPendingFiles(directory);
  }
  watches.Finish();
  StartFollowing(program.panes);
  ReloadBothPanes(program.panes);
}

// A file that exists but is not used is never overwritten, so every change of this run would
// be lost without a word: the user hears it once, now, with the reason.
void ReportUnusedConfiguration(Program& program) {
  const ConfigStorage* storage = program.shell.configStorage.get();
  if (storage == nullptr) {
    return;
  }
  const ConfigStartState& start = storage->StartState();
  const std::string file = "Die Konfigurationsdatei\r\n" + ShownName(program.shell.configPath);
  std::string text;
  if (start.status == ConfigStatus::NewerVersion) {
    text = file + "\r\nhat ein neueres Format; Fenrik übernimmt daraus nur die Schriften und Abstände.";
  } else if (start.status == ConfigStatus::Rejected) {
    text = file + "\r\nwird nicht verwendet: " + ConfigStartStateText(start) +
           ".\r\nFenrik startet mit der Grundeinstellung.";
  } else {
    return;
  }
  text += "\r\nÄnderungen werden nicht gespeichert; die Datei bleibt, wie sie ist.";
  program.windows.messageBox(program.shell.mainWindow, text, "Fenrik-Information",
                             MessageButtons::Ok, MessageIcon::None);
}

}  // namespace

void StartProgram(Program& program) {
  program.buttons = ButtonState{};
  if (!CreateMainWindow(program)) {
    return;
  }
  InitialLoad(program);
  ReportUnusedConfiguration(program);
}

int RunProgram(Program& program) {
  StartProgram(program);
  if (program.shell.mainWindow == kNoHandle) {
    return 1;  // no window: nothing to run
  }
  InfoDialog(program.dialogs);
  program.windows.runMessageLoop();
  DeleteFonts(program);
  return 0;
}

}  // namespace fenrik
