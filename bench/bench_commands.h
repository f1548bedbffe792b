// The program's command records for the benchmarks that run whole commands: a file system on
// the drives given, the panes, dialogs and command state, and a shell that does nothing, around
// the window system the benchmark brings (one in memory or the real widgets).
#pragma once

#include <string>
#include <utility>

#include "bench_panes.h"
#include "bench_support.h"
#include "bench_windows.h"
#include "commands/command_context.h"
#include "panes/marking.h"
#include "panes/pane_state.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_system_info.h"
#include "platform/dialog_template.h"
#include "templates/dialog_templates.h"

namespace fenrik::bench {

// Shows the DOS directory in pane and, in the left pane, marks the entry named, or every entry
// when name is empty, as the user would before starting a command.
inline void ShowAndMark(PanesContext& panes, WindowSystem& windows, int pane,
                        const std::string& dos, const std::string& marked) {
  SetPathText(panes, pane, dos);
  ReloadPane(panes, pane);
  if (pane != 0) return;
  const PaneState& left = panes.panes[0];
  if (marked.empty()) {
    SetAllMarks(panes, 0, true);
  } else {
    for (std::size_t line = 0; line < left.entries.size(); ++line) {
      if (left.entries[line].name == marked) {
        windows.setLineSelected(left.list, static_cast<int>(line), true);
      }
    }
  }
  UpdateStatus(panes, 0, 0, 0, Recount::Yes);
  windows.pump();
}

// No screen: every modal dialog is confirmed at once (the command's remembered choices stand
// for what the user would pick), every box takes its safe answer and is counted, as a run that
// showed one measured something else, and no progress window is shown, so only the command's
// own work is timed.
class ConfirmingWindows final : public BenchWindows {
 public:
  int runModal(const DialogTemplate*, Handle, DialogProcedure&) override { return kIdOk; }
  MessageResult messageBox(Handle, std::string_view, std::string_view, MessageButtons buttons,
                           MessageIcon) override {
    ++boxes;
    return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
  }
  int boxes = 0;
};

class NoShell final : public ShellHooks {
 public:
  void SetActivePane(int) override {}
  void ShowButtonCaptions() override {}
  void ShowActionCaption(int, int) override {}
  void SaveConfiguration() override {}
  void Relayout() override {}
  FontSlots& Fonts() override { return fonts_; }
  LayoutMetrics& Metrics() override { return metrics_; }

 private:
  FontSlots fonts_{};
  LayoutMetrics metrics_{};
};

// The machine's figures, with the processors the commands may use settable (0: the host's):
// an engine held to fewer threads than the machine would give it.
class BenchSystemInfo final : public SystemInfo {
 public:
  DosDateTime Now() override { return host_.Now(); }
  MemoryState Memory() override { return host_.Memory(); }
  unsigned Processors() override { return processors != 0 ? processors : host_.Processors(); }

  unsigned processors = 0;

 private:
  HostSystemInfo host_;
};

// No Fenrik.INI: the drives are the table's and nothing is read or written besides.
template <class Windows>
struct CommandRecords {
  CommandRecords(DriveTable table, const std::string& hostCurrentDirectory)
      : files(std::move(table), "", hostCurrentDirectory), panes(windows, files), dialogs(windows) {}

  Windows windows;
  NoEvents events;
  HostFileSystem files;
  BenchSystemInfo system;
  PanesContext panes;
  DialogContext dialogs;
  ButtonState buttons;
  CommandState state;
  NoShell shell;
  CommandContext context{
      panes, dialogs, buttons, state, {.windows = windows, .files = files, .system = system},
      shell};
};

// A program on drive C: at root without a screen, its main window holding both panes' controls
// as the commands find them after the start.
struct PaneProgram : CommandRecords<ConfirmingWindows> {
  explicit PaneProgram(const std::string& root) : CommandRecords(Drive('C', root), root) {
    const Handle main = windows.createMainWindow("", {}, events);
    panes.mainWindow = main;
    dialogs.owner = main;
    for (PaneState& pane : panes.panes) {
      InitPane(pane, kDosTimeMax);
      AttachNewControls(windows, main, pane);
      pane.filterButton = windows.createControl(main, ControlClass::Button, "F-", 0, {});
    }
    dialogs.findTemplate = FindDialogTemplate;
  }
};

}  // namespace fenrik::bench
