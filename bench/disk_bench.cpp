// "Info Disk" on a drive mapped to a tree of 200,000 entries (the whole command: the count
// and the report) beside `du -sx` of the same tree, and "Bytes zählen" over the tree's marked
// top directories beside `du -sx` of those directories; and the floors of the count: the
// system calls it cannot do without, in one thread and on as many threads as its readers.
//   FENRIK_DISK_TREE=/some/tree disk_bench   (without it a tree is made in /tmp)
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_commands.h"
#include "bench_support.h"
#include "commands/byte_count.h"
#include "commands/disk_info.h"
#include "panes/marking.h"
#include "platform/host/host_system_info.h"

namespace {

using fenrik::Handle;

// 20 top directories of 100 directories of 99 files of 0 to 6 bytes, one in ten hidden:
// 2,020 directories and 198,000 files.
std::string MakeTree() {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / "fenrik-bench-200000-tree";
  if (!std::filesystem::exists(root / "t19" / "s99" / "f98")) {
    constexpr fenrik::bench::TreeLevel kLevels[] = {{"t%d", 20}, {"s%d", 100}};
    fenrik::bench::MakeLevels(root, kLevels, [](const std::filesystem::path& dir) {
      for (int file = 0; file < 99; ++file) {
        const std::string name = (file % 10 == 0 ? ".f" : "f") + std::to_string(file);
        std::ofstream(dir / name) << std::string(static_cast<std::size_t>(file % 7), 'x');
      }
    });
  }
  return root.string();
}

const std::string& Tree() {
  static const std::string tree = fenrik::bench::GivenOr("FENRIK_DISK_TREE", MakeTree);
  return tree;
}

// Only what the two commands touch: a path field, one list with marks, the report's box.
class ReportOnly final : public BenchWindows {
 public:
  std::string getText(Handle control, std::size_t) const override {
    return control == kPath ? "T:\\" : std::string();
  }
  fenrik::MessageResult messageBox(Handle, std::string_view text, std::string_view,
                                   fenrik::MessageButtons, fenrik::MessageIcon) override {
    report = std::string(text);
    return fenrik::MessageResult::Ok;
  }

  static constexpr Handle kPath = 10;
  std::string report;
};

// The program's command records around drive T: = the tree, pane 0 showing its root.
struct Commands : fenrik::bench::CommandRecords<ReportOnly> {
  Commands() : CommandRecords(fenrik::bench::Drive('T', Tree()), Tree()) {
    dialogs.owner = 1;
    fenrik::AttachWindows(panes.panes[0], ReportOnly::kPath, 11, 12);
    fenrik::AttachWindows(panes.panes[1], ReportOnly::kPath, 11, 12);
  }
};

void CheckReport(benchmark::State& state, const std::string& report) {
  if (report.find("198000 Dateien") == std::string::npos) {
    state.SkipWithError(("the count is wrong:\n" + report).c_str());
  }
}

void InfoDisk(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  Commands commands;
  for (auto _ : state) {
    fenrik::DiskInfoCommand(commands.context);
  }
  CheckReport(state, commands.windows.report);
}

void CountBytesOfTheMarkedDirectories(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  Commands commands;
  fenrik::ReadEntries(commands.files, commands.panes.panes[0], "T:\\");
  const std::size_t lines = commands.panes.panes[0].entries.size();
  commands.windows.setListLines(11, std::vector<std::string>(lines));
  commands.windows.setLineSelected(11, -1, true);
  for (auto _ : state) {
    fenrik::CountBytesCommand(commands.context);
  }
  CheckReport(state, commands.windows.report);
}

void Du(benchmark::State& state, std::vector<std::string> arguments) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  fenrik::bench::TimeTool(state, fenrik::bench::Tool(std::move(arguments), {.quiet = true}),
                          "du failed");
}

void DuSxTree(benchmark::State& state) { Du(state, {"du", "-sx", Tree()}); }

