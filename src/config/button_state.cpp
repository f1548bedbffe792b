/*
 * Finds the bank on screen, treating an index outside 0 to 7 like an empty slot.
 */
#include "config/button_state.h"

namespace fenrik {

ButtonBank* CurrentBank(ButtonState& state) {
  if (state.currentBank < 0 || state.currentBank >= kBankSlots) {
    return nullptr;
  }
  auto& slot = state.banks.slots[static_cast<std::size_t>(state.currentBank)].bank;
  return slot ? &*slot : nullptr;
}

const ButtonBank* CurrentBank(const ButtonState& state) {
  // The cast only shares the lookup above, which writes nothing.
  return CurrentBank(const_cast<ButtonState&>(state));
}

}  // namespace fenrik
