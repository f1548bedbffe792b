// Reading a directory into a pane and moving a pane to another directory.
#include <algorithm>
#include <array>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "panes/pane_follow.h"
#include "panes/panes_context.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

std::string GetPathText(PanesContext& context, int pane) {
  return TypedPath(context.windows.getText(context.panes[pane].pathField, kWholeText));
}

void SetPathText(PanesContext& context, int pane, std::string_view text) {
  context.windows.setText(context.panes[pane].pathField, ShownPath(text));
}

namespace {

DosCode SearchEntries(FileSystem& files, PaneState& pane, std::string_view directory) {
  pane.entries.clear();
  pane.current = kNoEntry;
  pane.removedEntries = 0;
  pane.listedDirectory = directory;
  // A host path that is still one lies on no drive (ReloadPane turns every other into DOS
  // form); searched as a DOS path it would name another directory of the current drive.
  if (directory.starts_with('/')) {
    return dos::kPathNotFound;
  }
  const EntryFilter filter(pane.filter, pane.filterOn);
  SearchResult result;
  std::unique_ptr<DirectorySearch> search;
  const DosCode code = files.FindFirst(PathJoin(directory, "*.*"), kAttrAll, result, search);
  if (code != dos::kOk) {
    return code;
  }
  do {
    if (filter.Accepts(result.name, result.attr, result.time)) {
      pane.entries.push_back(MakeEntry(std::move(result)));
    }
  } while (search->FindNext(result) == dos::kOk);
  // Each entry goes to the front of the list, so the list holds the directory's order
  // reversed until it is sorted.
  std::reverse(pane.entries.begin(), pane.entries.end());
  return dos::kOk;
}

}  // namespace

DosCode ReadEntries(FileSystem& files, PaneState& pane, std::string_view directory) {
  pane.listedCode = SearchEntries(files, pane, directory);
  return pane.listedCode;
}

void ReadDirectory(PanesContext& context, int pane) {
  context.windows.setCursor(CursorShape::Wait);
  ReadEntries(context.files, context.panes[pane], GetPathText(context, pane));
  context.windows.setCursor(CursorShape::Arrow);
}

void AddNamedEntry(PanesContext& context, int pane, std::string_view path) {
  SearchResult result;
  if (LookupEntry(context.files, path, result) == dos::kOk) {
    AddEntry(context.panes[pane], result);
  }
}

namespace {

void SetCursorToEntry(PanesContext& context, int pane, std::string_view name) {
  const PaneState& state = context.panes[pane];
  for (std::size_t line = 0; line < state.entries.size(); ++line) {
    if (state.entries[line].name == name && state.entries[line].IsDir()) {
      context.windows.setCurrentLine(state.list, static_cast<int>(line));
      return;
    }
  }
}

// A host path typed into the path field becomes the DOS path of the same directory, and a
// typed DOS path its usual form, so that the field shows what was read and "Parent" takes
// the step the user sees.
void UseDosForm(PanesContext& context, int pane) {
  const std::string text = GetPathText(context, pane);
  std::string dosPath;
  if (!text.empty() && text.front() == '/') {
    if (context.files.HostToDos(text, dosPath)) {
      SetPathText(context, pane, dosPath);
    }
  } else if (const std::string normal = NormalDosPath(text); normal != text) {
    SetPathText(context, pane, normal);
  }
}

}  // namespace

void ReloadPane(PanesContext& context, int pane, Reload how) {
  PaneState& state = context.panes[pane];
  UseDosForm(context, pane);
  bool load = how == Reload::Plain;
  std::string cameFrom;  // the directory left for its parent
  if (how == Reload::ToParent) {
    const std::string text = GetPathText(context, pane);
    SplitPath split = PathSplit(text);
    SetPathText(context, pane, split.directory);
    load = split.directory.size() != text.size();
    cameFrom = std::move(split.name);
  }
  if (how == Reload::IntoSelected) {
    const DirEntry* entry = EntryAtLine(state, context.windows.currentLine(state.list));
    if (entry != nullptr && entry->IsDir()) {
      SetPathText(context, pane, PathJoin(GetPathText(context, pane), entry->name));
      load = true;
    }
  }
  if (load) {
    context.windows.setText(state.infoField, "Verzeichnis wird geladen...");
    WatchBeforeReading(context, pane);
    ReadDirectory(context, pane);
    SortEntries(state, context.processors);
    FillList(context, pane);
    // The cursor stands on the directory just left, so that Enter goes back into it.
    if (!cameFrom.empty()) SetCursorToEntry(context, pane, cameFrom);
    FollowPaneDirectory(context, pane);
  }
  UpdateStatus(context, pane, 0, 0, Recount::Yes);
}

