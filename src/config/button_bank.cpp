/*
 * Rebuilds a button's byte arrays from its texts, clearing both first so that no stale array
 * outlives its text.
 */
#include "config/button_bank.h"

namespace fenrik {

void DeriveBytePatterns(ActionButton& button) {
  button.andMask.reset();
  button.testBytes.reset();
  if (!button.andText.empty()) {
    ParseBytePattern(button.andText, button.andMask);
  }
  if (!button.testText.empty()) {
    ParseBytePattern(button.testText, button.testBytes);
  }
}

}  // namespace fenrik
