// What the selection dialogs remember for the whole run: each dialog opens with the choice
// last confirmed. Not saved.
#pragma once

#include <cstdint>

#include "dialogs/dialog_date.h"

namespace fenrik {

struct SelectDialogState {
  std::uint8_t nameMode = 1;  // 1 mark, 0 unmark
  std::uint8_t attributeMode = 1;
  std::uint16_t allowedAttributes = 0xFFFF;  // a 0 bit: the attribute must be clear
  std::uint16_t requiredAttributes = 0;      // a 1 bit: the attribute must be set
  std::uint8_t dateMode = 1;
  DialogDate fromDate{1, 1, 1980};  // from 00:00:00
  DialogDate toDate{0, 0, 0};       // to 23:59:59; year 0: today, set at the first use
  std::uint8_t markFiles = 1;
  std::uint8_t markDirs = 0;
  std::uint8_t unmarkFiles = 0;
  std::uint8_t unmarkDirs = 0;
};

}  // namespace fenrik
