#include "app/config_mode.h"

#include "app/program.h"
#include "config/action_names.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kConfigureAction = 1;

void PushConfigButtons(Program& program, bool pushed) {
  const ButtonBank* bank = CurrentBank(program);
  const auto& grid = program.shell.controls.actionButtons;
  for (int r = 0; r < kActionRows; ++r) {
    for (int c = 0; c < kActionColumns; ++c) {
      const auto row = static_cast<std::size_t>(r);
      const auto column = static_cast<std::size_t>(c);
      const bool configures =
          bank != nullptr && bank->actionButtons[row][column].actionCode == kConfigureAction;
      // Leaving the mode releases every button, in case the bank changed meanwhile.
      if (configures || !pushed) program.windows.setPushed(grid[row][column], pushed && configures);
    }
  }
}

}  // namespace

void ShowConfigMode(Program& program) {
  ShellState& shell = program.shell;
  const bool on = program.buttons.configMode;
  const int active = program.panes.activePane;
  if (on) {
    // Again each time: a click on a pushed button releases it.
    PushConfigButtons(program, true);
    if (shell.configModeShown && shell.configModePane != active) {
      UpdateStatus(program.panes, shell.configModePane, 0, 0, Recount::No);
    }
    // Commands in between may have written the status line: the hint stays until the mode ends.
    program.windows.setText(program.panes.panes[static_cast<std::size_t>(active)].infoField,
                            kConfigModeHint);
    shell.configModeShown = true;
    shell.configModePane = active;
  } else if (shell.configModeShown) {
    PushConfigButtons(program, false);
    UpdateStatus(program.panes, shell.configModePane, 0, 0, Recount::No);
    shell.configModeShown = false;
  }
}

}  // namespace fenrik
