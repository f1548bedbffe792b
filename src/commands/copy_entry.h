// One run of a copy, move or duplicate: the record the walk's operation works in, and the
// operation itself (CopyOneEntry), which takes one entry of the walk to the target.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "commands/command_context.h"
#include "commands/copy_file_data.h"
#include "commands/copy_workers.h"
#include "commands/dir_removal.h"
#include "commands/walk_answers.h"

namespace fenrik {

struct CopyKind {
  bool move = false;
  bool askNewName = false;  // every entry's target name is asked for ("... als")
  bool duplicate = false;   // the target is the active pane's own directory
};

// A directory the run created; it gets its source's date once its contents are in it.
struct DatedDirectory {
  std::string path;
  std::uint32_t time = 0;
};

struct CopyRun {
  CommandContext& context;
  CopyKind kind;
  const CopyParamSet& params;
  CopySwitches switches;
  std::string targetDirectory;  // DOS form, read once: the panes do not change meanwhile
  // The length of the leading part of every source path that is the walked directory; 0 until
  // the first entry.
  std::size_t prefixLength = 0;
  // A marked directory whose target does not exist may move by one rename of itself: the
  // result is the tree the walk would make entry by entry (the set keeps date and archive
  // bit, the pane's filter lets every entry through, no name is asked).
  bool wholeDirectoryMoves = false;
  DirRemovalList removals{};                    // the source directories a move empties
  std::vector<DatedDirectory> createdDirectories{};  // with keepDate only
  std::unordered_set<std::string> madeDirectories{};  // every directory the run made
  // Where each entry went when names are asked for: the entries of a directory given a new
  // name go below that name.
  std::unordered_map<std::string, std::string> askedTargets{};
  // How many copies run at once on threads; 0: as many as the processors this process may use
  // are worth (CopyWorkers::ThreadsFor). The benchmarks choose.
  unsigned copyThreads = 0;
  // Where the copies of files inside walked directories go while the walk goes on; none: each
  // is made before the walk goes on.
  CopyWorkers* workers = nullptr;
  // Whether a copy was handed over to them yet: until then there is nothing to wait for or to
  // tell (a move within one file system only renames).
  bool handedOver = false;
  // The walked directory the copies handed over come from, as its search reads it, shared with
  // them (FileSystem::ShareDirectory), and its path.
  std::shared_ptr<const DirectoryHold> sharedSource{};
  std::string sharedSourcePath{};
  // The target directories the walk is in, the outermost first (the run's target directory
  // itself is held by the walk and not among them), each held as the directory the run made
  // or found there (FileSystem::HoldTargetDirectory): the entries and the copies handed over
  // go into it relative to it, never through a link put in its place.
  struct HeldTarget {
    std::string path;
    std::shared_ptr<const DirectoryHold> hold;
  };
  std::vector<HeldTarget> heldTargets{};
  // The run's target directory held for the copies on the threads.
  std::shared_ptr<const DirectoryHold> sharedTargetTop{};
  // Which directory each target directory is, as the run made it or first entered it.
  std::unordered_map<std::string, DirectoryIdentity> targetIdentities{};
  // Target directories that were changed and passed by: nothing more goes below them.
  std::vector<std::string> passedTargets{};
  // The answers the user gave for the rest of this walk.
  WalkAnswers answers{};
  // A copy handed over to the threads failed and was passed by (Überspringen) since the
  // last marked directory's tree was done: that directory keeps its mark.
  bool passedInTree = false;
};

// The walk's operation for the entry at source: WalkContinue, WalkStopKeepMark when the user
// gave up on an error (it was reported with Retry, the two skips and Cancel), or
// WalkPassKeepMark for an entry skipped after an error or a marked directory refused because
// its target lies inside it.
std::uint8_t CopyOneEntry(CopyRun& run, const std::string& source);

// Gives every directory the run created its source's date, deepest first.
void DateCreatedDirectories(CopyRun& run);

// The walk of the run over the active pane's marked entries (the progress window shows when
// title is not empty), its copies on a few threads where the file system allows that, and
// afterwards the dates of the directories it made.
void RunCopyWalk(CopyRun& run, std::string_view title);

// Entries named in one directory (a DOS path), as another program hands them over.
struct NamedSources {
  std::string directory;
  std::vector<std::string> names;
};

// The same run over the named entries of each group in turn instead of the active pane's marks
// (one progress window, one set of answers for all); no mark changes.
void RunCopyWalkOver(CopyRun& run, std::string_view title,
                     const std::vector<NamedSources>& groups);

}  // namespace fenrik
