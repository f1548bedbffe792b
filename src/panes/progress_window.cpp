/*
 * Runs the window that shows a walk's progress, from opening to closing. ShowProgress only stores
 * the walk's position in context.progress and sets pending; FlushProgress later turns that state
 * into texts and bars, called from the hook OpenProgress installs or directly by the functions
 * here that pump or close. Clicks come back through ProgressProcedure, which changes goOn and
 * paused, and the walk learns of them from the bool that ShowProgress, PumpProgress and
 * ShowFileBytes return. CloseProgress undoes what OpenProgress set up, the hook included.
 */
#include "panes/progress_window.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "templates/dialog_templates.h"
#include "panes/panes_context.h"
#include "panes/shown_names.h"
#include "util/format.h"

namespace fenrik {

// "Abbruch" ends the walk; the pause button reads "Weiter" while the walk is paused.
class ProgressProcedure final : public DialogProcedure {
 public:
  explicit ProgressProcedure(ProgressWindow& progress) : progress_(progress) {}

  void onInit(DialogItems&) override {}

  void onCommand(DialogItems& items, int id) override {
    if (id == kProgressAbort) {
      progress_.goOn = false;
      // A paused walk sits in the loop of PumpProgress, which ends only when paused is false or
      // the window is gone; without this, ending a paused walk would leave it waiting.
      progress_.paused = false;
    } else if (id == kProgressPause) {
      // The caption names what the next click will do, so it is chosen from the state before the
      // flip: a click that resumes puts "Pause" back.
      items.setItemText(kProgressPause, progress_.paused ? "Pause" : "Weiter");
      progress_.paused = !progress_.paused;
    } else {
      return;
    }
    if (progress_.clicked) progress_.clicked();
  }

