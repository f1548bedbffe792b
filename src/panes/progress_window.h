// The modeless window a walk with a title shows: what it is doing, two bars for directories
// and files, and "Pause"/"Weiter" and "Abbruch". Bar widths are 16.16 fixed point.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/window_system.h"

namespace fenrik {

struct PanesContext;

// Control ids of the "BusyInfo" dialog.
constexpr int kProgressTitle = 100;
constexpr int kProgressPath = 101;
constexpr int kProgressDirCount = 102;
constexpr int kProgressName = 103;
constexpr int kProgressFileCount = 104;
constexpr int kProgressPause = 105;
constexpr int kProgressAbort = 106;
constexpr int kProgressDirBar = 107;
constexpr int kProgressFileBar = 108;

class ProgressProcedure;

struct ProgressWindow {
  Handle window = kNoHandle;
  bool paused = false;
  bool goOn = true;
  std::int32_t barFullWidth = 0;  // pixels x 65536
  int barHeight = 0;
  std::int32_t dirBarWidth = 0;  // 0: hidden
  std::int32_t fileBarWidth = 0;
  std::int64_t lookedAt = 0;  // clock value when the program's events were last handled
  // Where the walk is, kept back from the window until the window system handles its events
  // (nobody sees the window in between): the texts are formatted only then.
  bool pending = false;
  std::string relativePath;
  std::string name;
  int dirsDone = 0;
  int dirsTotal = 0;
  int filesDone = 0;
  int filesTotal = 0;
  std::unique_ptr<ProgressProcedure> procedure;
  // Told at once when a click pauses the walk, lets it go on or ends it (Abbruch), for work
  // the walk has handed to other threads, which must wait or end as well.
  std::function<void()> clicked;

  ProgressWindow();
  ~ProgressWindow();
  // The open window's procedure refers to this record, so it stays where it is.
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;
};

// Opens the window over the main window with the title; nothing when it cannot be made
// (the walk then runs without it).
void OpenProgress(PanesContext& context, std::string_view title);

// A total that is not known: the window shows only how many were done, and no bar.
constexpr int kUnknownTotal = -1;

// Shows where the walk is and lets the program's events be handled (blocking while paused).
// False once "Abbruch" was clicked. Without an open window: true, nothing else.
bool ShowProgress(PanesContext& context, std::string_view relativePath, std::string_view name,
                  int dirsDone, int dirsTotal, int filesDone, int filesTotal);

// The least time between two looks at the window from within one file's copy.
constexpr int kFileBytesIntervalMs = 40;

// Called between the pieces of one file's copy. At most every kFileBytesIntervalMs (counted
// from the last time the window was looked at) the file bar shows how far the file has come
// and the file count gives way to BytesText, until the next entry; then the program's events
// are handled, blocking while paused. In between it only answers. False once "Abbruch" was
// clicked. Without an open window: true, nothing else.
bool ShowFileBytes(PanesContext& context, std::uint64_t done, std::uint64_t total);

// Lets the program's events be handled (blocking while paused) while the walk waits for work
// of its own, copies on other threads. False once "Abbruch" was clicked. Without an open
// window: true, nothing else.
bool PumpProgress(PanesContext& context);

// "1,2 GB von 3,0 GB": how far the copy of one file has come, both in the unit the total
// calls for (KB, MB or GB of 1024, one decimal).
std::string BytesText(std::uint64_t done, std::uint64_t total);

// New bar width (barFullWidth div total) x done, at most the full width; 0 hides the bar.
void SetBar(PanesContext& context, int done, int total, std::int32_t& width, int barId);

// Hands the window the state ShowProgress kept back, if any.
void FlushProgress(PanesContext& context);

// While it lives, the open window shows relativePath and name in place of the walk's entry
// (the counts stay), from the next time events are handled; then the walk's entry again. A
// walk that tells a failure of an entry it has gone on from (a copy made on another thread)
// shows it so: the window behind the report, and behind a question its retry asks, shows
// the entry the user is answering about.
class ShownEntry {
 public:
  ShownEntry(PanesContext& context, std::string_view relativePath, std::string_view name);
  ~ShownEntry();
  ShownEntry(const ShownEntry&) = delete;
  ShownEntry& operator=(const ShownEntry&) = delete;

 private:
  PanesContext& context_;
  bool shown_ = false;
  std::string relativePath_;  // the walk's, to be shown again
  std::string name_;
};

void CloseProgress(PanesContext& context);

// The top-left corner that centres a window over its owner, each half truncated toward zero.
struct CenterPoint {
  int x = 0;
  int y = 0;
};
CenterPoint CenteredPosition(const PixelRect& owner, const PixelRect& window);

// Moves the open dialog so that it is centred over owner; size and stacking order stay.
void CenterWindow(WindowSystem& windows, Handle owner, DialogItems& dialog);

}  // namespace fenrik
