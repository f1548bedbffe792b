// A temporary drive C: with both panes attached to scripted windows, for the tests of the
// pane operations on a real directory tree.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "panes/panes_context.h"
#include "support/common_temp_dir.h"
#include "support/scripted_window_system.h"

namespace fenrik {

class NoEvents final : public WindowEvents {
 public:
  void onCommand(Handle, Notification, const InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
};

class PaneFixture : public ::testing::Test {
 protected:
  PaneFixture();

  // Files and directories below the drive's root; paths with '/'.
  void MakeFile(const std::string& relative, std::size_t size = 0);
  void MakeDir(const std::string& relative);
  void MakeLink(const std::string& relative, const std::string& target);
  // Sets the modification time from local date and time fields.
  void SetTime(const std::string& relative, int year, int month, int day, int hour, int minute,
               int second);
  void SetReadOnly(const std::string& relative);

  // Types path into the pane's path field and reloads the pane.
  void Load(int pane, const std::string& path);
  std::vector<std::string> Lines(int pane) const;
  std::vector<std::string> Names(int pane) const;
  std::vector<int> Marked(int pane) const;
  void Mark(int pane, const std::vector<int>& lines);
  std::string Status(int pane) const;
  std::string PathText(int pane) const;

  TempDir temp_;
  std::filesystem::path root_;
  std::unique_ptr<FileSystem> files_;
  ScriptedWindowSystem windows_;
  NoEvents events_;
  std::unique_ptr<PanesContext> context_;
};

}  // namespace fenrik
