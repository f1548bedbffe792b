/*
 * Decides what a click on a path or action button does while a function key is held. Both Apply
 * functions follow the same path: find the key, pick its slot, then either store the clicked
 * position or fetch the button at the stored position and copy or exchange it. Slots hold
 * positions only, so the bank is looked up anew at each restore and may have gone since.
 */
#include "config/fkey_slots.h"

#include <utility>

namespace fenrik {

int FirstHeldFunctionKey(const InputState& input) {
  for (int key = 1; key <= kFunctionKeys; ++key) {
    if ((input.functionKeys & FunctionKeyBit(key)) != 0) {
      return key;
    }
  }
  return 0;
}

bool WantsStore(const InputState& input) {
  // Caps Lock switched on counts only while its key is up; Shift counts regardless.
  return input.shift || (input.capsLockToggled && !input.capsLockHeld);
}

const ButtonBank* SlotBank(const BankTable& banks, std::int16_t bank) {
  // The lower bound also catches kEmptySlot (-1), so a slot never stored to gives null.
  if (bank < 0 || bank >= kBankSlots) {
    return nullptr;
  }
  const auto& slot = banks.slots[static_cast<std::size_t>(bank)].bank;
  return slot ? &*slot : nullptr;
}

FKeyResult ApplyPathButtonFKey(FKeySlots& slots, BankTable& banks, int currentBank, int button,
                               const InputState& input) {
  const int key = FirstHeldFunctionKey(input);
  if (key == 0) {
    return {};
  }
  // Keys count from 1 and slots from 0: F1 uses index 0, F12 index 11.
  PathKeySlot& slot = slots.pathSlots[static_cast<std::size_t>(key - 1)];
  if (WantsStore(input)) {
    slot = PathKeySlot{static_cast<std::int16_t>(currentBank), button};
    return {FKeyOutcome::Stored};
  }
  // Both banks must exist before the references below are formed. The button indexes are not
  // checked, so callers must pass valid ones.
  if (SlotBank(banks, slot.bank) == nullptr || currentBank < 0 || currentBank >= kBankSlots ||
      !banks.slots[static_cast<std::size_t>(currentBank)].bank) {
    return {FKeyOutcome::Nothing};
  }
  PathButton& clicked = banks.slots[static_cast<std::size_t>(currentBank)]
                            .bank->pathButtons[static_cast<std::size_t>(button)];
  PathButton& stored = banks.slots[static_cast<std::size_t>(slot.bank)]
                           .bank->pathButtons[static_cast<std::size_t>(slot.button)];
  const FKeyResult result{input.ctrl ? FKeyOutcome::Exchanged : FKeyOutcome::Copied, slot.bank,
                          slot.button};
  // A button restored onto itself is left alone, yet still reported as Copied or Exchanged.
  if (&clicked == &stored) {
    return result;
  }
  if (input.ctrl) {
    std::swap(clicked, stored);
  } else {
    clicked = stored;  // std::string copies: the two buttons never share a text
  }
  return result;
}

FKeyResult ApplyActionButtonFKey(FKeySlots& slots, BankTable& banks, int currentBank, int row,
                                 int column, const InputState& input) {
  const int key = FirstHeldFunctionKey(input);
  if (key == 0) {
    return {};
  }
  ActionKeySlot& slot = slots.actionSlots[static_cast<std::size_t>(key - 1)];
  if (WantsStore(input)) {
    slot = ActionKeySlot{static_cast<std::int16_t>(currentBank), row, column};
    return {FKeyOutcome::Stored};
  }
  if (SlotBank(banks, slot.bank) == nullptr || currentBank < 0 || currentBank >= kBankSlots ||
      !banks.slots[static_cast<std::size_t>(currentBank)].bank) {
    return {FKeyOutcome::Nothing};
  }
  // Dereferences the bank without a test, so it may be called only after the check above.
  auto at = [&](int bank, int r, int c) -> ActionButton& {
    return banks.slots[static_cast<std::size_t>(bank)]
        .bank->actionButtons[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  };
  ActionButton& clicked = at(currentBank, row, column);
  ActionButton& stored = at(slot.bank, slot.row, slot.column);
  FKeyResult result{input.ctrl ? FKeyOutcome::Exchanged : FKeyOutcome::Copied, slot.bank};
  result.otherRow = slot.row;
  result.otherColumn = slot.column;
  if (&clicked == &stored) {
    return result;
  }
  if (input.ctrl) {
    // Whole buttons change places, each keeping the patterns that go with its texts, so nothing is
    // derived here.
    std::swap(clicked, stored);
  } else {
    clicked = stored;
    // The arrays are rebuilt from the texts rather than taken over, so a copy never carries
    // patterns its own texts do not describe.
    DeriveBytePatterns(clicked);
  }
  return result;
}

}  // namespace fenrik
