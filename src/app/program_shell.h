// The shell's side of the commands' requests: the hooks carried out on the program's main
// window.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

struct Program;

class ProgramShell final : public ShellHooks {
 public:
  explicit ProgramShell(Program& program) : program_(program) {}

  void SetActivePane(int pane) override;
  void ShowButtonCaptions() override;
  void ShowActionCaption(int row, int column) override;
  void SaveConfiguration() override;
  void Relayout() override;
  FontSlots& Fonts() override;
  LayoutMetrics& Metrics() override;

 private:
  Program& program_;
};

}  // namespace fenrik
