// The button configuration as the program runs with it: the banks, the one on screen, the
// configuration mode and the function-key slots.
#pragma once

#include "config/button_bank.h"
#include "config/fkey_slots.h"

namespace fenrik {

struct ButtonState {
  BankTable banks;
  int currentBank = 0;
  bool configMode = false;  // the next click on a path or action button configures it
  FKeySlots fkeySlots;
};

// The bank on screen, or nullptr when its slot is empty.
ButtonBank* CurrentBank(ButtonState& state);
const ButtonBank* CurrentBank(const ButtonState& state);

}  // namespace fenrik
