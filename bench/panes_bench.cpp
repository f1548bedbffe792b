// Reading a directory of 100,000 entries the way a pane does (read through the filter, sort,
// build every line: ReloadPane without the screen), beside the floor of a plain
// readdir + fstatat + sort of the same directory and beside `ls -l`; and a walk that takes
// every one of n marked entries out of the list, at two sizes, to show it stays linear.
//   FENRIK_PANES_DIR=/some/dir panes_bench      (without it a directory is made in /tmp)
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench_directory.h"
#include "bench_panes.h"
#include "bench_support.h"
#include "bench_windows.h"
#include "panes/batch_walk.h"
#include "panes/entry_line.h"
#include "panes/marking.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"

namespace {

const std::string& Directory() {
  static const std::string dir = fenrik::bench::BenchDirectory("FENRIK_PANES_DIR");
  return dir;
}

void ReloadWithoutScreen(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  fenrik::bench::PaneOnDirectory listing(fenrik::bench::Drive('C', "/"), Directory());
  const fenrik::PaneState& pane = listing.pane;
  for (auto _ : state) {
    listing.ReadAndSort();
    std::vector<std::string> lines;
    lines.reserve(pane.entries.size());
    std::string line;
    for (const fenrik::DirEntry& entry : pane.entries) {
      fenrik::AppendEntryLine(line, entry, pane.displayOrder);
      lines.push_back(line);
    }
    benchmark::DoNotOptimize(lines.data());
  }
}

// The floor: what any listing must do at least (read, look up, sort), on one thread and on
// as many as the search uses; withAttributes: also read the extended attribute that holds
// the DOS attributes, as the host file system must for every entry.
void Floor(benchmark::State& state, int threads, bool withAttributes) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  for (auto _ : state) {
    std::vector<fenrik::bench::PlainEntry> entries =
        fenrik::bench::PlainListing(Directory(), threads);
    if (withAttributes) {
      for (const fenrik::bench::PlainEntry& entry : entries) {
        char value[64];
        const std::string path = Directory() + "/" + entry.name;
        benchmark::DoNotOptimize(getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value));
      }
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      const bool aDir = S_ISDIR(a.info.st_mode), bDir = S_ISDIR(b.info.st_mode);
      return aDir != bDir ? aDir : a.name < b.name;
    });
    benchmark::DoNotOptimize(entries.data());
  }
}

void ReaddirFstatatSort(benchmark::State& state) { Floor(state, 1, false); }
void ReaddirFstatatSortThreads(benchmark::State& state) {
  Floor(state, fenrik::bench::ListingThreads(), false);
}
void ReaddirFstatatGetxattrSort(benchmark::State& state) { Floor(state, 1, true); }

void LsLong(benchmark::State& state) { fenrik::bench::LsLong(state, Directory()); }

// Just enough of a window system for a walk without a title: one list's selection and texts.
class ListOnly final : public BenchWindows {
 public:
  std::string getText(Handle control, std::size_t) const override {
    return control == kPath ? "C:\\BENCH" : std::string();
  }

  static constexpr Handle kPath = 10;
};

// A delete of n marked entries: every operation takes its entry out of the list. Twice the
// entries must take about twice the time.
void WalkRemovingEveryEntry(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const auto count = static_cast<std::size_t>(state.range(0));
  ListOnly windows;
  fenrik::HostFileSystem files(fenrik::bench::Drive('C', "/"), "", "/");
  fenrik::PanesContext context(windows, files);
  fenrik::PaneState& pane = context.panes[0];
  fenrik::AttachWindows(pane, ListOnly::kPath, 11, 12);
  const fenrik::WalkOptions options{true, true, false, true, false, false};
  for (auto _ : state) {
    state.PauseTiming();
    fenrik::bench::SetEntries(pane, count, [](std::size_t i) {
      return "F" + std::to_string(i) + ".DAT";
    });
    pane.removedEntries = 0;
    fenrik::FillList(context, 0);
    fenrik::SetAllMarks(context, 0, true);
    state.ResumeTiming();
    fenrik::BatchWalk(
        context, 0,
        [&](const std::string&) -> std::uint8_t {
          fenrik::RemoveCurrentEntry(pane);
          return fenrik::WalkContinue;
        },
        options, "");
    fenrik::FillList(context, 0);
  }
}

}  // namespace

BENCHMARK(WalkRemovingEveryEntry)->MeasureProcessCPUTime()->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReloadWithoutScreen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(ReaddirFstatatSort)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(ReaddirFstatatSortThreads)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(ReaddirFstatatGetxattrSort)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(LsLong)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

BENCHMARK_MAIN();