 private:
  ProgressWindow& progress_;
};

namespace {

// "Datei 3 von 12", or "Datei 3" while the total is not known.
std::string CountText(std::string_view what, int done, int total) {
  // Only kUnknownTotal drops the "von" part; any other negative number is shown as 0.
  std::string text = std::string(what) + FormatDecimal(done < 0 ? 0 : done);
  if (total != kUnknownTotal) text += " von " + FormatDecimal(total < 0 ? 0 : total);
  return text;
}

}  // namespace

// Defined here, where ProgressProcedure is a complete type: the unique_ptr member needs that to
// delete it.
ProgressWindow::ProgressWindow() = default;
ProgressWindow::~ProgressWindow() = default;

CenterPoint CenteredPosition(const PixelRect& owner, const PixelRect& window) {
  // An owner at x 100, 300 wide, and a window 401 wide give 100 + (-101 / 2) = 100 - 50 = 50; a
  // window larger than its owner sticks out on both sides.
  return {owner.x + (owner.width - window.width) / 2, owner.y + (owner.height - window.height) / 2};
}

void CenterWindow(WindowSystem& windows, Handle owner, DialogItems& dialog) {
  const CenterPoint point =
      CenteredPosition(windows.screenRect(owner), windows.screenRect(dialog.dialogHandle()));
  dialog.moveDialog(point.x, point.y);
}

std::int64_t MonotonicMilliseconds(const PanesContext& context) {
  if (context.monotonicMilliseconds) return context.monotonicMilliseconds();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void OpenProgress(PanesContext& context, std::string_view title) {
  ProgressWindow& progress = context.progress;
  progress.paused = false;
  // The record outlives a walk; a goOn left false by an earlier "Abbruch" would end the new walk
  // at its first look.
  progress.goOn = true;
  progress.lookedAt = MonotonicMilliseconds(context);
  progress.dirBarWidth = progress.fileBarWidth = 0;
  // Made before the window, which takes it by reference, and owned by the record so that it lives
  // as long as the window does.
  progress.procedure = std::make_unique<ProgressProcedure>(progress);
  progress.window = context.windows.openModeless(FindDialogTemplate("BusyInfo"), context.mainWindow,
                                                 *progress.procedure);
  DialogItems* items = context.windows.modelessItems(progress.window);
  if (items == nullptr) {
    // With kNoHandle, ShowProgress and ShownEntry do nothing, so the walk goes on without a
    // window.
    progress.window = kNoHandle;
    progress.procedure.reset();
    return;
  }
  progress.pending = false;
  // The hook holds a reference to context, so CloseProgress has to run before context goes away.
  context.windows.setBeforeEvents([&context] { FlushProgress(context); });
  items->setItemText(kProgressTitle, title);
  const PixelRect bar = items->itemRect(kProgressDirBar);
  // The clamp keeps the product within 32 bits: 32767 x 65536 = 2147418112.
  progress.barFullWidth = static_cast<std::int32_t>(std::clamp(bar.width, 0, 32767)) * 65536;
  progress.barHeight = bar.height;
  CenterWindow(context.windows, context.mainWindow, *items);
}

namespace {

// width carries the bar's state between calls, 0 meaning hidden, so the item is shown again only
// when it leaves 0. For a bar 200 pixels wide, 1 of 3 gives 13107200 / 3 = 4369066, which is 66
// whole pixels. An unknown total (-1) counts as no progress and hides the bar.
void SetBarOf(ProgressWindow& progress, DialogItems& items, int done, int total,
              std::int32_t& width, int barId) {
  // 64-bit on the way: a directory that gained entries since it was counted may report
  // more done than its total.
  std::int64_t value = total <= 0 ? 0 : std::int64_t{progress.barFullWidth / total} * done;
  if (value <= 0) {
    items.showItem(barId, false);
    value = 0;
  } else {
    value = std::min<std::int64_t>(value, progress.barFullWidth);
    if (width == 0) {
      items.showItem(barId, true);
    }
    items.resizeItem(barId, static_cast<int>(value / 65536), progress.barHeight);
  }
  width = static_cast<std::int32_t>(value);
}

}  // namespace

void SetBar(PanesContext& context, int done, int total, std::int32_t& width, int barId) {
  ProgressWindow& progress = context.progress;
  DialogItems* items = context.windows.modelessItems(progress.window);
  if (items == nullptr) {
    return;
  }
  SetBarOf(progress, *items, done, total, width, barId);
}

void FlushProgress(PanesContext& context) {
  ProgressWindow& progress = context.progress;
  // The hook and PumpProgress may both call this in one pass; the flag lets only the first call
  // write to the window.
  if (!progress.pending) return;
  progress.pending = false;
  DialogItems* items = context.windows.modelessItems(progress.window);
  if (items == nullptr) return;
  items->setItemText(kProgressPath, ShownName(progress.relativePath));
  items->setItemText(kProgressDirCount,
                     CountText("Verzeichnis ", progress.dirsDone, progress.dirsTotal));
  SetBarOf(progress, *items, progress.dirsDone, progress.dirsTotal, progress.dirBarWidth,
           kProgressDirBar);
  items->setItemText(kProgressName, "Datei: " + ShownName(progress.name));
  items->setItemText(kProgressFileCount,
                     CountText("Datei ", progress.filesDone, progress.filesTotal));
  SetBarOf(progress, *items, progress.filesDone, progress.filesTotal, progress.fileBarWidth,
           kProgressFileBar);
}

ShownEntry::ShownEntry(PanesContext& context, std::string_view relativePath,
                       std::string_view name)
    : context_(context) {
  ProgressWindow& progress = context.progress;
  if (progress.window == kNoHandle) return;
  shown_ = true;
  // The walk's own entry is kept here for the destructor. Nested objects restore in reverse order,
  // each bringing back what it replaced.
  relativePath_ = std::exchange(progress.relativePath, std::string(relativePath));
  name_ = std::exchange(progress.name, std::string(name));
  progress.pending = true;
}

ShownEntry::~ShownEntry() {
  if (!shown_) return;
  ProgressWindow& progress = context_.progress;
  progress.relativePath = std::move(relativePath_);
  progress.name = std::move(name_);
  progress.pending = true;
}

bool ShowProgress(PanesContext& context, std::string_view relativePath, std::string_view name,
                  int dirsDone, int dirsTotal, int filesDone, int filesTotal) {
  ProgressWindow& progress = context.progress;
  if (progress.window == kNoHandle) return true;
  // The walk's critical path: only the state is kept per entry; the texts are made when the
  // window system is about to handle its events (FlushProgress through its hook), at most
  // once per pass.
  progress.relativePath.assign(relativePath);
  progress.name.assign(name);
  progress.dirsDone = dirsDone;
  progress.dirsTotal = dirsTotal;
  progress.filesDone = filesDone;
  progress.filesTotal = filesTotal;
  progress.pending = true;
  if (!context.windows.pumpDue()) {
    // Nothing is handled now: no click can have paused or ended the walk since the last pass.
    progress.lookedAt = MonotonicMilliseconds(context);
    return progress.goOn;
  }
  return PumpProgress(context);
}

bool PumpProgress(PanesContext& context) {
  ProgressWindow& progress = context.progress;
  if (context.windows.modelessItems(progress.window) == nullptr) return true;
  FlushProgress(context);  // a window system that pumps without calling its hook
  context.windows.pumpWhenDue();
  // The window is looked up again in each round, since it may disappear while events are handled
  // and no click could then end the pause.
  while (progress.paused && context.windows.modelessItems(progress.window) != nullptr) {
    context.windows.waitAndPump();
  }
  progress.lookedAt = MonotonicMilliseconds(context);  // a pause is no time of the copy's
  return progress.goOn;
}

bool ShowFileBytes(PanesContext& context, std::uint64_t done, std::uint64_t total) {
  ProgressWindow& progress = context.progress;
  DialogItems* items = context.windows.modelessItems(progress.window);
  if (items == nullptr) return true;
  // With lookedAt at 1000, a call at 1039 only answers and one at 1040 updates the window;
  // PumpProgress then sets lookedAt anew.
  if (MonotonicMilliseconds(context) - progress.lookedAt < kFileBytesIntervalMs) {
    return progress.goOn;
  }
  FlushProgress(context);  // the entry's texts first: the bytes replace its file count
  items->setItemText(kProgressFileCount, BytesText(done, total));
  // Limiting done to total keeps the share at 1000 or less; an empty file counts as complete,
  // which also avoids dividing by zero.
  const std::uint64_t permille = total == 0 ? 1000 : std::min(done, total) * 1000 / total;
  SetBar(context, static_cast<int>(permille), 1000, progress.fileBarWidth, kProgressFileBar);
  return PumpProgress(context);
}

std::string BytesText(std::uint64_t done, std::uint64_t total) {
  constexpr std::uint64_t kKilo = 1024;
  // The total alone picks the unit, so both numbers compare directly: 512 KB of 2 GB reads "0,0 GB
  // von 2,0 GB".
  const std::uint64_t unit = total >= kKilo * kKilo * kKilo ? kKilo * kKilo * kKilo
                             : total >= kKilo * kKilo       ? kKilo * kKilo
                                                            : kKilo;
  const char* name = unit == kKilo ? " KB" : unit == kKilo * kKilo ? " MB" : " GB";
  const auto shown = [&](std::uint64_t bytes) {
    // Whole units and remainder are scaled apart, so that large sizes do not overflow, and half a
    // unit rounds to the nearest tenth: 1000 bytes in KB give (10000 + 512) / 1024 = 10 tenths,
    // "1,0 KB".
    const std::uint64_t tenths = (bytes / unit) * 10 + (bytes % unit * 10 + unit / 2) / unit;
    return FormatDecimal(tenths / 10) + "," +
           std::to_string(tenths % 10) + name;
  };
  return shown(done) + " von " + shown(total);
}

void CloseProgress(PanesContext& context) {
  ProgressWindow& progress = context.progress;
  FlushProgress(context);
  // Removed before the window closes, so that later event passes no longer call into this context.
  context.windows.setBeforeEvents({});
  if (progress.window != kNoHandle) {
    context.windows.closeModeless(progress.window);
  }
  progress.window = kNoHandle;
  // Only after closeModeless, since the open window still refers to the procedure.
  progress.procedure.reset();
  progress.paused = false;
}

}  // namespace fenrik
