/*
 * Checks how held keys act on path buttons: which function key counts, when a press stores, and
 * what a stored slot yields once its bank is gone. Key state is passed in as a plain InputState,
 * so the tests need no keyboard.
 */
#include "config/fkey_slots.h"

#include <gtest/gtest.h>

namespace fenrik {
namespace {

InputState Keys(std::initializer_list<int> keys) {
  InputState input;
  for (int key : keys) {
    input.functionKeys |= FunctionKeyBit(key);
  }
  return input;
}

TEST(FKeySlots, FirstHeldKeyWins) {
  struct Case {
    const char* name;
    InputState input;
    int key;
  };
  // {2, 1} and {11, 5} name the higher key first to show that the lowest number wins whatever the
  // order; 0 stands for no key.
  const Case cases[] = {
      {"none", {}, 0},
      {"F1 alone", Keys({1}), 1},
      {"F1 and F2", Keys({2, 1}), 1},
      {"F12 alone", Keys({12}), 12},
      {"F5 and F11", Keys({11, 5}), 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstHeldFunctionKey(c.input), c.key) << c.name;
  }
}

TEST(FKeySlots, StoreNeedsShiftOrCapsLockOnButNotHeld) {
  struct Case {
    const char* name;
    bool shift, toggled, held, store;
  };
  // The rows amount to shift || (toggled && !held): holding the caps key cancels the lock but not
  // shift.
  const Case cases[] = {
      {"plain", false, false, false, false},
      {"shift", true, false, false, true},
      {"caps lock on", false, true, false, true},
      {"caps lock on while its key is held", false, true, true, false},
      {"caps key held, lock off", false, false, true, false},
      {"shift with caps key held", true, true, true, true},
  };
  for (const Case& c : cases) {
    InputState input;
    input.shift = c.shift;
    input.capsLockToggled = c.toggled;
    input.capsLockHeld = c.held;
    EXPECT_EQ(WantsStore(input), c.store) << c.name;
  }
}

TEST(FKeySlots, SlotOfADeletedBankIsIgnored) {
  BankTable banks;
  banks.slots[0].bank.emplace();
  banks.slots[1].bank.emplace();
  banks.slots[1].bank->pathButtons[4] = {"Quelle", "C:\\Q"};
  FKeySlots slots;
  InputState store = Keys({7});
  store.shift = true;
  ApplyPathButtonFKey(slots, banks, 1, 4, store);
  banks.slots[1].bank.reset();

  // The target bank 0 exists, so Nothing can only be due to the deleted bank 1 that F7 was stored
  // from.
  const FKeyResult result = ApplyPathButtonFKey(slots, banks, 0, 2, Keys({7}));
  EXPECT_EQ(result.outcome, FKeyOutcome::Nothing);
  EXPECT_EQ(banks.slots[0].bank->pathButtons[2], PathButton{});
}

}  // namespace
}  // namespace fenrik
