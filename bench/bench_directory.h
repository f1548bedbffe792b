// What the listing benchmarks share: the directory of 100,000 entries they read (made once in
// the temporary directory, or given by an environment variable) and `ls -l` on it, the tool a
// user would use instead.
#pragma once

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace fenrik::bench {

// 100,000 entries: every hundredth a directory, the others small files of 0 to 6 bytes.
inline std::string MakeHundredThousandEntries() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "fenrik-bench-100000-entries";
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

// The directory named by the environment variable, or the one made above.
inline std::string BenchDirectory(const char* variable) {
  return GivenOr(variable, MakeHundredThousandEntries);
}

// The threads the file system spreads a listing's lookups over: the caller and up to three
// helpers, no more than the CPUs this process may run on. A floor for a listing uses as many.
inline int ListingThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp(cpus, 1, 4);
}

// One entry of a plain listing.
struct PlainEntry {
  std::string name;
  struct stat info;
};

// The floor of a listing: readdir, then one fstatat per name (not following links), on
// threads threads, each through a directory descriptor of its own, in directory order.
inline std::vector<PlainEntry> PlainListing(const std::string& path, int threads) {
  std::vector<PlainEntry> entries;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return entries;
  while (const dirent* found = readdir(dir)) {
    if (std::strcmp(found->d_name, ".") != 0 && std::strcmp(found->d_name, "..") != 0) {
      entries.push_back({found->d_name, {}});
    }
  }
  const auto lookUp = [&](std::size_t from, std::size_t to, int fd) {
    for (std::size_t i = from; i < to; ++i) {
      fstatat(fd, entries[i].name.c_str(), &entries[i].info, AT_SYMLINK_NOFOLLOW);
    }
  };
  const std::size_t part = (entries.size() + static_cast<std::size_t>(threads) - 1) /
                           static_cast<std::size_t>(threads);
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    const std::size_t from = std::min(entries.size(), part * static_cast<std::size_t>(t));
    const std::size_t to = std::min(entries.size(), from + part);
    helpers.emplace_back([&, from, to] {
      const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      lookUp(from, to, fd);
      close(fd);
    });
  }
  lookUp(0, std::min(entries.size(), part), dirfd(dir));
  for (std::thread& helper : helpers) helper.join();
  closedir(dir);
  return entries;
}

// What a user would run to see the same: `ls -ln DIR` in the C locale (a byte-wise sort,
// numeric owners: no locale collation and no user lookups the pane does not do either), its
// output thrown away.
inline void LsLong(benchmark::State& state, const std::string& dir) {
  setenv("LC_ALL", "C", 1);
  TimeTool(state, Tool({"ls", "-ln", dir}, {.quiet = true}), "ls -ln failed");
}

// The listing a user would run without a sort: `find DIR -maxdepth 1 -printf` with kind, size,
// date and name of every entry (readdir, one lookup and one line per entry), output thrown away.
inline void FindPrintf(benchmark::State& state, const std::string& dir) {
  TimeTool(state,
           Tool({"find", dir, "-mindepth", "1", "-maxdepth", "1", "-printf", "%y %s %T@ %f\\n"},
                {.quiet = true}),
           "find -printf failed");
}

}  // namespace fenrik::bench
