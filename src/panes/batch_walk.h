// The walk over the marked entries of a pane that most commands run: it calls the command's
// operation with each entry's full path, optionally descends into marked directories, unmarks
// what is done and keeps the status line's counters current.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "panes/panes_context.h"

namespace fenrik {

enum WalkResult : std::uint8_t {
  WalkContinue = 0,
  WalkStop = 1,          // the entry is still unmarked when the walk unmarks what is done
  WalkStopKeepMark = 2,  // the entry stays marked
  // The walk goes on with the next entry; this one is not walked into and, when marked, stays
  // marked (an entry the operation refused without stopping the walk).
  WalkPassKeepMark = 3,
  // The entry is done as a whole (a directory moved by one rename): the walk goes on with the
  // next entry and does not walk into this one; its mark goes as for WalkContinue.
  WalkDoneWhole = 4,
};

// Called with the full DOS path of one entry. Any value other than 0, 2, 3 and 4 acts as
// WalkStop.
using EntryOperation = std::function<std::uint8_t(const std::string& path)>;

// What a walk does with a directory it could not read (WalkOptions::unreadable).
enum class UnreadableStep : std::uint8_t { ReadAgain, Pass, StopWalk };

struct WalkOptions {
  bool applyToFiles = false;  // files (marked, and within walked directories) get the operation
  bool applyToDirs = false;   // directories get it; at the top level every marked entry does
  bool recurse = false;       // marked directories are walked, subtrees included
  bool unmarkDone = false;    // a top-level entry whose operation did not answer 2 is unmarked
  bool skipOtherPanePath = false;  // an entry whose path is the other pane's is left out
  bool resortAfter = false;        // the list is sorted and filled again afterwards
  // With a title, the progress window opens only once the walk has run this many
  // milliseconds (0: at once), so a quick walk shows nothing and a long one (a whole drive)
  // can be watched and stopped. The time its questions wait for the user does not count. Such a walk does not count a directory's entries before
  // walking it, which would search every directory twice: within a directory the window
  // shows how many entries were walked, without a total.
  int progressDelayMs = 0;
  // Walked directories are searched with every attribute, and the operation finds the entry
  // it is called for in context.walkedEntry, so that it need not look the entry up again.
  bool fullEntries = false;
  // Walked directories are searched for names, kinds and read-only bits (a delete needs no
  // more), and the operation finds the entry so in context.walkedEntry: its directory and
  // read-only bits, link and mount flags hold, its other attributes, date and size may be 0.
  bool readOnlyEntries = false;
  // A directory the walk goes into that cannot be searched, or whose reading fails half way
  // (also one that is no longer the directory its parent listed, a link in its place: 5),
  // is never passed over in silence: this is called with its full path and the code, and
  // answers whether to read it again (what was walked of it already is not walked again), to
  // pass the rest of it by and go on with the next entry, or to stop the walk. Without it the
  // walk goes on. Unless it is read again, the marked entry it lies in keeps its mark, as
  // does one within whose tree an operation answered 2 or 3.
  std::function<UnreadableStep(const std::string& path, DosCode code)> unreadable = nullptr;
  // Called with a marked directory's path once the walk through its tree has ended (not
  // after an abort or a stop within it): work the operations left for later is finished
  // there. An answer of 2 keeps its mark and stops the walk, 3 keeps its mark.
  std::function<std::uint8_t(const std::string& path)> treeDone = nullptr;
};

// Runs the walk over pane's marked lines. With a non-empty title the progress window shows and,
// while it is open, the program's events are handled at every entry (the window's buttons
// pause and abort).
// While an operation runs on a marked entry, the pane's current names it. No walk descends into
// a symbolic link or a mount point. context.walkRunning is set for the duration. When no
// operation was called, "Keine relevanten Einträge markiert!" is shown.
void BatchWalk(PanesContext& context, int pane, const EntryOperation& operation,
               const WalkOptions& options, std::string_view title);

// The same walk over named entries of directory (a DOS path) instead of a pane's marked lines:
// entries another program handed over. Each is looked up before the walk, for its kind; one
// that cannot be found still reaches the operation, which reports it. No mark and no pane's
// counters change, no pane's filter applies, and the progress window (with a title) opens at
// once; options.unmarkDone, skipOtherPanePath, resortAfter and progressDelayMs have no effect.
// Nothing is said when names is empty. False when the walk was stopped (Abbruch, or an
// operation's answer) before its end.
bool BatchWalkNamed(PanesContext& context, const std::string& directory,
                    const std::vector<std::string>& names, const EntryOperation& operation,
                    const WalkOptions& options, std::string_view title);

}  // namespace fenrik
