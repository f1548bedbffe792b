#include "commands/count_readers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "panes/progress_window.h"

namespace fenrik {

namespace {

// Four readers take a count of 200,000 entries from twice the time of `du -sx` to about
// three quarters of it; more gain little, since the kernel's lookups start to contend.
constexpr unsigned kMaxReaders = 4;

// What one reader made of one directory.
struct DirectoryRead {
  CountedTree directory;
  DiskCounters counts;  // its entries (the cluster size of the count, nothing else set)
  std::vector<CountedTree> subdirectories;
  std::string lastName;
  DosCode failure = dos::kOk;  // it could not be read, whole or in part
};

bool Descends(const SearchResult& entry) {
  return (entry.attr & kAttrDirectory) != 0 && !entry.isLink && !entry.isMountPoint;
}

int Clamped(std::uint64_t value) {
  return static_cast<int>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
}

}  // namespace

bool ShowCountProgress(PanesContext& context, std::string_view relative,
                       const CountProgress& progress) {
  return ShowProgress(context, relative, progress.name, Clamped(progress.directoriesRead),
                      Clamped(progress.directoriesFound), Clamped(progress.files), kUnknownTotal);
}

struct CountReaders::Shared {
  Shared(FileSystem& fileSystem, unsigned processors, const DiskCounters& counters,
         CountRules countRules)
      : files(fileSystem),
        readers(std::clamp(processors, 1u, kMaxReaders)),
        rules(std::move(countRules)) {
    geometry.sectorsPerCluster = counters.sectorsPerCluster;
    geometry.bytesPerSector = counters.bytesPerSector;
  }

  FileSystem& files;
  const unsigned readers;
  const CountRules rules;
  std::vector<std::thread> threads;
  bool started = false;

  std::mutex mutex;
  // Two waits, so that a reader done with a directory wakes the program's thread only when
  // it has something to do: a context switch per directory cost the count 5% of its CPU.
  std::condition_variable work;      // the readers': a directory to read, or the end
  std::condition_variable finished;  // the program's: the tree is read, or a question waits
  // Directories still to read. Taken from the back, so the count goes deep first and the list
  // holds little more than the siblings along one path.
  std::vector<CountedTree> pending;
  // Directories that could not be read, waiting for the program's thread to ask about them.
  std::vector<DirectoryRead> failed;
  int reading = 0;    // readers inside a directory now
  bool held = false;  // the program's thread shows the progress or asks: take no new work
  bool paused = false;  // the progress window's Pause: no new work either
  bool stop = false;  // Abbruch: take no new work, and leave the directory being read
  bool quit = false;  // the reader set ends
  std::atomic<bool> stopping{false};  // stop, for readers inside a directory
  std::size_t stoppedIn = kNoPart;
  std::vector<DiskCounters> parts;  // what was counted, by the caller's part
  DiskCounters geometry;  // the cluster size and nothing counted: where a reader starts
  std::uint64_t directoriesRead = 0;
  std::uint64_t directoriesFound = 0;
  std::uint64_t filesCounted = 0;
  std::string lastDirectory;
  std::string lastName;

  bool Done() const { return pending.empty() && failed.empty() && reading == 0; }

