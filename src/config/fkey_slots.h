// The function-key slots: holding F1 to F12 while clicking a button stores the button's
// position in that key's slot (with Shift or Caps Lock), or copies or exchanges (Ctrl) the
// stored position's button into the clicked one. A slot names a position, not a content.
#pragma once

#include <array>
#include <cstdint>

#include "config/button_bank.h"
#include "platform/window_system.h"

namespace fenrik {

constexpr int kFunctionKeys = 12;
constexpr std::int16_t kEmptySlot = -1;

struct PathKeySlot {
  std::int16_t bank = kEmptySlot;
  int button = 0;
};

struct ActionKeySlot {
  std::int16_t bank = kEmptySlot;
  int row = 0;
  int column = 0;
};

struct FKeySlots {
  std::array<PathKeySlot, kFunctionKeys> pathSlots{};
  std::array<ActionKeySlot, kFunctionKeys> actionSlots{};
};

// The lowest function key held (1 for F1 ... 12 for F12), or 0 when none is.
int FirstHeldFunctionKey(const InputState& input);

// Whether the click stores into the slot rather than restoring from it: Shift held, or Caps
// Lock switched on while its key is not held.
bool WantsStore(const InputState& input);

// The bank of a slot, when the slot is set and that bank exists.
const ButtonBank* SlotBank(const BankTable& banks, std::int16_t bank);

enum class FKeyOutcome {
  NoKey,      // no function key held: the click is an ordinary one
  Stored,     // the slot now names the clicked button
  Nothing,    // empty slot, deleted bank, or no current bank
  Exchanged,  // the clicked button and the slot's button swapped their contents
  Copied,     // the clicked button became a copy of the slot's button
};

struct FKeyResult {
  FKeyOutcome outcome = FKeyOutcome::NoKey;
  int otherBank = -1;  // the slot's position, for Exchanged and Copied
  int otherButton = 0;  // path buttons
  int otherRow = 0;     // action buttons
  int otherColumn = 0;
};

// The rule for a click on path button `button` of currentBank. Changes only the slot (store)
// or the two buttons (copy, exchange); showing the new captions is the caller's.
FKeyResult ApplyPathButtonFKey(FKeySlots& slots, BankTable& banks, int currentBank, int button,
                               const InputState& input);

// The same rule for a click on action button (row, column) of currentBank. A copy owns its
// own strings and derives its byte patterns again from the copied texts.
FKeyResult ApplyActionButtonFKey(FKeySlots& slots, BankTable& banks, int currentBank, int row,
                                 int column, const InputState& input);

}  // namespace fenrik
