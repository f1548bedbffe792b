#include "commands/drive_count.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "panes/progress_window.h"

namespace fenrik {

namespace {

// Four readers take a count of 200,000 entries from twice the time of `du -sx` to about
// three quarters of it; more gain little, since the kernel's lookups start to contend.
constexpr unsigned kMaxReaders = 4;

// A directory still to read: its DOS path ending in '\', and its parent as the parent's
// search read it, so that the reader opens it there and never through a link, whatever was
// renamed or put in its place meanwhile (none for the root); and which directory that search
// found, so that none put in its place since is read instead.
struct PendingDirectory {
  std::string path;
  std::shared_ptr<const DirectoryHold> parent;
  std::string parentPath;
  EntryId id{};
};

struct SharedCount {
  SharedCount(FileSystem& fileSystem, const DiskCounters& start)
      : files(fileSystem), counters(start) {
    geometry.sectorsPerCluster = start.sectorsPerCluster;
    geometry.bytesPerSector = start.bytesPerSector;
  }

  FileSystem& files;
  std::mutex mutex;
  std::condition_variable changed;
  // Directories still to read. Taken from the back, so the count goes deep first and the list
  // holds little more than the siblings along one path.
  std::vector<PendingDirectory> pending;
  int reading = 0;    // readers inside a directory now
  bool held = false;  // the progress window is being shown: take no new work
  bool stop = false;  // Abbruch
  std::atomic<bool> stopping{false};  // the same, for readers inside a directory
  DiskCounters counters;
  DiskCounters geometry;  // the cluster size and nothing counted: where a reader starts
  std::uint64_t directoriesRead = 0;
  std::uint64_t directoriesFound = 0;
  std::string lastDirectory;  // for the progress window
  std::string lastName;

  bool Done() const { return pending.empty() && reading == 0; }
};

bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// Reads one directory into counts of its own and the list of subdirectories to read.
void ReadDirectory(SharedCount& shared, const PendingDirectory& pending, DiskCounters& counts,
                   std::vector<PendingDirectory>& subdirectories, std::string& lastName) {
  const std::string& directory = pending.path;
  const std::unique_ptr<DirectoryHold> parent =
      pending.parent != nullptr ? shared.files.AdoptDirectory(*pending.parent, pending.parentPath)
                                : nullptr;
  shared.files.ExpectListedEntry(directory, pending.id, false);
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  DosCode code = shared.files.FindFirst(directory + "*.*", kAttrAll, entry, search);
  shared.files.ExpectListedEntry({}, {}, false);
  if (code != dos::kOk) {
    // Nothing to find is no fault in a root (it has neither "." nor ".."), and a directory
    // that went away since its parent was read held nothing to count.
    if (code != dos::kFileNotFound && code != dos::kPathNotFound) ++counts.unreadableDirectories;
    return;
  }
  std::shared_ptr<const DirectoryHold> held;  // this directory, for its subdirectories' readers
  unsigned seen = 0;
  do {
    // Abbruch in a directory of a million entries should not wait for its end.
    if (++seen % 256 == 0 && shared.stopping.load(std::memory_order_relaxed)) return;
    if ((entry.attr & kAttrVolumeLabel) != 0 || IsDotName(entry.name)) continue;
    CountEntry(counts, entry);
    if ((entry.attr & kAttrDirectory) != 0 && !entry.isLink && !entry.isMountPoint) {
      if (held == nullptr) held = shared.files.ShareDirectory(directory);
      subdirectories.push_back({directory + entry.name + "\\", held, directory, entry.id});
    }
    lastName = entry.name;
  } while ((code = search->FindNext(entry)) == dos::kOk);
  if (code != dos::kNoMoreFiles) ++counts.unreadableDirectories;  // read in part
}

void Add(DiskCounters& total, const DiskCounters& part) {
  for (int i = 0; i < 2; ++i) {
    total.bytes[i] += part.bytes[i];
    total.sectors[i] += part.sectors[i];
    total.clusters[i] += part.clusters[i];
    total.files[i] += part.files[i];
  }
  total.directories += part.directories;
  total.unreadableDirectories += part.unreadableDirectories;
}

void Reader(SharedCount& shared) {
  std::unique_lock<std::mutex> lock(shared.mutex);
  for (;;) {
    shared.changed.wait(lock, [&] {
      return shared.stop || shared.Done() || (!shared.held && !shared.pending.empty());
    });
    if (shared.stop || shared.Done()) return;
    const PendingDirectory directory = std::move(shared.pending.back());
    shared.pending.pop_back();
    ++shared.reading;
    lock.unlock();
    DiskCounters counts = shared.geometry;
    std::vector<PendingDirectory> subdirectories;
    std::string lastName;
    ReadDirectory(shared, directory, counts, subdirectories, lastName);
    lock.lock();
    --shared.reading;
    Add(shared.counters, counts);
    ++shared.directoriesRead;
    shared.directoriesFound += subdirectories.size();
    for (PendingDirectory& subdirectory : subdirectories) {
      shared.pending.push_back(std::move(subdirectory));
    }
    shared.lastDirectory = directory.path;
    shared.lastName = std::move(lastName);
    shared.changed.notify_all();
  }
}

int Clamped(std::uint64_t value) {
  return static_cast<int>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
}

}  // namespace

CountEnd CountDrive(CommandContext& context, std::string_view drive, DiskCounters& counters) {
  PanesContext& panes = context.panes;
  // Like a walk: the main window takes no commands while the count lets events through, so
  // nothing but the readers calls the file system meanwhile.
  const bool wasRunning = panes.walkRunning;
  panes.walkRunning = true;
  panes.windows.setCursor(CursorShape::Wait);
  SharedCount shared(context.services.files, counters);
  shared.pending.push_back({std::string(drive) + "\\", nullptr, {}, {}});
  const std::string root = shared.pending.back().path;

  const unsigned readers = std::clamp(context.services.system.Processors(), 1u, kMaxReaders);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < readers; ++i) {
    try {
      threads.emplace_back([&shared] { Reader(shared); });
    } catch (const std::system_error&) {
      break;  // fewer readers, or none: then this thread reads (below)
    }
  }