  void Read(DirectoryRead& read, const EntryFilter& filter);
  void Reader();
  void Finish(DirectoryRead&& read);
  void Merge(DirectoryRead& read, bool withSubdirectories);
  bool AskAbout(std::unique_lock<std::mutex>& lock);
  bool ShowProgress(std::unique_lock<std::mutex>& lock);
  bool ReadHere(std::unique_lock<std::mutex>& lock);
  void StopReaders(std::unique_lock<std::mutex>& lock);
};

// Reads one directory into counts of its own and the list of subdirectories to read.
void CountReaders::Shared::Read(DirectoryRead& read, const EntryFilter& filter) {
  const std::string& directory = read.directory.path;
  const std::unique_ptr<DirectoryHold> parent =
      read.directory.parent != nullptr
          ? files.AdoptDirectory(*read.directory.parent, read.directory.parentPath)
          : nullptr;
  files.ExpectListedEntry(directory, read.directory.id, false);
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  DosCode code = files.FindFirst(directory + "*.*", kAttrAll, entry, search);
  files.ExpectListedEntry({}, {}, false);
  if (code != dos::kOk) {
    read.failure = code;
    return;
  }
  std::shared_ptr<const DirectoryHold> held;  // this directory, for its subdirectories' readers
  unsigned seen = 0;
  do {
    // Abbruch in a directory of a million entries should not wait for its end.
    if (++seen % 256 == 0 && stopping.load(std::memory_order_relaxed)) return;
    if (!filter.Accepts(entry.name, entry.attr, entry.time)) continue;
    if (Descends(entry)) {
      std::string path = directory + entry.name;
      if (!rules.leftOut.empty() && path == rules.leftOut) continue;
      if (held == nullptr) held = files.ShareDirectory(directory);
      path += '\\';
      read.subdirectories.push_back(
          {std::move(path), held, directory, entry.id, read.directory.part});
    }
    CountEntry(read.counts, entry);
    read.lastName = entry.name;
  } while ((code = search->FindNext(entry)) == dos::kOk);
  if (code != dos::kNoMoreFiles) read.failure = code;  // read in part
}

void CountReaders::Shared::Merge(DirectoryRead& read, bool withSubdirectories) {
  const std::size_t part = read.directory.part;
  if (parts.size() <= part) parts.resize(part + 1, geometry);
  AddCounts(parts[part], read.counts);
  filesCounted += read.counts.files[0] + read.counts.files[1];
  ++directoriesRead;
  if (withSubdirectories) {
    directoriesFound += read.subdirectories.size();
    for (CountedTree& subdirectory : read.subdirectories) {
      pending.push_back(std::move(subdirectory));
    }
  }
  lastDirectory = read.directory.path;
  lastName = std::move(read.lastName);
}

// Under the lock: a directory read, whole or as far as it could be.
void CountReaders::Shared::Finish(DirectoryRead&& read) {
  // After a stop, and in the tree a stop was asked in or one after it, a directory only ends.
  const bool goesOn = !stop && read.directory.part < stoppedIn;
  if (read.failure != dos::kOk && goesOn) {
    if (rules.unreadable) {
      failed.push_back(std::move(read));
      return;
    }
    // Nothing to find is no fault in a root (it has neither "." nor ".."), and a directory
    // that went away since its parent was read held nothing to count.
    if (read.failure != dos::kFileNotFound && read.failure != dos::kPathNotFound) {
      ++read.counts.unreadableDirectories;
    }
  }
  Merge(read, goesOn);
}

void CountReaders::Shared::Reader() {
  const EntryFilter filter(rules.filter, rules.filterOn);  // its matcher is one thread's
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    work.wait(lock, [&] { return quit || (!held && !paused && !stop && !pending.empty()); });
    if (quit) return;
    DirectoryRead read{std::move(pending.back()), geometry, {}, {}, dos::kOk};
    pending.pop_back();
    ++reading;
    lock.unlock();
    Read(read, filter);
    lock.lock();
    --reading;
    const std::size_t before = pending.size();
    Finish(std::move(read));
    // One directory found this reader takes itself; more are for the others.
    if (pending.size() > before + 1) work.notify_all();
    if ((reading == 0 && (pending.empty() || stop)) || !failed.empty()) finished.notify_one();
  }
}

// Asks the caller about the first directory that could not be read, the readers held.
// False: the count stops; after a stop in a tree after the first the trees before it go on.
bool CountReaders::Shared::AskAbout(std::unique_lock<std::mutex>& lock) {
  DirectoryRead read = std::move(failed.front());
  failed.erase(failed.begin());
  held = true;
  lock.unlock();
  // Reported as the walks report a directory: without the separator at its end.
  const std::string& path = read.directory.path;
  const UnreadableStep step = rules.unreadable(path.substr(0, path.size() - 1), read.failure);
  lock.lock();
  held = false;
  work.notify_all();
  switch (step) {
    case UnreadableStep::ReadAgain:
      // Read whole once more: what this reading found is not taken.
      pending.push_back(std::move(read.directory));
      return true;
    case UnreadableStep::Pass: Merge(read, true); return true;
    case UnreadableStep::StopWalk: break;
  }
  // A walk in one thread had counted the trees before this one to their end before it came
  // here, and would count none after it: the readers read on in those before, if any.
  stoppedIn = std::min(stoppedIn, read.directory.part);
  Merge(read, false);
  const auto left = [this](const CountedTree& tree) { return tree.part >= stoppedIn; };
  std::erase_if(pending, left);
  std::erase_if(failed, [&left](const DirectoryRead& other) { return left(other.directory); });
  return stoppedIn > 0;
}