namespace {

constexpr int kPanes = 2;

bool HasDriveLetter(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// Whether two panes read through their filters get the same entries from one directory.
bool SameFilter(const PaneState& a, const PaneState& b) {
  return a.filterOn == b.filterOn && (!a.filterOn || a.filter == b.filter);
}

// What ReadEntries would have given the other pane on the same directory through the same
// filter.
void TakeOverReading(const PaneState& read, PaneState& other) {
  other.entries = read.entries;
  other.current = kNoEntry;
  other.removedEntries = 0;
  other.listedDirectory = read.listedDirectory;
  other.listedCode = read.listedCode;
}

// Runs work on a thread of its own while other runs here; both on this thread, one after the
// other, when no thread can be had.
template <class Work, class Other>
void AtOnce(Work work, Other other) {
  std::thread thread;
  try {
    thread = std::thread(work);
  } catch (const std::system_error&) {
    work();
  }
  other();
  if (thread.joinable()) thread.join();
}

}  // namespace

void ReloadBothPanes(PanesContext& context) {
  std::array<std::string, kPanes> paths;
  for (int pane = 0; pane < kPanes; ++pane) {
    UseDosForm(context, pane);
    context.windows.setText(context.panes[pane].infoField, "Verzeichnis wird geladen...");
    paths[static_cast<std::size_t>(pane)] = GetPathText(context, pane);
    WatchBeforeReading(context, pane);
  }
  PaneState& left = context.panes[0];
  PaneState& right = context.panes[1];
  std::array<ListLines, kPanes> lines;
  // Each of two listings sorted at once takes half the processors.
  const auto sortAndBuild = [&lines](PaneState& state, int pane, unsigned threads) {
    SortEntries(state, threads);
    lines[static_cast<std::size_t>(pane)] = BuildListLines(state);
  };
  const unsigned half = std::max(1u, context.processors / 2);
  context.windows.setCursor(CursorShape::Wait);
  if (paths[0] == paths[1] && SameFilter(left, right) && left.sortKeys == right.sortKeys) {
    // The same entries in the same order: sorted once, taken over while the other pane's
    // lines are made (both only read the sorted entries).
    ReadEntries(context.files, left, paths[0]);
    SortEntries(left, context.processors);
    AtOnce(
        [&] {
          TakeOverReading(left, right);
          lines[1] = BuildListLines(right);
        },
        [&] { lines[0] = BuildListLines(left); });
  } else if (paths[0] == paths[1] && SameFilter(left, right)) {
    ReadEntries(context.files, left, paths[0]);
    TakeOverReading(left, right);
    AtOnce([&] { sortAndBuild(right, 1, half); }, [&] { sortAndBuild(left, 0, half); });
  } else if (HasDriveLetter(paths[0]) && HasDriveLetter(paths[1])) {
    // The file system lets searches on paths with a drive letter run at once.
    AtOnce(
        [&] {
          ReadEntries(context.files, right, paths[1]);
          sortAndBuild(right, 1, half);
        },
        [&] {
          ReadEntries(context.files, left, paths[0]);
          sortAndBuild(left, 0, half);
        });
  } else {
    for (int pane = 0; pane < kPanes; ++pane) {
      ReadEntries(context.files, context.panes[pane], paths[static_cast<std::size_t>(pane)]);
      sortAndBuild(context.panes[pane], pane, context.processors);
    }
  }
  context.windows.setCursor(CursorShape::Arrow);
  for (int pane = 0; pane < kPanes; ++pane) {
    ShowListLines(context, pane, std::move(lines[static_cast<std::size_t>(pane)]));
    FollowPaneDirectory(context, pane);
    UpdateStatus(context, pane, 0, 0, Recount::Yes);
  }
}

WatchesAhead::WatchesAhead(PanesContext& context) : context_(context) {
  FollowState& follow = context.follow;
  if (follow.watcher == nullptr) return;
  for (int pane = 0; pane < kPanes; ++pane) {
    UseDosForm(context, pane);
    const auto index = static_cast<std::size_t>(pane);
    paths_[index] = GetPathText(context, pane);
    begun_[index] = paths_[index] != follow.watchedPath[index] || follow.watch[index] == 0;
  }
  try {
    thread_ = std::thread([this, watcher = follow.watcher] {
      for (std::size_t pane = 0; pane < paths_.size(); ++pane) {
        if (begun_[pane]) watches_[pane] = watcher->Watch(paths_[pane]);
      }
    });
  } catch (const std::system_error&) {
    begun_ = {};  // the reading watches them itself
  }
}

void WatchesAhead::Finish() {
  if (!thread_.joinable()) return;
  thread_.join();
  FollowState& follow = context_.follow;
  for (std::size_t pane = 0; pane < paths_.size(); ++pane) {
    if (!begun_[pane]) continue;
    follow.watcher->Unwatch(follow.watch[pane]);
    follow.watch[pane] = watches_[pane];
    follow.watchedPath[pane] = paths_[pane];
  }
}

std::string SelectedPath(PanesContext& context, int pane) {
  PaneState& state = context.panes[pane];
  const DirEntry* entry = EntryAtLine(state, context.windows.currentLine(state.list));
  return entry == nullptr ? std::string() : PathJoin(GetPathText(context, pane), entry->name);
}

bool SelectedIsDir(PanesContext& context, int pane) {
  PaneState& state = context.panes[pane];
  const DirEntry* entry = EntryAtLine(state, context.windows.currentLine(state.list));
  return entry != nullptr && entry->IsDir();
}

void SetFilterOn(PanesContext& context, int pane, bool on) {
  context.panes[pane].filterOn = on;
  context.windows.setText(context.panes[pane].filterButton, on ? "F+" : "F-");
}

}  // namespace fenrik
