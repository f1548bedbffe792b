/*
 * Decides what a click on the action grid does, in a fixed order: configuring the button comes
 * first, then a function-key slot, and only a click that neither of them takes runs the button's
 * action code.
 */
#include "commands/dispatcher.h"

#include "commands/action_table.h"
#include "config/fkey_slots.h"
#include "dialogs/action_button_dialog.h"

namespace fenrik {

void RunActionButton(CommandContext& context, int row, int column, const InputState& input) {
  if (row < 0 || row >= kActionRows || column < 0 || column >= kActionColumns) {
    return;
  }
  ButtonState& buttons = context.buttons;
  ButtonBank* bank = CurrentBank(buttons);
  if (bank == nullptr) {
    return;
  }
  ActionButton& button =
      bank->actionButtons[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  // Points into the bank itself, so it is valid only as long as that bank exists.
  context.state.currentButton = &button;

  if (buttons.configMode || input.rightButton) {
    ActionButtonDialog(context.dialogs, context.services.files, button);
    context.shell.ShowActionCaption(row, column);
    // Configuration mode lasts for one button.
    buttons.configMode = false;
    context.shell.SaveConfiguration();
    return;
  }

  const FKeyResult key = ApplyActionButtonFKey(buttons.fkeySlots, buttons.banks,
                                               buttons.currentBank, row, column, input);
  if (key.outcome != FKeyOutcome::NoKey) {
    // The exchange partner needs its caption redrawn only when it lies in the current bank.
    if (key.outcome == FKeyOutcome::Exchanged && key.otherBank == buttons.currentBank) {
      context.shell.ShowActionCaption(key.otherRow, key.otherColumn);
    }
    context.shell.ShowActionCaption(row, column);
    return;
  }

  RunAction(context, button.actionCode);
}

}  // namespace fenrik
