/*
 * Builds the environment for the pane tests: a temporary directory mapped as drive C:, a scripted
 * window system, and two panes with their controls attached. The Make and Set helpers change the
 * real directory tree, and Load() then reads it through the same path field and reload that the
 * program uses. The remaining helpers read results back from the windows or from the pane state. A
 * change on disk becomes visible to them only after a reload.
 */
#include "panes/pane_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "platform/host/host_file_system.h"

namespace fenrik {

PaneFixture::PaneFixture() : root_(temp_.path()) {
  DriveTable table = temp_.AsDrive('C');
  files_ = std::make_unique<HostFileSystem>(table, "", root_.string());
  // The context is built on the file system and the windows, so both have to exist before it.
  context_ = std::make_unique<PanesContext>(windows_, *files_);
  context_->mainWindow = windows_.createMainWindow("Fenrik", {0, 0, 800, 600}, events_);
  for (int pane = 0; pane < 2; ++pane) {
    PaneState& state = context_->panes[pane];
    InitPane(state, PackDosDateTime({2026, 12, 22, 12, 0, 0}));
    const int x = pane * 400;
    const Handle main = context_->mainWindow;
    AttachWindows(state, windows_.createControl(main, ControlClass::Edit, "", 0, {x, 0, 390, 20}),
                  windows_.createControl(main, ControlClass::ListBox, "", kControlExtendedSelection,
                                         {x, 30, 390, 400}),
                  windows_.createControl(main, ControlClass::Static, "", 0, {x, 440, 390, 20}));
    state.filterButton =
        windows_.createControl(main, ControlClass::Button, "F-", 0, {x, 470, 30, 20});
    // A fixed width makes the horizontal extents predictable: 46 characters give 46 * 7 + 3
    // pixels.
    state.charWidth = 7;
  }
}

void PaneFixture::MakeFile(const std::string& relative, std::size_t size) {
  const std::filesystem::path path = root_ / relative;
  // Missing parent directories are created too, so a test can name "W/SUB/A.TXT" without calling
  // MakeDir() first.
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, so the file is written and closed by the end of this statement.
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

void PaneFixture::MakeDir(const std::string& relative) {
  std::filesystem::create_directories(root_ / relative);
}

void PaneFixture::MakeLink(const std::string& relative, const std::string& target) {
  // The target is stored as given and need not exist; a relative one is resolved from the
  // directory of the link.
  std::filesystem::create_symlink(target, root_ / relative);
}

void PaneFixture::SetTime(const std::string& relative, int year, int month, int day, int hour,
                          int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value lets mktime decide whether daylight saving time applies on that date, so the
  // local hour comes out as given.
  fields.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&fields), 0}, {std::mktime(&fields), 0}};
  // Access and modification time are both set. For a link the times of the link itself change, not
  // those of its target.
  utimensat(AT_FDCWD, (root_ / relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void PaneFixture::SetReadOnly(const std::string& relative) {
  chmod((root_ / relative).c_str(), 0444);
}

void PaneFixture::Load(int pane, const std::string& path) {
  SetPathText(*context_, pane, path);
  ReloadPane(*context_, pane);
}

std::vector<std::string> PaneFixture::Lines(int pane) const {
  return windows_.control(context_->panes[pane].list)->lines;
}

std::vector<std::string> PaneFixture::Names(int pane) const {
  std::vector<std::string> names;
  for (const DirEntry& entry : context_->panes[pane].entries) {
    // Removed slots stay in the list, so a position in the returned names can be lower than the
    // index in entries.
    if (!entry.removed) {
      names.push_back(entry.name);
    }
  }
  return names;
}

std::vector<int> PaneFixture::Marked(int pane) const {
  return windows_.selectedLines(context_->panes[pane].list);
}

void PaneFixture::Mark(int pane, const std::vector<int>& lines) {
  const Handle list = context_->panes[pane].list;
  // Earlier marks are cleared first, so afterwards exactly the given lines are marked.
  windows_.setLineSelected(list, -1, false);
  for (const int line : lines) {
    windows_.setLineSelected(list, line, true);
  }
  // The marks were set directly in the window; the recount brings the status line in step with
  // them.
  UpdateStatus(*context_, pane, 0, 0, Recount::Yes);
}

std::string PaneFixture::Status(int pane) const {
  return windows_.getText(context_->panes[pane].infoField, kWholeText);
}

std::string PaneFixture::PathText(int pane) const {
  return windows_.getText(context_->panes[pane].pathField, kWholeText);
}

}  // namespace fenrik
