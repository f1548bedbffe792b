#include "panes/batch_walk.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "util/path.h"

namespace fenrik {
namespace {

struct Walk {
  PanesContext& context;
  int pane;
  const EntryOperation& operation;
  const WalkOptions& options;
  bool counted;       // each directory's entries are counted first, for the bars
  std::string_view title;
  std::int64_t progressDue;  // clock value at which a delayed window opens; -1: none pending
  EntryFilter filter;
  std::string basePath;
  std::string otherPath;
  bool goOn = true;
  bool didSomething = false;
  std::string relativePath;
  // Something within the tree of the marked entry being walked failed or was refused: the
  // entry keeps its mark.
  bool treeFailed = false;
  // The path of the marked entry being walked: its room serves one entry after the other.
  std::string markedPath;
};

bool Descends(const SearchResult& result) {
  return (result.attr & kAttrDirectory) != 0 && !result.isLink && !result.isMountPoint;
}

struct KindCounts {
  int dirs = 0;
  int files = 0;
};

// The clock without the time the walk waited for the user's answers: a question that stood
// open for seconds brings the walk's progress window no nearer.
std::int64_t WorkMilliseconds(const PanesContext& context) {
  return MonotonicMilliseconds(context) - context.windows.userWaitMilliseconds();
}

// Opens a delayed progress window once its time has come.
void OpenProgressWhenDue(Walk& walk) {
  if (walk.progressDue < 0 || WorkMilliseconds(walk.context) < walk.progressDue) return;
  walk.progressDue = -1;
  OpenProgress(walk.context, walk.title);
}

// What the walk's search of a directory gives of each entry.
enum class Found { Names, ReadOnly, Full };

// Searches pattern for the walk: with every attribute where the filter or the operation needs
// them, with read-only bits where the operation asks for those, otherwise names and kinds
// only.
DosCode SearchWalked(Walk& walk, const std::string& pattern, Found found, SearchResult& result,
                     std::unique_ptr<DirectorySearch>& search) {
  FileSystem& files = walk.context.files;
  if (found == Found::Full || walk.filter.Active()) {
    return files.FindFirst(pattern, kAttrAll, result, search);
  }
  return found == Found::ReadOnly ? files.FindFirstNamesAndReadOnly(pattern, result, search)
                                  : files.FindFirstNames(pattern, result, search);
}

KindCounts CountAccepted(Walk& walk, const std::string& pattern) {
  KindCounts counts;
  SearchResult result;
  std::unique_ptr<DirectorySearch> search;
  if (SearchWalked(walk, pattern, Found::Names, result, search) != dos::kOk) {
    return counts;
  }
  do {
    if (walk.filter.Accepts(result.name, result.attr, result.time)) {
      ++((result.attr & kAttrDirectory) != 0 ? counts.dirs : counts.files);
    }
  } while (search->FindNext(result) == dos::kOk);
  return counts;
}

void WalkSubdirectory(Walk& walk, const std::string& name, const std::string& directory);

// The operation on an entry met within a walked directory, offered the search's result when
// it holds what the operation asked for. Returns the operation's answer.
std::uint8_t OperateOnFound(Walk& walk, const SearchResult& result, const std::string& path,
                            bool offered) {
  const SearchResult* const outer = walk.context.walkedEntry;
  walk.context.walkedEntry = offered ? &result : nullptr;
  const std::uint8_t answer = walk.operation(path);
  walk.goOn = (answer == WalkContinue || answer == WalkPassKeepMark || answer == WalkDoneWhole) &&
              walk.goOn;
  if (answer == WalkStopKeepMark || answer == WalkPassKeepMark) walk.treeFailed = true;
  walk.context.walkedEntry = outer;
  walk.didSomething = true;
  return answer;
}

// One accepted entry met within a walked directory; offered: the search gave what the
// operation asked for.
void WalkFound(Walk& walk, const SearchResult& result, const std::string& path, bool offered) {
  if ((result.attr & kAttrDirectory) == 0) {
    if (walk.options.applyToFiles) {
      OperateOnFound(walk, result, path, offered);
    }
    return;
  }
  if (walk.options.skipOtherPanePath && path == walk.otherPath) {
    return;
  }
  // A directory's own operation always comes before its contents.
  std::uint8_t answer = WalkContinue;
  if (walk.options.applyToDirs) {
    answer = OperateOnFound(walk, result, path, offered);
  }
  if (walk.goOn && answer != WalkPassKeepMark && answer != WalkDoneWhole && Descends(result)) {
    WalkSubdirectory(walk, result.name, path);
  }
}

// Reports a directory the walk could not read, whole or in part; true: read it again.
bool RetryUnreadable(Walk& walk, const std::string& directory, DosCode code) {
  const UnreadableStep step =
      walk.options.unreadable ? walk.options.unreadable(directory, code) : UnreadableStep::Pass;
  if (step == UnreadableStep::ReadAgain) return true;
  walk.treeFailed = true;
  walk.goOn = walk.goOn && step == UnreadableStep::Pass;
  return false;
}

void WalkSubdirectory(Walk& walk, const std::string& name, const std::string& directory) {
  const std::size_t remembered = walk.relativePath.size();
  walk.relativePath = PathJoin(walk.relativePath, name);
  const std::string pattern = PathJoin(directory, "*.*");
  // The counts serve only the progress bars; without the window they are not needed.
  const KindCounts here = walk.counted ? CountAccepted(walk, pattern)
                                       : KindCounts{kUnknownTotal, kUnknownTotal};
  KindCounts done;
  // The walk needs of an entry only its name and kind (and, through a filter that is on, its
  // attributes and date): unless asked for more, the operation gets a path and looks up what
  // it needs itself.
  const Found detail = walk.options.fullEntries || walk.filter.Active() ? Found::Full
                       : walk.options.readOnlyEntries                  ? Found::ReadOnly
                                                                       : Found::Names;
  const bool offered = detail != Found::Names;
  // The names walked, so that a search made again after a failure half way goes on where
  // the failed one stopped.
  std::vector<std::string> walked;
  std::unordered_set<std::string> skipped;
  for (;;) {
    SearchResult result;
    std::unique_ptr<DirectorySearch> search;
    DosCode code = SearchWalked(walk, pattern, detail, result, search);
    if (code == dos::kOk) {
      do {
        if (!walk.filter.Accepts(result.name, result.attr, result.time)) continue;
        if (!skipped.empty() && skipped.count(result.name) != 0) continue;
        walked.push_back(result.name);
        ++((result.attr & kAttrDirectory) != 0 ? done.dirs : done.files);
        OpenProgressWhenDue(walk);
        walk.goOn = ShowProgress(walk.context, walk.relativePath, result.name, done.dirs,
                                 here.dirs, done.files, here.files);
        // The entry whose progress reported the abort is still done; the walk ends after it.
        WalkFound(walk, result, PathJoin(directory, result.name), offered);
      } while (walk.goOn && (code = search->FindNext(result)) == dos::kOk);
    }
    // 2 too: a directory always holds "." and "..", so a search that finds nothing failed.
    if (!walk.goOn || code == dos::kOk || code == dos::kNoMoreFiles ||
        !RetryUnreadable(walk, directory, code)) {
      break;
    }
    skipped.insert(walked.begin(), walked.end());
  }
  walk.relativePath.resize(remembered);
}

void WalkMarkedEntry(Walk& walk, std::size_t line, KindCounts& done, const KindCounts& total) {
  PaneState& state = walk.context.panes[walk.pane];
  // Copies: the operation may rename or remove the entry.
  const DirEntry entry = state.entries[line];
  ++(entry.IsDir() ? done.dirs : done.files);
  OpenProgressWhenDue(walk);
  walk.goOn =
      ShowProgress(walk.context, "", entry.name, done.dirs, total.dirs, done.files, total.files);
  std::string& path = walk.markedPath;
  path.assign(walk.basePath);
  path += entry.name;
  if (walk.options.skipOtherPanePath && path == walk.otherPath) {
    return;
  }
  bool passed = false;
  bool whole = false;
  bool unmark = false;
  // What the operation and the walk into it meet at path must be the entry the list shows,
  // not one put in its place since it was read.
  walk.context.files.ExpectListedEntry(path, entry.Id(), entry.isLink);
  if (walk.goOn && (walk.options.applyToDirs || (!entry.IsDir() && walk.options.applyToFiles))) {
    state.current = line;
    // A walk within an operation of another offers its marked entries without a search's.
    const SearchResult* const outer = std::exchange(walk.context.walkedEntry, nullptr);
    const std::uint8_t result = walk.operation(path);
    walk.context.walkedEntry = outer;
    state.current = kNoEntry;
    walk.goOn = result == WalkContinue || result == WalkPassKeepMark || result == WalkDoneWhole;
    walk.didSomething = true;
    passed = result == WalkPassKeepMark;
    whole = result == WalkDoneWhole;
    unmark = walk.options.unmarkDone && result != WalkStopKeepMark && !passed;
  }
  const bool descend = walk.options.recurse && walk.goOn && !passed && !whole && entry.IsDir() &&
                       !entry.isLink && !entry.isMountPoint;
  if (descend) {
    walk.treeFailed = false;
    WalkSubdirectory(walk, entry.name, path);
    if (walk.goOn && walk.options.treeDone) {
      const std::uint8_t result = walk.options.treeDone(path);
      walk.goOn = result != WalkStopKeepMark;
      walk.treeFailed = walk.treeFailed || result == WalkStopKeepMark || result == WalkPassKeepMark;
    }
    // A directory of which a part failed, or whose walk ended within it, is not done.
    unmark = unmark && !walk.treeFailed && walk.goOn;
  }
  walk.context.files.ExpectListedEntry({}, {}, false);
  if (unmark) {
    walk.context.windows.setLineSelected(state.list, static_cast<int>(line), false);
    UpdateStatus(walk.context, walk.pane, entry.IsDir() ? 0 : -1, entry.IsDir() ? -1 : 0,
                 Recount::No);
  }
}

// One of the entries a named walk was given: looked up first, as no listing saw it. One that
// cannot be found still goes to the operation, which reports it as it reports a marked entry
// that vanished.
void WalkNamedEntry(Walk& walk, const std::string& name, const SearchResult* found,
                    KindCounts& done, const KindCounts& total) {
  const bool directory = found != nullptr && (found->attr & kAttrDirectory) != 0;
  ++(directory ? done.dirs : done.files);
  OpenProgressWhenDue(walk);
  walk.goOn = ShowProgress(walk.context, "", name, done.dirs, total.dirs, done.files, total.files);
  const std::string path = walk.basePath + name;
  std::uint8_t result = WalkContinue;
  if (walk.goOn && (walk.options.applyToDirs || (!directory && walk.options.applyToFiles))) {
    const SearchResult* const outer = std::exchange(walk.context.walkedEntry, nullptr);
    result = walk.operation(path);
    walk.context.walkedEntry = outer;
    walk.goOn = result == WalkContinue || result == WalkPassKeepMark || result == WalkDoneWhole;
    walk.didSomething = true;
  }
  if (walk.options.recurse && walk.goOn && result == WalkContinue && found != nullptr &&
      Descends(*found)) {
    WalkSubdirectory(walk, name, path);
    if (walk.goOn && walk.options.treeDone) {
      walk.goOn = walk.options.treeDone(path) != WalkStopKeepMark;
    }
  }
}

// Sorts and refills the list; the entries still marked (those whose operation answered 2 and
// those the walk did not reach) are marked again on their new lines.
void ResortKeepingMarks(PanesContext& context, int pane) {
  PaneState& state = context.panes[pane];
  std::vector<char> marked(state.entries.size(), 0);
  for (const int line : context.windows.selectedLines(state.list)) {
    if (line >= 0 && static_cast<std::size_t>(line) < marked.size()) {
      marked[line] = 1;
    }
  }
  std::size_t kept = 0;
  for (std::size_t slot = 0; slot < state.entries.size(); ++slot) {
    if (!state.entries[slot].removed) {
      if (kept != slot) {  // a self-move would empty the entry
        marked[kept] = marked[slot];
        state.entries[kept] = std::move(state.entries[slot]);
      }
      ++kept;
    }
  }
  state.entries.resize(kept);
  state.removedEntries = 0;
  const std::vector<std::uint32_t> from = SortEntryList(state.entries, state.sortKeys);
  FillList(context, pane);
  for (std::size_t line = 0; line < state.entries.size(); ++line) {
    if (marked[from.empty() ? line : from[line]] != 0) {
      context.windows.setLineSelected(state.list, static_cast<int>(line), true);
    }
  }
}

}  // namespace

void BatchWalk(PanesContext& context, int pane, const EntryOperation& operation,
               const WalkOptions& options, std::string_view title) {
  const bool wasRunning = context.walkRunning;
  context.walkRunning = true;
  // A walk started from within a walk shares the open progress window instead of replacing
  // the one the outer walk still uses.
  const bool ownsProgress = !title.empty() && context.progress.window == kNoHandle;
  const bool delayed = ownsProgress && options.progressDelayMs > 0;
  context.windows.setCursor(CursorShape::Wait);
  PaneState& state = context.panes[pane];
  Walk walk{context,
            pane,
            operation,
            options,
            !title.empty() && !delayed,
            title,
            delayed ? WorkMilliseconds(context) + options.progressDelayMs : -1,
            EntryFilter(state.filter, state.filterOn),
            PathJoin(GetPathText(context, pane), ""),
            options.skipOtherPanePath ? GetPathText(context, 1 - pane) : std::string(),
            true,
            false,
            std::string(),
            false,
            std::string()};
  if (ownsProgress && !delayed) {
    OpenProgress(context, title);
  }
  // The operations on the marked entries reach them through the pane's directory held open.
  const std::unique_ptr<DirectoryHold> held =
      context.files.HoldDirectory(GetPathText(context, pane));
  KindCounts done;
  const KindCounts total{state.markedDirs, state.markedFiles};
  for (std::size_t line = 0; line < state.entries.size() && walk.goOn; ++line) {
    if (!state.entries[line].removed &&
        context.windows.isLineSelected(state.list, static_cast<int>(line))) {
      WalkMarkedEntry(walk, line, done, total);
    }
  }
  if (options.resortAfter) {
    ResortKeepingMarks(context, pane);
  }
  UpdateStatus(context, pane, 0, 0, Recount::Yes);
  if (ownsProgress) {
    CloseProgress(context);
  }
  if (!walk.didSomething) {
    context.windows.messageBox(context.mainWindow, "Keine relevanten Einträge markiert!",
                               "Fenrik Fehlermeldung", MessageButtons::Ok, MessageIcon::Stop);
  }
  context.windows.setCursor(CursorShape::Arrow);
  context.walkRunning = wasRunning;
}

bool BatchWalkNamed(PanesContext& context, const std::string& directory,
                    const std::vector<std::string>& names, const EntryOperation& operation,
                    const WalkOptions& options, std::string_view title) {
  static const FilterSpec kNoFilter{};
  const bool wasRunning = context.walkRunning;
  context.walkRunning = true;
  const bool ownsProgress = !title.empty() && context.progress.window == kNoHandle;
  context.windows.setCursor(CursorShape::Wait);
  Walk walk{context,
            -1,
            operation,
            options,
            !title.empty(),
            title,
            -1,
            EntryFilter(kNoFilter, false),
            PathJoin(directory, ""),
            std::string(),
            true,
            false,
            std::string(),
            false,
            std::string()};
  if (ownsProgress) OpenProgress(context, title);
  const std::unique_ptr<DirectoryHold> held = context.files.HoldDirectory(directory);
  std::vector<std::optional<SearchResult>> found(names.size());
  KindCounts total;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SearchResult entry;
    if (LookupEntry(context.files, walk.basePath + names[i], entry) == dos::kOk) {
      found[i] = entry;
    }
    ++(found[i] && (found[i]->attr & kAttrDirectory) != 0 ? total.dirs : total.files);
  }
  KindCounts done;
  for (std::size_t i = 0; i < names.size() && walk.goOn; ++i) {
    WalkNamedEntry(walk, names[i], found[i] ? &*found[i] : nullptr, done, total);
  }
  if (ownsProgress) CloseProgress(context);
  context.windows.setCursor(CursorShape::Arrow);
  context.walkRunning = wasRunning;
  return walk.goOn;
}

}  // namespace fenrik
