// The commands on a temporary drive C: (the test's directory) with both panes attached to
// scripted windows, the program's dialog templates, a clock standing at 22.12.2026 15:00:00
// and shell hooks that record. The test builds a tree, loads the panes, marks lines, scripts
// the user's answers and runs an action.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"
#include "support/common_tree.h"
#include "support/fixed_system_info.h"
#include "support/recording_shell_hooks.h"
#include "support/scripted_window_system.h"

namespace fenrik {

class CommandFixture : public ::testing::Test {
 protected:
  CommandFixture();

  // The file system the commands use; a test may wrap host_ (a fault-injecting decorator)
  // and call UseFileSystem before loading panes. Panes, dialogs and hooks are made anew.
  void UseFileSystem(FileSystem& files);

  // Types path into the pane's path field and reloads the pane.
  void Load(int pane, const std::string& path);
  void SetActive(int pane) { panes_->activePane = pane; }
  // Marks the lines showing these entry names, all others unmarked; fails the test for a name
  // no entry has.
  void MarkNames(int pane, const std::vector<std::string>& names);
  std::vector<std::string> Lines(int pane) const;
  std::vector<std::string> Names(int pane) const;  // the pane's entries, in list order
  std::vector<std::string> MarkedNames(int pane) const;
  std::string Status(int pane) const;
  std::string PathText(int pane) const;

  // Runs action code through the action table, as a click on a button with that code would.
  void RunAction(std::uint8_t code);
  // Puts a button with code at (0, 0) of the current bank and clicks it with input.
  void ClickButton(std::uint8_t code, const InputState& input = {});

  // The texts of every message box shown so far.
  std::vector<std::string> BoxTexts() const;

  TempDir temp_;
  TreeBuilder tree_;
  std::unique_ptr<HostFileSystem> host_;
  ScriptedWindowSystem windows_;
  FixedSystemInfo system_;
  std::unique_ptr<PanesContext> panes_;
  std::unique_ptr<DialogContext> dialogs_;
  ButtonState buttons_;
  CommandState state_;
  std::unique_ptr<RecordingShellHooks> shell_;
  std::unique_ptr<CommandContext> context_;

 private:
  void Build(FileSystem& files);
};

}  // namespace fenrik
