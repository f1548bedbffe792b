/*
 * Edits one yes-or-no choice through a byte copy, because AddCheckFlag binds a std::uint8_t and
 * not a bool.
 */
#include "dialogs/compare_dialog.h"

#include <cstdint>

#include "dialogs/binding_dialog.h"

namespace fenrik {

bool CompareDialog(DialogContext& context, bool& byContent) {
  std::uint8_t flag = byContent ? 1 : 0;
  BindingDialog dialog(context, "Vergleich");
  dialog.AddCheckFlag(101, flag);
  if (!dialog.Run()) return false;
  byContent = flag != 0;
  return true;
}

}  // namespace fenrik
