// Listing a directory of 100,000 entries through the file-system search (FindFirst and
// FindNext with every attribute: names, DOS attributes, packed dates, sizes), beside the
// floor of a plain readdir + fstatat loop and beside `ls -l` on the same directory.
//   FENRIK_LISTING_DIR=/some/dir listing_bench   (without it a directory is made in /tmp)
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench_directory.h"
#include "platform/host/host_file_system.h"

namespace {

const std::string& Directory() {
  static const std::string dir = fenrik::bench::BenchDirectory("FENRIK_LISTING_DIR");
  return dir;
}

void SearchListing(benchmark::State& state) {
  fenrik::HostFileSystem files(fenrik::bench::Drive('B', Directory()), "", Directory());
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

void LsLong(benchmark::State& state) { fenrik::bench::LsLong(state, Directory()); }

BENCHMARK(SearchListing)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ReaddirFstatat)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(LsLong)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