  const std::int64_t started = MonotonicMilliseconds(panes);
  bool progressOpen = false;
  bool aborted = false;
  std::unique_lock<std::mutex> lock(shared.mutex);
  while (!shared.Done()) {
    if (threads.empty()) {
      lock.unlock();
      Reader(shared);  // no thread could be started: read here, without a progress window
      lock.lock();
      break;
    }
    shared.changed.wait_for(lock, std::chrono::milliseconds(kCountProgressEveryMs),
                            [&] { return shared.Done(); });
    if (shared.Done()) break;
    if (!progressOpen && MonotonicMilliseconds(panes) - started < kCountProgressAfterMs) continue;
    // While the window is shown (and while it is paused) the readers take no new directory.
    shared.held = true;
    const std::string relative = shared.lastDirectory.substr(std::min(root.size(),
                                                                      shared.lastDirectory.size()));
    const std::string name = shared.lastName;
    const int done = Clamped(shared.directoriesRead);
    const int found = Clamped(shared.directoriesFound + 1);
    const int files = Clamped(shared.counters.files[0] + shared.counters.files[1]);
    lock.unlock();
    if (!progressOpen) {
      OpenProgress(panes, "Bytes werden gezählt");
      progressOpen = true;
    }
    const bool goOn = ShowProgress(panes, relative, name, done, found, files, kUnknownTotal);
    lock.lock();
    shared.held = false;
    if (!goOn) {
      aborted = true;
      shared.stop = true;
      shared.stopping = true;
    }
    shared.changed.notify_all();
    if (aborted) break;
  }
  lock.unlock();
  for (std::thread& thread : threads) thread.join();
  counters = shared.counters;
  if (progressOpen) CloseProgress(panes);
  panes.windows.setCursor(CursorShape::Arrow);
  panes.walkRunning = wasRunning;
  return aborted ? CountEnd::Aborted : CountEnd::Complete;
}

}  // namespace fenrik
