// The readers behind the counts of "Info Disk", "Bytes zählen" and "Kopieren Testen": a few
// threads read the directories of a tree at once and count their entries with CountEntry
// (the totals do not depend on the order in which directories are read). No reader descends
// into a symbolic link or a mount point, and each opens a directory relative to its parent as
// the parent's search read it, checking that it is still the directory that search found, so
// nothing put in its place leads the count out of its tree.
//
// The program's thread only waits, brings the caller's progress up to date and asks the
// caller what to do with a directory that cannot be read; meanwhile the readers take no new
// directory. The file system is used by nothing else while a tree is counted: the callers
// run inside a walk (context.walkRunning), so the main window takes no commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "commands/disk_report.h"
#include "panes/batch_walk.h"
#include "panes/pane_filter.h"
#include "panes/panes_context.h"
#include "platform/file_system.h"

namespace fenrik {

enum class CountEnd { Complete, Aborted };

// A directory whose entries, and everything below them, are to be counted (the directory
// itself is not): its DOS path ending in '\', its parent as the parent's search or hold on
// the program's thread shares it (ShareDirectory; none: opened by path), and the identity the
// listing saw (not known: not checked). Its counts go to the caller's part of that number.
struct CountedTree {
  std::string path;
  std::shared_ptr<const DirectoryHold> parent;
  std::string parentPath;
  EntryId id{};
  std::size_t part = 0;
};

// Where a count is, for its progress window.
struct CountProgress {
  std::string directory;  // the last directory read whole, its DOS path ending in '\'
  std::string name;       // the last entry counted in it
  std::uint64_t directoriesRead = 0;
  std::uint64_t directoriesFound = 0;  // the trees' own directories included
  std::uint64_t files = 0;             // counted so far
};

struct CountRules {
  // The pane filter entries below the tree must pass (a directory that does not is neither
  // counted nor read); off: every entry but volume labels, "." and "..".
  FilterSpec filter;
  bool filterOn = false;
  // A directory at this DOS path (no '\' at its end) is neither counted nor read; empty: none.
  std::string leftOut;
  // Called on the program's thread for a directory that cannot be read, or whose reading
  // fails half way (also one that is no longer the directory its parent listed: 5, or gone):
  // read it again (what was read of it counts only once), pass it by, or stop the count.
  // Without it such a directory is counted in its part's unreadableDirectories (a directory
  // gone since its parent was read held nothing to count and is not) and the count goes on.
  std::function<UnreadableStep(const std::string& path, DosCode code)> unreadable;
  // Called on the program's thread every kCountProgressEveryMs while Wait waits; false:
  // Abbruch. While it runs (a paused window) the readers take no new directory.
  std::function<bool(const CountProgress& progress)> progress;
};

// Shows progress in the walk's progress window, the directory named as relative: read and
// found directories, the files counted without a total. False: Abbruch.
bool ShowCountProgress(PanesContext& context, std::string_view relative,
                       const CountProgress& progress);

// How often a count's progress is brought up to date (each update handles the program's
// events).
inline constexpr std::int64_t kCountProgressEveryMs = 40;

class CountReaders {
 public:
  // Up to four readers for the CPUs the process may use (processors), started with the
  // first tree queued; geometry gives the cluster size.
  CountReaders(FileSystem& files, unsigned processors, const DiskCounters& geometry,
               CountRules rules);
  ~CountReaders();
  CountReaders(const CountReaders&) = delete;
  CountReaders& operator=(const CountReaders&) = delete;

  // Queues everything below tree for the readers and returns at once: the program's thread
  // can look at the next marked entry meanwhile, and no reader waits for it between trees.
  void Queue(const CountedTree& tree);

  // While paused (the progress window's Pause, until Weiter) the readers take no new
  // directory.
  void Pause(bool paused);

  // Abbruch from the program's thread, at once (it does not wait): the readers leave what
  // they read (what they read so far counts), nothing queued is read, and Wait answers
  // Aborted.
  void Stop();

  // Waits on the program's thread until every tree queued is read, asking about the
  // directories that cannot be read and bringing the progress up to date. Aborted after
  // Abbruch (there or by Stop) or a stop the unreadable rule asked for: the parts then hold
  // what was counted until then, except that after such a stop in a tree the trees of the
  // parts before it are still read to their end (as a walk in one thread had read them).
  CountEnd Wait();

  // What the readers counted for part (zeros for a part no tree was queued for).
  DiskCounters Part(std::size_t part) const;

  // The part in whose tree the unreadable rule asked to stop; none: kNoPart.
  static constexpr std::size_t kNoPart = static_cast<std::size_t>(-1);
  std::size_t StoppedIn() const;

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace fenrik
