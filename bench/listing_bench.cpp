// Listing a directory of 100,000 entries through the file-system search (FindFirst and
// FindNext with every attribute: names, DOS attributes, packed dates, sizes), beside the
// floor of a plain readdir + fstatat loop and beside `ls -l` on the same directory.
//   FENRIK_LISTING_DIR=/some/dir listing_bench   (without it a directory is made in /tmp)
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/host_file_system.h"

extern char** environ;

namespace {

std::string MakeDirectory() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fenrik-listing-bench";
  if (!std::filesystem::exists(dir / "f099999.dat")) {
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 100000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, i % 100 == 0 ? "d%06d" : "f%06d.dat", i);
      if (i % 100 == 0) {
        std::filesystem::create_directory(dir / name);
      } else {
        std::ofstream(dir / name) << std::string(static_cast<std::size_t>(i % 7), 'x');
      }
    }
  }
  return dir.string();
}

const std::string& Directory() {
  static const std::string dir = [] {
    const char* given = std::getenv("FENRIK_LISTING_DIR");
    return given != nullptr ? std::string(given) : MakeDirectory();
  }();
  return dir;
}

void SearchListing(benchmark::State& state) {
  fenrik::DriveTable table;
  table.roots[1] = Directory();
  fenrik::HostFileSystem files(table, "", Directory());
  std::int64_t entries = 0;
  for (auto _ : state) {
    std::unique_ptr<fenrik::DirectorySearch> search;
    fenrik::SearchResult entry;
    std::int64_t bytes = 0;
    for (fenrik::DosCode code = files.FindFirst("B:\\*.*", fenrik::kAttrAll, entry, search);
         code == 0; code = search->FindNext(entry)) {
      bytes += entry.size + entry.attr + entry.time;
      ++entries;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["entries"] = benchmark::Counter(static_cast<double>(entries),
                                                 benchmark::Counter::kAvgIterations);
}

// The floor: what any listing with sizes and dates must do at least, in plain C.
void ReaddirFstatat(benchmark::State& state) {
  for (auto _ : state) {
    DIR* dir = opendir(Directory().c_str());
    const int fd = dirfd(dir);
    long long bytes = 0;
    struct dirent* entry;
    while ((entry = readdir(dir)) != NULL) {
      struct stat info;
      if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        bytes += info.st_size + info.st_mode + info.st_mtime;
      }
    }
    closedir(dir);
    benchmark::DoNotOptimize(bytes);
  }
}

void LsLong(benchmark::State& state) {
  const std::string dir = Directory();
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("ls"), const_cast<char*>("-l"),
                    const_cast<char*>(dir.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("ls cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
}

BENCHMARK(SearchListing)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ReaddirFstatat)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LsLong)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
