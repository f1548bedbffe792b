// Small pieces the dialog tests share: a main window that ignores its events and templates
// built in the test.
#pragma once

#include <string>
#include <vector>

#include "dialogs/dialog_context.h"
#include "platform/dialog_template.h"
#include "support/scripted_window_system.h"
#include "templates/dialog_templates.h"

namespace fenrik::testing {

class IgnoredEvents final : public WindowEvents {
 public:
  void onCommand(Handle, Notification, const InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
};

inline DialogItemTemplate Item(int id, DialogItemKind kind, std::uint32_t style = kStyleNone,
                               std::string text = {}) {
  return {id, kind, std::move(text), {4, 4, 60, 12}, style};
}

// A window system with a main window at 10,10 (client area at 14,33 on the screen) whose
// dialogs come from one template the test owns.
struct DialogBench {
  explicit DialogBench(DialogTemplate probe) : dialog(std::move(probe)) {
    context.owner = windows.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
    context.findTemplate = [this](std::string_view name) -> const DialogTemplate* {
      return name == dialog.name ? &dialog : nullptr;
    };
  }

  IgnoredEvents events;
  ScriptedWindowSystem windows;
  DialogTemplate dialog;
  DialogContext context{windows};
};

// The program's own templates over a main window at 10,10 whose active pane's list sits at
// client 298,60 (screen 312,93).
struct ProgramDialogBench {
  ProgramDialogBench() {
    context.owner = windows.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
    list = windows.createControl(context.owner, ControlClass::ListBox, "", kControlBorder,
                                 {298, 60, 288, 192});
    context.findTemplate = FindDialogTemplate;
    context.activePaneList = [this] { return list; };
  }

  const DialogRecord& Record(std::string_view name) const { return *windows.lastDialog(name); }
  // The texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : windows.messageBoxes()) texts.push_back(box.text);
    return texts;
  }

  IgnoredEvents events;
  ScriptedWindowSystem windows;
  DialogContext context{windows};
  Handle list = kNoHandle;
};

}  // namespace fenrik::testing
