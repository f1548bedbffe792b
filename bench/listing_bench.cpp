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
  const fenrik::bench::ToolCpuCounter toolCpu(state);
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

// The floor: what any listing with sizes and dates must do at least, on one thread and on
// as many as the search uses.
void Floor(benchmark::State& state, int threads) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  for (auto _ : state) {
    long long bytes = 0;
    for (const fenrik::bench::PlainEntry& entry : fenrik::bench::PlainListing(Directory(), threads)) {
      bytes += entry.info.st_size + entry.info.st_mode + entry.info.st_mtime;
    }
    benchmark::DoNotOptimize(bytes);
  }
}
void ReaddirFstatat(benchmark::State& state) { Floor(state, 1); }
void ReaddirFstatatThreads(benchmark::State& state) {
  Floor(state, fenrik::bench::ListingThreads());
}

void FindPrintf(benchmark::State& state) { fenrik::bench::FindPrintf(state, Directory()); }
void LsLong(benchmark::State& state) { fenrik::bench::LsLong(state, Directory()); }

BENCHMARK(SearchListing)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
BENCHMARK(ReaddirFstatat)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
BENCHMARK(ReaddirFstatatThreads)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
BENCHMARK(FindPrintf)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
BENCHMARK(LsLong)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
