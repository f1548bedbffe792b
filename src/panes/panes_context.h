// The two panes and the services they work through: the state record of the pane subsystem
// that the program owns, and the operations on a pane that touch its windows or the disk.
//
// Operations name the pane by its number (0 left, 1 right). A walk's "other pane" is the
// pane whose number is not the walk's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "panes/entry_line.h"
#include "panes/follow_state.h"
#include "panes/pane_state.h"
#include "panes/progress_window.h"
#include "platform/file_system.h"
#include "platform/window_system.h"

namespace fenrik {

struct PanesContext {
  PanesContext(WindowSystem& windowSystem, FileSystem& fileSystem)
      : windows(windowSystem), files(fileSystem) {}

  WindowSystem& windows;
  FileSystem& files;
  Handle mainWindow = kNoHandle;  // owner of the progress window and of the walk's message
  std::array<PaneState, 2> panes;
  int activePane = 0;  // the pane commands work on: 0 left, 1 right
  // True while a BatchWalk runs. The walk lets events through (repaints, its own buttons);
  // the main window's event routing must ignore command buttons meanwhile, so that no
  // command changes the list under the walk or starts a second walk.
  bool walkRunning = false;
  // True while the wait for a started program runs (walkRunning is set too). A close request
  // meanwhile is ignored, not kept for later as during a walk.
  bool waitingForProgram = false;
  ProgressWindow progress;
  // While a walk's operation runs on an entry met within a walked directory, that entry as
  // the walk's search found it: with every attribute (a walk with WalkOptions::fullEntries or
  // an active filter), or with what WalkOptions::readOnlyEntries promises; null otherwise,
  // also for the marked entries themselves.
  const SearchResult* walkedEntry = nullptr;
  // Milliseconds of a monotonic clock, for a progress window that opens after a delay. Empty:
  // the standard steady clock. Tests set a clock of their own.
  std::function<std::int64_t()> monotonicMilliseconds;
  // The panes following the disk (pane_follow.h).
  FollowState follow;
  // The processors the program may use: a reload sorts a large listing on as many threads.
  unsigned processors = 1;
};

// The clock of context.monotonicMilliseconds.
std::int64_t MonotonicMilliseconds(const PanesContext& context);

// Texts are read whole: cutting a path would make an operation act on the wrong file.
constexpr std::size_t kWholeText = 65535;

// The path field holds the path as the user reads and types it (ShownPath); these give and take
// its DOS form (TypedPath), so a name's host characters survive the round trip.
std::string GetPathText(PanesContext& context, int pane);
void SetPathText(PanesContext& context, int pane, std::string_view text);

// ---- Reading (no window needed) ------------------------------------------------------------

// Replaces the pane's entries by the accepted entries of directory (DOS form), in the reverse
// of the directory's order. A directory that cannot be searched leaves the list empty; a
// failure on a later entry keeps what was read. Returns the code of the search's start: 0, 2
// for a directory without entries, 3 or 5 when it cannot be read; 3 for a host path ("/..."),
// which lies on no drive.
DosCode ReadEntries(FileSystem& files, PaneState& pane, std::string_view directory);

// The counters of the pane's entries, with no mark.
PaneCounts CountKinds(const PaneState& pane);

// The status line for path: with the free space of its drive when path starts with a drive
// letter and the file system can tell it.
std::string StatusText(FileSystem& files, const PaneCounts& counts, std::string_view path);

// ---- Pane operations -----------------------------------------------------------------------

// ReadEntries on the path field's directory, with the hourglass cursor meanwhile.
void ReadDirectory(PanesContext& context, int pane);

// Adds the entry of one full path at the front, without filter; nothing when not found.
void AddNamedEntry(PanesContext& context, int pane, std::string_view path);

enum class Reload {
  Plain,         // read the path field's directory again
  ToParent,      // go up one level first; at a root nothing is loaded
  IntoSelected,  // enter the directory under the list's cursor; on a file nothing is loaded
};

// Reloads as `how` says; the status line is recounted in every case. A path field holding a
// host path ("/home/...") is first turned into its DOS form.
void ReloadPane(PanesContext& context, int pane, Reload how = Reload::Plain);

// ReloadPane of both panes (Reload::Plain), with both directories read at once: at start and
// whenever both panes are read again the user waits for the slower of the two, not for both.
// When both show the same directory through the same filter it is read only once.
void ReloadBothPanes(PanesContext& context);

// The watches of both panes' directories (WatchBeforeReading), begun on a thread of their own
// while the caller does other work: on a large directory the kernel's setup of a watch takes
// tens of milliseconds (it marks every entry of the directory it has looked up), which the
// start spends showing its window instead. Finish (or the end of the object) waits for them
// and makes them the panes' watches, so that the next reading of the panes finds them watched
// as it would have watched them itself. Until then nothing else may use the watcher. The path
// fields are turned into DOS form first, as a reading would.
class WatchesAhead {
 public:
  explicit WatchesAhead(PanesContext& context);
  ~WatchesAhead() { Finish(); }
  WatchesAhead(const WatchesAhead&) = delete;
  WatchesAhead& operator=(const WatchesAhead&) = delete;
  void Finish();

 private:
  PanesContext& context_;
  std::array<std::string, 2> paths_;
  std::array<bool, 2> begun_{};
  std::array<int, 2> watches_{};
  std::thread thread_;
};

// The full path of the entry under the list's cursor, or "" when there is none.
std::string SelectedPath(PanesContext& context, int pane);
bool SelectedIsDir(PanesContext& context, int pane);

// Sets filterOn and the filter button's caption ("F+" or "F-").
void SetFilterOn(PanesContext& context, int pane, bool on);

// ---- Display ------------------------------------------------------------------------------

// One line per entry in list order (removed slots are dropped first), in the columns that
// MeasureColumns gives the entries; all marks are cleared; the horizontal extent follows the
// longest line.
void FillList(PanesContext& context, int pane);

// FillList in two steps: the lines of a pane's entries (dropping removed slots and measuring
// the columns; touches no window, so it may run on another thread than the windows'), and
// showing them in the pane's list.
struct ListLines {
  std::vector<std::string> lines;
  std::size_t longest = 0;  // characters of the longest line
};
ListLines BuildListLines(PaneState& state);
void ShowListLines(PanesContext& context, int pane, ListLines built);

// Recounts the four counters from the entries and the selected lines.
void CountEntries(PanesContext& context, int pane);

enum class Recount { No, Yes };

// Optionally recounts, adds the changes to the marked counters, and shows the status line.
// The free space is asked from the disk on a recount, for a drive not asked before, and while
// a walk counts down (dFiles or dDirs not 0) at most every 100 ms; otherwise the last answer
// stands. A new answer also goes to the other pane's status line when it shows the same drive.
void UpdateStatus(PanesContext& context, int pane, int dFiles, int dDirs, Recount recount);

// Asks the disk for the free space again and shows it in both status lines, counters as they
// are: after something the program cannot follow may have changed it (a started program).
void RefreshFreeSpace(PanesContext& context);

// After the user changed the marks of the pane's list (LbnSelChange): takes the changed lines
// into the marked counters and shows the status line. Costs what the change touched, not the
// length of the list, so a key costs the same in any directory.
void MarksChangedByUser(PanesContext& context, int pane);

}  // namespace fenrik
