// What every dialog routine needs from the program: the window system, the owner window, where
// templates come from and where the active pane's list is. Built once by the program and
// passed to each dialog routine, so dialogs reach no global state.
#pragma once

#include <functional>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/window_system.h"

namespace fenrik {

struct DialogContext {
  explicit DialogContext(WindowSystem& windowSystem, Handle ownerWindow = kNoHandle)
      : windows(windowSystem), owner(ownerWindow) {}

  WindowSystem& windows;
  Handle owner = kNoHandle;  // the main window: owns every dialog and box of the program
  // Finds a template by name, without regard to case; the program sets FindDialogTemplate.
  // Empty: no template is found, so every dialog counts as cancelled.
  std::function<const DialogTemplate*(std::string_view)> findTemplate;
  // The list control of the active pane, for dialogs placed at it. Empty, or an answer of
  // kNoHandle: the dialog opens at its template position.
  std::function<Handle()> activePaneList;
};

// The template of that name from the context's source; nullptr when there is none.
const DialogTemplate* LookUpTemplate(const DialogContext& context, std::string_view name);

}  // namespace fenrik
