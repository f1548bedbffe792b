// A program on a temporary drive C: with the scripted window system: the test writes the
// configuration file and the directory tree, starts the program and plays the user.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "config/config_file.h"
#include "config/memory_config_storage.h"
#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"
#include "support/fixed_system_info.h"
#include "support/scripted_window_system.h"

namespace fenrik {

class ProgramTest : public ::testing::Test {
 protected:
  // Writes record as the drive root's Fenrik.CFG.
  void WriteConfig(const ConfigFile& record);
  // A record the reader accepts: bank 0 present, both panes on the root.
  static ConfigFile MinimalConfig();

  // Creates the program and runs everything before the information dialog.
  void Start();

  Program& program() { return *program_; }
  const MainWindowControls& controls() { return program_->shell.controls; }
  const ScriptedControl& Control(Handle handle) const;
  std::string Text(Handle handle) const { return Control(handle).text; }
  std::string PathText(int pane) const { return Text(program_->shell.controls.pathFields[pane]); }
  std::vector<std::string> Lines(int pane) const {
    return Control(program_->shell.controls.lists[pane]).lines;
  }
  bool Pushed(Handle handle) const { return Control(handle).pushed; }
  // Index of the first list line that shows name, or -1.
  int LineOf(int pane, const std::string& name) const;
  Handle PathButtonWindow(int pane, int button) const {
    return program_->shell.controls.pathButtons[pane][button];
  }

  TempDir temp_;
  std::unique_ptr<HostFileSystem> files_;
  // Set before Start: the drive acts as a disk without nameless files (pending files get
  // temporary names).
  bool namedPendingFiles_ = false;
  ScriptedWindowSystem windows_;
  FixedSystemInfo system_;
  std::unique_ptr<Program> program_;
  // When set before Start, the configuration lives in this storage instead of the disk.
  std::unique_ptr<MemoryConfigStorage> memoryStorage_;
  MemoryConfigStorage* memory_ = nullptr;  // the storage the program took over
  // The program's Fenrik.INI sections when set before Start; none otherwise.
  SettingsStore* settings_ = nullptr;
};

}  // namespace fenrik
