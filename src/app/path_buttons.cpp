/*
 * Handles clicks on the path buttons, whose two rows show the same definitions from the current
 * bank. PathButtonClicked finds the pane and button behind a handle and picks one of three
 * actions: configure, apply a function key, or open the directory. The pane matters only for
 * opening.
 */
#include "app/path_buttons.h"

#include "config/fkey_slots.h"
#include "app/main_window.h"
#include "app/program.h"
#include "dialogs/path_button_dialog.h"
#include "panes/panes_context.h"

namespace fenrik {
namespace {

void ConfigureButton(Program& program, int button) {
  // With an empty bank slot no dialog appears, yet the steps below still run, so configuration
  // mode cannot stay on.
  if (ButtonBank* bank = CurrentBank(program)) {
    PathButtonDialog(program.dialogs, bank->pathButtons[static_cast<std::size_t>(button)]);
  }
  // Whatever the user chose: the mode ends and the configuration is offered for saving.
  ShowPathButtonCaption(program, button);
  program.buttons.configMode = false;
  ConfigSaveHook(program);
}

void ApplyFunctionKey(Program& program, int button, const InputState& input) {
  ButtonState& state = program.buttons;
  const FKeyResult result =
      ApplyPathButtonFKey(state.fkeySlots, state.banks, state.currentBank, button, input);
  if (result.outcome == FKeyOutcome::Exchanged || result.outcome == FKeyOutcome::Copied) {
    ShowPathButtonCaption(program, button);
  }
  // An exchange changes a second button too, but its caption is on screen only if it belongs to
  // the current bank. Nothing is saved here; the next ConfigSaveHook collects the changed banks.
  if (result.outcome == FKeyOutcome::Exchanged && result.otherBank == state.currentBank) {
    ShowPathButtonCaption(program, result.otherButton);
  }
}

void OpenDirectory(Program& program, int pane, int button) {
  const ButtonBank* bank = CurrentBank(program);
  const std::string directory =
      bank ? bank->pathButtons[static_cast<std::size_t>(button)].directory : std::string();
  // A button without a directory just reloads the pane of its row: clicked in row 1 while pane 0
  // is active, it reloads pane 1 and pane 0 stays active.
  if (!directory.empty()) {
    SetActivePane(program, pane);
    SetPathText(program.panes, pane, directory);
  }
  ReloadPane(program.panes, pane);
}

}  // namespace

bool PathButtonClicked(Program& program, Handle window, const InputState& input) {
  if (window == kNoHandle) {
    return false;
  }
  const auto& rows = program.shell.controls.pathButtons;
  for (int pane = 0; pane < kPanes; ++pane) {
    for (int button = 0; button < kPathButtons; ++button) {
      if (rows[static_cast<std::size_t>(pane)][static_cast<std::size_t>(button)] != window) {
        continue;
      }
      // Configuring comes first: in configuration mode, or with the right button, a held function
      // key has no effect.
      if (program.buttons.configMode || input.rightButton) {
        ConfigureButton(program, button);
      } else if (FirstHeldFunctionKey(input) != 0) {
        ApplyFunctionKey(program, button, input);
      } else {
        OpenDirectory(program, pane, button);
      }
      return true;
    }
  }
  return false;
}

}  // namespace fenrik
