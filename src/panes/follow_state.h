// The panes following the disk: what the directory watcher reported and is not yet shown,
// and the decisions about it, as plain records and functions (pane_follow.h applies them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/directory_watch.h"

namespace fenrik {

// The names of one pane's directory that changed since it was last brought up to date.
struct PendingChanges {
  std::unordered_set<std::string> names;
  bool full = false;  // changes were lost, or the directory itself went: read it all again
  // The directory itself went (deleted, moved, unmounted): its watch no longer follows what
  // the pane's path names.
  bool gone = false;

  bool Empty() const { return names.empty() && !full; }
  void Clear() {
    names.clear();
    full = false;
    gone = false;
  }
};

struct FollowState {
  DirectoryWatcher* watcher = nullptr;  // null: the panes show what was read, as read
  std::array<int, 2> watch{};           // 0: no changes are reported for the pane's directory
  std::array<std::string, 2> watchedPath;  // the directory watch[pane] follows ("": none)
  std::array<PendingChanges, 2> pending;
  bool applyScheduled = false;  // a single-shot timer will apply the pending changes
  // While a command runs it may hold on to the entries it works on; changes are kept for its
  // end. fillsAtStart: the panes' FillList counts when it began.
  bool commandRunning = false;
  std::array<unsigned, 2> fillsAtStart{};
  std::int64_t lastApplyMs = 0;  // what applying the last burst cost
  // The directory a pane showed is no longer found (deleted, moved away): lost until the pane
  // reads a directory again. While looksLeft[pane] is not 0 the pane waits for it to come back
  // (made anew, moved back) and looks for it every kLookIntervalMs; then it goes to the nearest
  // directory above that can be read. A lost pane with no looks left found none on its drive.
  std::array<bool, 2> lost{};
  std::array<int, 2> looksLeft{};
  bool lookScheduled = false;  // a single-shot timer will look for the lost directories
};

// A directory gone for a second is gone for good: a tool that replaces a directory (a build
// that removes and makes it again, a directory moved aside and another put in its place) has
// made the new one by then, and the pane shows and follows that instead of leaving it.
constexpr int kLookIntervalMs = 200;
constexpr int kLooksForLostDirectory = 5;

// Files the reported changes under every pane whose directory they belong to: both panes on
// one directory share its watch and both get the names. A lost queue makes every watched pane
// read again; so does its directory going away.
void CollectChanges(const DirectoryChanges& changes, const std::array<int, 2>& watch,
                    std::array<PendingChanges, 2>& pending);

enum class PaneUpdate {
  kNone,     // nothing waits
  kPatch,    // look up the changed names and put them into the list where they belong
  kFull,     // read the whole directory again (and keep what the user sees)
  kDiscard,  // a command of the program filled the list itself after what it did
};

// What to do with a pane's pending changes. Reading the whole directory is cheaper than
// looking up more names than half its entries. refilledByCommand: a command of the program
// ran since the changes came and filled the pane's list itself; then the changes of its own
// storm are not read a second time, only a few names are looked up (others may have changed
// them meanwhile).
PaneUpdate ChooseUpdate(const PendingChanges& pending, std::size_t entryCount,
                        bool refilledByCommand);

// Milliseconds from the first change of a burst until it is applied: short enough that the
// pane follows at once, and growing with what the last application cost, so that a storm of
// changes in a huge directory leaves most of the time to the user's keys.
int CoalesceDelayMs(std::int64_t lastApplyMs);

}  // namespace fenrik
