// What every benchmark program needs around what it measures: the directories it is given in
// the environment or makes itself, a drive mapped to a host directory, and the tools a user
// would use instead, started without a shell.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/drive_table.h"

extern char** environ;

namespace fenrik::bench {

// The value of the environment variable; empty when it is not set.
inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The directory named by the environment variable, or else what make() gives: make is called
// only then, so that a tree that is given is not made as well.
template <class Make>
std::string GivenOr(const char* variable, Make make) {
  const char* given = std::getenv(variable);
  return given != nullptr ? std::string(given) : std::string(make());
}

// A drive table with only the drive letter mapped, to root.
inline DriveTable Drive(char letter, std::string root) {
  DriveTable table;
  table.roots[static_cast<std::size_t>(letter - 'A')] = std::move(root);
  return table;
}

// One level of a made tree: count directories in every directory of the level above, named by
// the printf format with their index.
struct TreeLevel {
  const char* format;
  int count;
};

// Makes the directories of the levels below root, depth first, and calls fill with every
// directory of the lowest level as soon as it is made.
inline void MakeLevels(const std::filesystem::path& root, std::span<const TreeLevel> levels,
                       const std::function<void(const std::filesystem::path&)>& fill) {
  std::filesystem::create_directories(root);
  if (levels.empty()) {
    fill(root);
    return;
  }
  for (int i = 0; i < levels.front().count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, levels.front().format, i);
    MakeLevels(root / name, levels.subspan(1), fill);
  }
}

// A file of one byte, as the walks' benchmarks fill their trees with.
inline void WriteSmallFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    benchmark::DoNotOptimize(write(fd, "x", 1));
    close(fd);
  }
}

// 40 directories of 50 directories of 10 files: 20,000 files in 2,040 directories.
inline void MakeSmallTree(const std::string& top) {
  constexpr TreeLevel kLevels[] = {{"a%d", 40}, {"b%d", 50}};
  MakeLevels(top, kLevels, [](const std::filesystem::path& inner) {
    for (int f = 0; f < 10; ++f) WriteSmallFile(inner.string() + "/f" + std::to_string(f) + ".dat");
  });
}

inline std::string FlatName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%06d.dat", i);
  return name;
}

// count files f000000.dat ... in one directory.
inline void MakeFlatFiles(const std::string& top, int count) {
  std::filesystem::create_directories(top);
  for (int i = 0; i < count; ++i) WriteSmallFile(top + "/" + FlatName(i));
}

// What a command's walk reads of each entry beside its look: the stored DOS attributes,
// relative to the open directory (getxattrat, Linux 6.13; 464 on x86-64 and arm64).
inline long ReadStoredAttributesAt(int directoryFd, const char* name) {
  struct {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
  } args{};
  char value[128];
  args.value = reinterpret_cast<std::uintptr_t>(value);
  args.size = sizeof value;
  return syscall(464, directoryFd, name, 0, "user.DOSATTRIB", &args, sizeof args);
}

// CPU seconds of the tools run so far whose time a benchmark counts (Tool::Run unless the
// tool only prepares or cleans up), from what wait4 reports of each.
inline double& ToolCpuSeconds() {
  static double seconds = 0;
  return seconds;
}

// The CPU time of the measured tools a benchmark ran, per iteration, as the counter
// child_cpu_ms (bench/report.py adds it to the process's own): declared before the loop.
class ToolCpuCounter {
 public:
  explicit ToolCpuCounter(benchmark::State& state) : state_(state), start_(ToolCpuSeconds()) {}
  ToolCpuCounter(const ToolCpuCounter&) = delete;
  ToolCpuCounter& operator=(const ToolCpuCounter&) = delete;
  ~ToolCpuCounter() {
    state_.counters["child_cpu_ms"] = benchmark::Counter(
        (ToolCpuSeconds() - start_) * 1e3, benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  double start_;
};

// How a tool is started: its standard input from a file, its output thrown away, its working
// directory.
struct ToolIo {
  const char* input = nullptr;
  bool quiet = false;
  const char* directory = nullptr;
  bool setup = false;  // prepares or cleans up: its CPU time is not the benchmark's
};

// A tool a user would use instead, with its arguments, started without a shell.
class Tool {
 public:
  explicit Tool(std::vector<std::string> arguments, ToolIo io = {})
      : arguments_(std::move(arguments)), io_(io) {
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
  }
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  // Starts the tool and waits for it; true when it started and ended with 0.
  bool Run() const {
    const bool redirected = io_.input != nullptr || io_.quiet || io_.directory != nullptr;
    posix_spawn_file_actions_t actions;
    if (redirected) {
      posix_spawn_file_actions_init(&actions);
      if (io_.input != nullptr) posix_spawn_file_actions_addopen(&actions, 0, io_.input, O_RDONLY, 0);
      if (io_.quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      if (io_.directory != nullptr) posix_spawn_file_actions_addchdir_np(&actions, io_.directory);
    }
    pid_t pid = 0;
    const int started =
        posix_spawnp(&pid, argv_[0], redirected ? &actions : nullptr, nullptr, argv_.data(), environ);
    if (redirected) posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    const bool waited = started == 0 && wait4(pid, &status, 0, &usage) == pid;
    if (waited && !io_.setup) {
      ToolCpuSeconds() += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  ToolIo io_;
};

// The tool run once each iteration; the benchmark stops with failure when a run fails.
inline void TimeTool(benchmark::State& state, const Tool& tool, const char* failure) {
  const ToolCpuCounter cpu(state);
  for (auto _ : state) {
    if (!tool.Run()) {
      state.SkipWithError(failure);
      break;
    }
  }
}

}  // namespace fenrik::bench
