// Shell hooks that only record what the commands asked for, in order, for tests of the
// commands without a main window.
#pragma once

#include <string>
#include <vector>

#include "commands/command_context.h"

namespace fenrik {

class RecordingShellHooks final : public ShellHooks {
 public:
  explicit RecordingShellHooks(PanesContext& panes) : panes_(panes) {}

  void SetActivePane(int pane) override {
    panes_.activePane = pane;
    calls.push_back("SetActivePane " + std::to_string(pane));
  }
  void ShowButtonCaptions() override { calls.push_back("ShowButtonCaptions"); }
  void ShowActionCaption(int row, int column) override {
    calls.push_back("ShowActionCaption " + std::to_string(row) + "," + std::to_string(column));
  }
  void SaveConfiguration() override { calls.push_back("SaveConfiguration"); }
  void Relayout() override { calls.push_back("Relayout"); }
  FontSlots& Fonts() override { return fonts; }
  LayoutMetrics& Metrics() override { return metrics; }

  std::vector<std::string> calls;
  FontSlots fonts{};
  LayoutMetrics metrics;

 private:
  PanesContext& panes_;
};

}  // namespace fenrik
