// The whole-drive search on a tree of about 200,000 entries (drive C: mapped to a temporary
// directory) for a name that is not there, beside `find DIR -name NAME` on the same tree; and
// "Nach Name sel." (the marking and the status line) on a pane of 50,000 and 100,000 entries,
// to show it stays linear.
//   FENRIK_SEARCH_TREE=/some/dir search_bench   (without it a tree is made in /tmp)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_panes.h"
#include "bench_support.h"
#include "bench_windows.h"
#include "commands/search_commands.h"
#include "panes/marking.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMissingName = "nirgends.txt";

// 20 top directories of 25 directories of 20 directories of 19 files: 200,520 entries in
// directories of 19 to 25 entries, the shape of a source tree or a home directory rather than
// one huge directory.
std::string MakeTree() {
  const fs::path root = fs::temp_directory_path() / "fenrik-bench-search-tree";
  if (!fs::exists(root / "t19" / "m24" / "l19" / "f18.txt")) {
    constexpr fenrik::bench::TreeLevel kLevels[] = {{"t%02d", 20}, {"m%02d", 25}, {"l%02d", 20}};
    fenrik::bench::MakeLevels(root, kLevels, [](const fs::path& leaf) {
      char name[16];
      for (int f = 0; f < 19; ++f) {
        std::snprintf(name, sizeof name, "f%02d.txt", f);
        std::ofstream(leaf / name) << "x";
      }
    });
  }
  return root.string();
}

const std::string& Tree() {
  static const std::string tree = fenrik::bench::GivenOr("FENRIK_SEARCH_TREE", MakeTree);
  return tree;
}

// A pane on drive C: of files, with its windows: texts and list selections in memory, what a
// walk without a window and the marking need.
struct Bench {
  explicit Bench(const std::string& driveRoot)
      : files(fenrik::bench::Drive('C', driveRoot), "", driveRoot) {
    context.mainWindow = windows.createMainWindow("", {}, events);
    fenrik::PaneState& pane = context.panes[0];
    fenrik::InitPane(pane, fenrik::kDosTimeMax);
    fenrik::bench::AttachNewControls(windows, 0, pane);
  }

  NoEvents events;
  BenchWindows windows;
  fenrik::HostFileSystem files;
  fenrik::PanesContext context{windows, files};
};

// What "Suche ges. Disk" does after its prompt: the pane at the root with every entry marked,
// the walk, and the pane read again where it ended.
void WholeDriveSearch(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  Bench bench(Tree());
  for (auto _ : state) {
    fenrik::SetPathText(bench.context, 0, "C:\\");
    fenrik::ReloadPane(bench.context, 0);
    fenrik::SetAllMarks(bench.context, 0, true);
    const bool found = fenrik::FindFirstMatch(bench.context, 0, kMissingName,
                                              {.files = true, .wholeDrive = true});
    fenrik::ReloadPane(bench.context, 0);
    if (found) state.SkipWithError("found a name that is not there");
  }
}

// `find DIR -name NAME` with its output thrown away.
void FindName(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  fenrik::bench::TimeTool(
      state, fenrik::bench::Tool({"find", Tree(), "-name", kMissingName}, {.quiet = true}),
      "find failed");
}

// "Nach Name sel." after its dialog: every matching entry of n marked, then the status line
// counted again. The entries are made in memory; the drive only answers the free space.
void NameSelection(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const auto count = static_cast<std::size_t>(state.range(0));
  Bench bench(fs::temp_directory_path().string());
  fenrik::PaneState& pane = bench.context.panes[0];
  fenrik::SetPathText(bench.context, 0, "C:\\");
  fenrik::bench::SetEntries(pane, count, [](std::size_t i) {
    return "bericht" + std::to_string(i) + (i % 3 ? ".txt" : ".doc");
  });
  fenrik::FillList(bench.context, 0);
  for (auto _ : state) {
    fenrik::MarkByName(bench.context, 0, "*1*.txt", true, false);
    fenrik::UpdateStatus(bench.context, 0, 0, 0, fenrik::Recount::Yes);
    state.PauseTiming();
    fenrik::SetAllMarks(bench.context, 0, false);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(WholeDriveSearch)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(FindName)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(NameSelection)->MeasureProcessCPUTime()->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