// Brings the caller's progress up to date, the readers held; false: Abbruch.
bool CountReaders::Shared::ShowProgress(std::unique_lock<std::mutex>& lock) {
  held = true;
  const CountProgress progress{lastDirectory, lastName, directoriesRead, directoriesFound,
                               filesCounted};
  lock.unlock();
  const bool goOn = rules.progress(progress);
  lock.lock();
  held = false;
  work.notify_all();
  return goOn;
}

// Without reader threads (none could be started) the program's thread reads, without
// progress, asking at once about what it cannot read. False: the count was stopped.
bool CountReaders::Shared::ReadHere(std::unique_lock<std::mutex>& lock) {
  const EntryFilter filter(rules.filter, rules.filterOn);
  while (!pending.empty()) {
    DirectoryRead read{std::move(pending.back()), geometry, {}, {}, dos::kOk};
    pending.pop_back();
    lock.unlock();
    Read(read, filter);
    lock.lock();
    Finish(std::move(read));
    while (!failed.empty()) {
      if (!AskAbout(lock)) {
        failed.clear();
        return false;
      }
    }
  }
  return true;
}

// Under the lock: the readers leave what they read (what they have read so far counts) and
// take nothing more.
void CountReaders::Shared::StopReaders(std::unique_lock<std::mutex>& lock) {
  stop = true;
  stopping = true;
  pending.clear();
  finished.wait(lock, [&] { return reading == 0; });
  failed.clear();
}

CountReaders::CountReaders(FileSystem& files, unsigned processors, const DiskCounters& geometry,
                           CountRules rules)
    : shared_(std::make_unique<Shared>(files, processors, geometry, std::move(rules))) {}

CountReaders::~CountReaders() {
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->quit = true;
    shared_->stopping = true;
  }
  shared_->work.notify_all();
  for (std::thread& thread : shared_->threads) thread.join();
}

void CountReaders::Queue(const CountedTree& tree) {
  Shared& shared = *shared_;
  if (!shared.started) {
    shared.started = true;
    for (unsigned i = 0; i < shared.readers; ++i) {
      try {
        shared.threads.emplace_back([&shared] { shared.Reader(); });
      } catch (const std::system_error&) {
        break;  // fewer readers, or none: then Wait reads on the program's thread
      }
    }
  }
  const std::lock_guard<std::mutex> lock(shared.mutex);
  if (shared.stop) return;
  shared.pending.push_back(tree);
  ++shared.directoriesFound;
  shared.work.notify_one();
}

void CountReaders::Pause(bool paused) {
  Shared& shared = *shared_;
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.paused = paused;
  if (!paused) shared.work.notify_all();
}

void CountReaders::Stop() {
  Shared& shared = *shared_;
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.stop = true;
  shared.stopping = true;
  shared.pending.clear();
}

CountEnd CountReaders::Wait() {
  Shared& shared = *shared_;
  std::unique_lock<std::mutex> lock(shared.mutex);
  bool complete = !shared.stop;
  if (!complete) {
    shared.StopReaders(lock);  // stopped already: the readers leave what they read
  } else if (shared.threads.empty()) {
    complete = shared.ReadHere(lock);
  } else {
    while (!shared.Done()) {
      const bool woken = shared.finished.wait_for(
          lock, std::chrono::milliseconds(kCountProgressEveryMs),
          [&] { return shared.Done() || !shared.failed.empty(); });
      if (!shared.failed.empty()) {
        complete = shared.AskAbout(lock);
        if (!complete) break;
        continue;
      }
      if (woken) break;
      if (shared.rules.progress && !shared.ShowProgress(lock)) {
        complete = false;
        break;
      }
    }
    if (!complete) shared.StopReaders(lock);
  }
  shared.stop = true;  // whatever is queued later is not read
  shared.pending.clear();
  return complete && shared.stoppedIn == kNoPart ? CountEnd::Complete : CountEnd::Aborted;
}

DiskCounters CountReaders::Part(std::size_t part) const {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  return part < shared_->parts.size() ? shared_->parts[part] : shared_->geometry;
}

std::size_t CountReaders::StoppedIn() const {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->stoppedIn;
}

}  // namespace fenrik
