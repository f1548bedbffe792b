// "Papierkorb" on many entries, run as the program runs it (the question answered, the walk,
// the pane kept in step; no screen), beside `gio trash`, which a desktop user would use
// instead, and beside a plain `mv` of the same entries into a trash directory, the floor
// (renames alone, no info files written, nothing waited for):
// - a flat directory of 1,000 and of 10,000 files, every file marked;
// - one directory holding a tree of 1,000 and of 10,000 files (100 to a directory), marked.
// The trash is $XDG_DATA_HOME/Trash below the benchmark's directory (XDG_DATA_HOME and HOME are
// set to it, so that neither side ever touches the user's own trash); it is emptied and the
// files are made and written back to the disk before each run.
//   FENRIK_TRASH_BENCH_DIR=/dir/on/the/disk trash_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_commands.h"
#include "bench_panes.h"
#include "bench_support.h"
#include "commands/trash_command.h"
#include "templates/dialog_templates.h"

namespace {

namespace fs = std::filesystem;

const std::string& Root() {
  static const std::string root = [] {
    std::string path =
        fenrik::bench::GivenOr("FENRIK_TRASH_BENCH_DIR", [] { return "/tmp/fenrik-trash-bench"; });
    fs::create_directories(path + "/data");
    setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
    setenv("HOME", path.c_str(), 1);
    return path;
  }();
  return root;
}

std::string TrashFiles() { return Root() + "/data/Trash/files"; }

constexpr char kVictim[] = "victim";

// count files, flat in top or 100 to a directory below it.
void Make(const std::string& top, int count, bool tree) {
  if (!tree) {
    fenrik::bench::MakeFlatFiles(top, count);
    return;
  }
  for (int d = 0; d * 100 < count; ++d) {
    const std::string inner = top + "/d" + std::to_string(d);
    fs::create_directories(inner);
    for (int f = 0; f < 100 && d * 100 + f < count; ++f) {
      fenrik::bench::WriteSmallFile(inner + "/" + fenrik::bench::FlatName(f));
    }
  }
}

struct Program : fenrik::bench::PaneProgram {
  Program() : PaneProgram(Root()) {}
};

enum class Side { Command, Gio, Mv };

void Trash(benchmark::State& state, bool tree, Side side) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const int count = static_cast<int>(state.range(0));
  const std::string top = Root() + "/" + kVictim;
  // The flat directory's files are named, the tree goes as its one directory.
  const std::string directory = tree ? Root() : top;
  std::vector<std::string> names;
  if (tree) {
    names.push_back(kVictim);
  } else {
    for (int i = 0; i < count; ++i) names.push_back(fenrik::bench::FlatName(i));
  }
  // Made and ended outside the timing: the program lives on after a command, and the sizes of
  // trashed directories are counted on a thread of the file system's own meanwhile.
  std::optional<Program> program;
  for (auto _ : state) {
    state.PauseTiming();
    program.reset();
    fs::remove_all(Root() + "/data/Trash");
    fs::remove_all(top);
    Make(top, count, tree);
    if (side == Side::Mv) fs::create_directories(TrashFiles());
    program.emplace();
    fenrik::bench::ShowAndMark(program->panes, program->windows, 0,
                               tree ? "C:\\" : std::string("C:\\") + kVictim, tree ? kVictim : "");
    sync();  // what was made is on the disk: a run waits for its own writes only
    state.ResumeTiming();
    bool done = true;
    if (side == Side::Command) {
      fenrik::TrashCommand(program->context);
    } else {
      std::vector<std::string> argv =
          side == Side::Gio ? std::vector<std::string>{"gio", "trash", "--"}
                            : std::vector<std::string>{"mv", "-t", TrashFiles(), "--"};
      argv.insert(argv.end(), names.begin(), names.end());
      done = fenrik::bench::Tool(std::move(argv), {.directory = directory.c_str()}).Run();
    }
    state.PauseTiming();
    const auto inTrash = std::distance(fs::directory_iterator(TrashFiles()), {});
    if (!done || program->windows.boxes != 0 || inTrash != static_cast<long>(names.size()) ||
        (tree ? fs::exists(top) : !fs::is_empty(top))) {
      state.SkipWithError("not everything went to the trash");
    }
    state.ResumeTiming();
  }
}

void TrashFlat(benchmark::State& state) { Trash(state, false, Side::Command); }
void GioTrashFlat(benchmark::State& state) { Trash(state, false, Side::Gio); }
void MvFlat(benchmark::State& state) { Trash(state, false, Side::Mv); }
void TrashTree(benchmark::State& state) { Trash(state, true, Side::Command); }
void GioTrashTree(benchmark::State& state) { Trash(state, true, Side::Gio); }
void MvTree(benchmark::State& state) { Trash(state, true, Side::Mv); }

}  // namespace

// bench/compare_trash.sh runs repetitions in random interleaving, so that a change of the
// machine's load (and of its disk's) hits every side alike.
#define TRASH_BENCHMARK(name)                                                            \
  BENCHMARK(name)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond) \
      ->Iterations(1)->UseRealTime()
TRASH_BENCHMARK(TrashFlat);
TRASH_BENCHMARK(GioTrashFlat);
TRASH_BENCHMARK(MvFlat);
TRASH_BENCHMARK(TrashTree);
TRASH_BENCHMARK(GioTrashTree);
TRASH_BENCHMARK(MvTree);

BENCHMARK_MAIN();
