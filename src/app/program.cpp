/*
 * Wires one program's records together and provides the helpers that act on all of it: showing
 * captions, saving the configuration and releasing fonts. The constructor binds the subsystems to
 * the shared services and to each other by reference. The caption helpers read the current bank
 * afresh on each call, so they must run again after a bank or caption changes.
 */
#include "app/program.h"

#include <utility>

#include "app/config_apply.h"
#include "app/program_shell.h"
#include "app/window_events.h"
#include "templates/dialog_templates.h"
#include "panes/shown_names.h"

namespace fenrik {

// Members are initialised in the order the header declares them, not the order written here.
// commandContext dereferences shellHooks and refers to the records, so it must stay declared after
// them. The references bind to the member services, since the parameter has been moved from.
Program::Program(ProgramServices givenServices)
    : services(std::move(givenServices)),
      windows(services.windows),
      files(services.files),
      panes(services.windows, services.files),
      dialogs(services.windows),
      events(std::make_unique<MainWindowEvents>(*this)),
      shellHooks(std::make_unique<ProgramShell>(*this)),
      commandContext{panes,
                     dialogs,
                     buttons,
                     commands,
                     {.windows = services.windows,
                      .files = services.files,
                      .system = services.system,
                      .processes = services.processes,
                      .printer = services.printer},
                     *shellHooks} {
  dialogs.findTemplate = FindDialogTemplate;
  panes.follow.watcher = services.watcher;
  panes.processors = services.system.Processors();
  // Looks the list up at each call, because the controls do not exist yet here and the active pane
  // changes later.
  dialogs.activePaneList = [this] {
    return shell.controls.lists[static_cast<std::size_t>(panes.activePane)];
  };
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
Program::~Program() = default;

void ShowPathButtonCaption(Program& program, int button) {
  const ButtonBank* bank = CurrentBank(program);
  // An empty bank slot gives an empty text, which wipes the caption of the bank shown before.
  const std::string caption =
      bank ? bank->pathButtons[static_cast<std::size_t>(button)].caption : std::string();
  for (const auto& row : program.shell.controls.pathButtons) {
    program.windows.setText(row[static_cast<std::size_t>(button)], caption);
  }
}

void ShowActionButtonCaption(Program& program, int row, int column) {
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(column);
  const ButtonBank* bank = CurrentBank(program);
  program.windows.setText(program.shell.controls.actionButtons[r][c],
                          bank ? bank->actionButtons[r][c].caption : std::string());
}

void ShowButtonCaptions(Program& program) {
  for (int i = 0; i < kPathButtons; ++i) {
    ShowPathButtonCaption(program, i);
  }
  for (int r = 0; r < kActionRows; ++r) {
    for (int c = 0; c < kActionColumns; ++c) {
      ShowActionButtonCaption(program, r, c);
    }
  }
}

void ConfigSaveHook(Program& program) {
  // Null when start-up found no host path for the file or had no storage service.
  ConfigStorage* storage = program.shell.configStorage.get();
  if (storage == nullptr) {
    return;
  }
  // Refused (a file that was not accepted at start) stays silent: it is the user's file, and
  // the start told the user that changes are not saved. A failed write loses the changes, so
  // the user hears of it.
  if (storage->Save(CollectConfiguration(program)) == ConfigSaveResult::Failed) {
    program.windows.messageBox(program.shell.mainWindow,
                               "Die Konfiguration konnte nicht gespeichert werden:\r\n" +
                                   ShownName(program.shell.configPath),
                               "Fenrik Fehlermeldung", MessageButtons::Ok, MessageIcon::Stop);
  }
}

void DeleteFonts(Program& program) {
  for (FontSlot& slot : program.shell.fonts) {
    program.windows.destroyFont(slot.font);
    // Leaves no slot holding the handle of a destroyed font.
    slot.font = kSystemFont;
  }
}

}  // namespace fenrik
