// A temporary drive C: with both panes on scripted windows, the input prompt's real template,
// and a process service chosen by the test: the recording one by default, the host one for
// the tests that start real programs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/button_bank.h"
#include "dialogs/dialog_context.h"
#include "launch/command_builder.h"
#include "launch/launch_context.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"
#include "support/recording_process.h"
#include "support/scripted_window_system.h"

namespace fenrik {

class QuietEvents final : public WindowEvents {
 public:
  void onCommand(Handle, Notification, const InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
};

// An action button with a template and the switches named in switches ("PassAllFiles
// CallRepeatedly"), by the names of kActionSwitches.
ActionButton MakeButton(std::string_view commandTemplate, std::string_view switches);

class LaunchFixture : public ::testing::Test {
 protected:
  LaunchFixture();

  // Sets the pane's path field (the directory need not exist for the builder).
  void SetPath(int pane, const std::string& path);
  // The host path of a path below the drive's root ("DOC/A.TXT").
  std::string Host(std::string_view relative) const;
  // A recorded host argument with the drive's root shown as '@' ("@/DOC/A.TXT").
  std::string Shown(std::string_view hostArgument) const;
  // The recorded starts, each as its arguments in Shown form.
  std::vector<std::vector<std::string>> Starts() const;

  // Starts programs through processes from now on.
  void UseProcesses(ProcessService& processes);

  // Runs the entries through the step as a walk would (stopping at a result other than 0),
  // then starts what is pending; returns the step's results.
  std::vector<int> Run(const ActionButton& button, const std::vector<std::string>& entries);

  TempDir temp_;
  std::unique_ptr<HostFileSystem> files_;
  ScriptedWindowSystem windows_;
  QuietEvents events_;
  std::unique_ptr<PanesContext> panes_;
  std::unique_ptr<DialogContext> dialogs_;
  RecordingProcessService recorder_;
  std::unique_ptr<LaunchContext> context_;  // with recorder_ until UseProcesses
};

}  // namespace fenrik