void DuSxTopDirectories(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  std::vector<std::string> arguments{"du", "-sx"};
  for (int top = 0; top < 20; ++top) arguments.push_back(Tree() + "/t" + std::to_string(top));
  Du(state, arguments);
}

// The system calls a count that shows hidden files cannot do without, as the command's
// readers make them: each directory opened relative to its parent and read, each entry looked
// at (statx) and its stored DOS attributes read (getxattrat), where `du` only looks. Counts
// the files of the directory fd (which it closes); a subdirectory goes to found.
std::uint64_t FloorReadDirectory(int fd, const std::function<void(int)>& found) {
  DIR* directory = fd < 0 ? nullptr : fdopendir(fd);
  if (directory == nullptr) {
    if (fd >= 0) close(fd);
    return 0;
  }
  std::uint64_t files = 0;
  while (const struct dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.' &&
        (entry->d_name[1] == '\0' || (entry->d_name[1] == '.' && entry->d_name[2] == '\0'))) {
      continue;
    }
    struct statx info;
    if (statx(fd, entry->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO | STATX_CTIME,
              &info) != 0) {
      continue;
    }
    fenrik::bench::ReadStoredAttributesAt(fd, entry->d_name);
    if (S_ISDIR(info.stx_mode)) {
      found(openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    } else {
      ++files;
    }
  }
  closedir(directory);
  return files;
}

int OpenTop(int top) {
  return open((Tree() + "/t" + std::to_string(top)).c_str(),
              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// In one thread, depth first.
std::uint64_t WalkFloorOf(int fd) {
  std::uint64_t files = 0;
  std::vector<int> below;
  files += FloorReadDirectory(fd, [&](int subdirectory) { below.push_back(subdirectory); });
  for (const int subdirectory : below) files += WalkFloorOf(subdirectory);
  return files;
}

void WalkFloorTopDirectories(benchmark::State& state) {
  for (auto _ : state) {
    std::uint64_t files = 0;
    for (int top = 0; top < 20; ++top) files += WalkFloorOf(OpenTop(top));
    if (files != 198000) state.SkipWithError("the floor walk counted wrong");
  }
}

// On as many threads as the command has readers (up to four, for the CPUs the process may
// use), sharing one list of directories still to read, all marked directories queued at once
// as the command queues them.
void ReadersFloorTopDirectories(benchmark::State& state) {
  const unsigned readers = std::clamp(fenrik::UsableProcessors(), 1u, 4u);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> pending;
  int reading = 0;
  bool quit = false;
  std::atomic<std::uint64_t> files{0};
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < readers; ++i) {
    threads.emplace_back([&] {
      std::unique_lock<std::mutex> lock(mutex);
      for (;;) {
        changed.wait(lock, [&] { return quit || !pending.empty(); });
        if (quit) return;
        const int fd = pending.back();
        pending.pop_back();
        ++reading;
        lock.unlock();
        std::vector<int> below;
        files += FloorReadDirectory(fd, [&](int subdirectory) { below.push_back(subdirectory); });
        lock.lock();
        --reading;
        pending.insert(pending.end(), below.begin(), below.end());
        changed.notify_all();
      }
    });
  }
  for (auto _ : state) {
    files = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (int top = 0; top < 20; ++top) pending.push_back(OpenTop(top));
    changed.notify_all();
    changed.wait(lock, [&] { return pending.empty() && reading == 0; });
    if (files != 198000) state.SkipWithError("the floor walk counted wrong");
  }
  {
    const std::lock_guard<std::mutex> lock(mutex);
    quit = true;
  }
  changed.notify_all();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

BENCHMARK(InfoDisk)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(DuSxTree)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(CountBytesOfTheMarkedDirectories)->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(DuSxTopDirectories)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(WalkFloorTopDirectories)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(ReadersFloorTopDirectories)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

BENCHMARK_MAIN();
