#include "dialogs/action_button_dialog.h"

namespace fenrik {

// Not built yet: the dialog shows nothing and counts as cancelled.
bool ActionButtonDialog(DialogContext&, ActionButton&) { return false; }

}  // namespace fenrik
