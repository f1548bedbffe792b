// The main window's event sink: routes what the controls report by their handle and the
// notification, and handles size, close and destroy.
#pragma once

#include "platform/window_system.h"

namespace fenrik {

struct Program;

class MainWindowEvents final : public WindowEvents {
 public:
  explicit MainWindowEvents(Program& program) : program_(program) {}

  void onCommand(Handle control, Notification notification, const InputState& input) override;
  void onSize(int clientWidth, int clientHeight) override;
  void onClose() override;
  void onDestroy() override;
  void onActivate() override;
  std::string dragOffer(Handle list, int line) override;
  bool takesDrop(Handle list) override;
  void onDrop(Handle list, std::string_view uriList, Handle source,
              const InputState& input) override;

 private:
  void PathFieldLeft(Handle control);
  void ButtonClicked(Handle control, const InputState& input);
  void ListDoubleClicked(int pane, const InputState& input);
  void ListSelectionChanged(int pane);
  // The pane whose list control is handle, or -1.
  int PaneOfList(Handle handle) const;

  Program& program_;
};

// Puts the directory under the active pane's cursor into the other pane and reads it there;
// the active pane stays.
void OpenSelectedInOtherPane(Program& program);

}  // namespace fenrik
