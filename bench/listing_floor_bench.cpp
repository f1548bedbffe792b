// A pane's listing (read through the search, sort, one line per entry: ReloadPane without
// the screen) beside the floor of listing_floor.c, a single-threaded C program doing
// readdir, fstatat, a sort by name and one formatted line per entry, and beside its second
// form that also reads each entry's user.DOSATTRIB once (what the hidden and system bits
// kept there cost at the least). All run in this
// process one after the other, timed in wall time and in the CPU time of the whole process
// (every thread), on a directory of 100,000 entries and on one of /usr/bin's size: a reload
// (what a pane does after every command) and, at 100,000, the first listing of the directory.
// Also the heap bytes a listed entry costs (the entry, its line and what the file system
// keeps for the next listing), as a counter.
//   FENRIK_FLOOR_LARGE=DIR FENRIK_FLOOR_SMALL=DIR listing_floor_bench
//   (without them: the shared 100,000-entry directory in /tmp, and /usr/bin)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench_directory.h"
#include "bench_panes.h"
#include "listing_floor.h"
#include "panes/entry_line.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"

namespace {

const std::string& Large() {
  static const std::string dir = fenrik::bench::BenchDirectory("FENRIK_FLOOR_LARGE");
  return dir;
}

const std::string& Small() {
  static const std::string dir =
      fenrik::bench::GivenOr("FENRIK_FLOOR_SMALL", [] { return "/usr/bin"; });
  return dir;
}

// What FillList makes of the entries, without a list control to hand them to.
std::vector<std::string> Lines(const fenrik::PaneState& pane) {
  const fenrik::ColumnWidths columns = fenrik::MeasureColumns(pane.entries);
  std::vector<std::string> lines;
  lines.reserve(pane.entries.size());
  std::string line;
  for (const fenrik::DirEntry& entry : pane.entries) {
    fenrik::AppendEntryLine(line, entry, pane.displayOrder, columns);
    lines.push_back(line);
  }
  return lines;
}

// C: is the root, so that any directory is on it.
const fenrik::DriveTable& RootDrive() {
  static const fenrik::DriveTable table = fenrik::bench::Drive('C', "/");
  return table;
}

void PaneListing(benchmark::State& state, const std::string& (*directory)()) {
  fenrik::bench::PaneOnDirectory listing(RootDrive(), directory());
  for (auto _ : state) {
    listing.ReadAndSort();
    std::vector<std::string> lines = Lines(listing.pane);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["entries"] = static_cast<double>(listing.pane.entries.size());
}

// The first listing of a directory by a file system: nothing is known of it yet, so every
// entry's stored attributes are read (the reloads above take them from the listing before).
void PaneFirstListing(benchmark::State& state, const std::string& (*directory)()) {
  std::size_t entries = 0;
  for (auto _ : state) {
    fenrik::bench::PaneOnDirectory listing(RootDrive(), directory());
    listing.ReadAndSort();
    std::vector<std::string> lines = Lines(listing.pane);
    benchmark::DoNotOptimize(lines.data());
    entries = listing.pane.entries.size();
  }
  state.counters["entries"] = static_cast<double>(entries);
}

// run: listing_floor_run or listing_floor_run_attributes.
void Floor(benchmark::State& state, const std::string& (*directory)(),
           std::size_t (*run)(const char*)) {
  tzset();
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = run(directory().c_str());
    benchmark::DoNotOptimize(lines);
  }
  state.counters["entries"] = static_cast<double>(lines);
}

void FloorListing(benchmark::State& state, const std::string& (*directory)()) {
  Floor(state, directory, listing_floor_run);
}

void FloorAttributesListing(benchmark::State& state, const std::string& (*directory)()) {
  Floor(state, directory, listing_floor_run_attributes);
}

// The resident memory of this process, in bytes (what the system must give it, mmap'd blocks
// and every malloc arena included).
double ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The memory a first load of a pane holds per entry, as the growth of the resident set: its
// DirEntry (with the list's spare capacity), its line, and what the file system keeps of the
// listing for the next one. Meaningful in a process of its own (run with this benchmark alone):
// memory freed by earlier benchmarks would be used again without growing the set.
void PaneMemory(benchmark::State& state) {
  double perEntry = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const double before = ResidentBytes();
    fenrik::bench::PaneOnDirectory listing(RootDrive(), Large());
    listing.ReadAndSort();
    std::vector<std::string> lines = Lines(listing.pane);
    const double after = ResidentBytes();
    perEntry = (after - before) /
               static_cast<double>(listing.pane.entries.size());
  }
  state.counters["bytes_per_entry"] = perEntry;
}

const std::string& (*const kLarge)() = Large;
const std::string& (*const kSmall)() = Small;

BENCHMARK_CAPTURE(PaneListing, large, kLarge)
    ->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(PaneFirstListing, large, kLarge)
    ->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(FloorListing, large, kLarge)
    ->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(FloorAttributesListing, large, kLarge)
    ->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(PaneListing, small, kSmall)
    ->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(FloorListing, small, kSmall)
    ->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(FloorAttributesListing, small, kSmall)
    ->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(PaneMemory)->MeasureProcessCPUTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
