/*
 * Passes each request a command makes to the functions that work on the whole Program. The calls
 * written with fenrik:: need it, since the bare name would find the member function itself.
 */
#include "app/program_shell.h"

#include "app/main_window.h"
#include "app/program.h"

namespace fenrik {

void ProgramShell::SetActivePane(int pane) { fenrik::SetActivePane(program_, pane); }

void ProgramShell::ShowButtonCaptions() { fenrik::ShowButtonCaptions(program_); }

void ProgramShell::ShowActionCaption(int row, int column) {
  ShowActionButtonCaption(program_, row, column);
}

void ProgramShell::SaveConfiguration() { ConfigSaveHook(program_); }

void ProgramShell::Relayout() { fenrik::Relayout(program_); }

FontSlots& ProgramShell::Fonts() { return program_.shell.fonts; }

LayoutMetrics& ProgramShell::Metrics() { return program_.shell.metrics; }

}  // namespace fenrik
