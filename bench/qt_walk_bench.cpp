// The commands that walk marked entries, run whole on the real Qt widgets, each twice alike:
// once with the progress window as the program shows it (copy and move open it at once, delete
// after half a second of work), once with the window refused by the window system (the path a
// walk takes when its window cannot be made). The same command, the same panes, the same
// reloads: what differs is the window alone. Beside them `rm -rf` on the same trees, the tool a
// user would delete with instead.
// - "Lösche" on a tree of 20,000 files in 2,040 directories and on a flat directory of 100,000;
// - "Kopiere" of that tree into an empty directory of the same file system;
// - "Verschiebe" of 100,000 files into another directory of the same file system.
// Every iteration starts from the same disk: what a run made is removed (or moved back) while
// the clock is stopped.
//   FENRIK_WALK_BENCH_DIR=/dir/on/the/disk qt_walk_bench   (offscreen unless QT_QPA_PLATFORM
//   says otherwise; under Xvfb run it with QT_QPA_PLATFORM=xcb)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_commands.h"
#include "bench_qt.h"
#include "bench_support.h"
#include "commands/copy_move.h"
#include "commands/entry_commands.h"
#include "panes/marking.h"
#include "panes/pane_state.h"
#include "platform/qt/qt_window_system.h"
#include "templates/dialog_templates.h"
#include "util/dos_date.h"

namespace {

namespace fs = std::filesystem;
using fenrik::Handle;

constexpr int kFlatFiles = 100000;

const std::string& Root() {
  static const std::string root =
      fenrik::bench::GivenOr("FENRIK_WALK_BENCH_DIR", [] { return "/tmp/fenrik-walk-bench"; });
  return root;
}

// The real widgets, with every question answered as the user who started the command would
// (OK, or the safe answer of a box, which is counted: a run that showed one measured something
// else) and, when asked to, the progress window refused.
class BenchQtWindows final : public fenrik::QtWindowSystem {
 public:
  int runModal(const fenrik::DialogTemplate*, Handle, fenrik::DialogProcedure&) override {
    return fenrik::kIdOk;
  }
  fenrik::MessageResult messageBox(Handle, std::string_view, std::string_view,
                                   fenrik::MessageButtons buttons, fenrik::MessageIcon) override {
    ++boxes;
    return buttons == fenrik::MessageButtons::Ok ? fenrik::MessageResult::Ok
                                                 : fenrik::MessageResult::Cancel;
  }
  Handle openModeless(const fenrik::DialogTemplate* dialog, Handle owner,
                      fenrik::DialogProcedure& procedure) override {
    if (!progressWindow) return fenrik::kNoHandle;
    ++windowsOpened;
    return QtWindowSystem::openModeless(dialog, owner, procedure);
  }

  bool progressWindow = true;
  int boxes = 0;
  int windowsOpened = 0;
};

// The program's command context on the widgets: two panes with their windows, C: = the
// benchmark's directory.
class Program : public fenrik::bench::CommandRecords<BenchQtWindows> {
 public:
  explicit Program(bool progressWindow)
      : CommandRecords(fenrik::bench::Drive('C', Root()), Root()) {
    windows.progressWindow = progressWindow;
    main_ = windows.createMainWindow("Fenrik", {40, 40, 820, 620}, events);
    panes.mainWindow = main_;
    dialogs.owner = main_;
    dialogs.findTemplate = fenrik::FindDialogTemplate;
    for (int pane = 0; pane < 2; ++pane) {
      fenrik::PaneState& shown = panes.panes[static_cast<std::size_t>(pane)];
      fenrik::InitPane(shown, fenrik::PackDosDateTime(system.Now()));
      fenrik::bench::AttachScreenControls(windows, main_, shown, 4 + pane * 410);
    }
    windows.pump();
  }
  ~Program() {
    windows.destroyWindow(main_);
    windows.pump();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Shows the directory below the benchmark's in pane (".": the benchmark's own) and, in the
  // left pane, marks the entry named, or every entry when name is empty.
  void Show(int pane, const std::string& directory, const std::string& marked = {}) {
    const std::string dos = directory == "." ? "C:\\" : "C:\\" + directory;
    fenrik::bench::ShowAndMark(panes, windows, pane, dos, marked);
  }

 private:
  Handle main_ = fenrik::kNoHandle;
};

using fenrik::bench::FlatName;

void MakeTree(const std::string& top) { fenrik::bench::MakeSmallTree(top); }
void MakeFlat(const std::string& top) { fenrik::bench::MakeFlatFiles(top, kFlatFiles); }

void Fail(benchmark::State& state, const Program& program, bool done, const char* what) {
  if (!done || program.windows.boxes != 0) state.SkipWithError(what);
}

// ---- Lösche ---------------------------------------------------------------------------------

enum class Side { Window, NoWindow, Tool };

void Delete(benchmark::State& state, void (*make)(const std::string&), Side side) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::string name = "victim";
  const std::string top = Root() + "/" + name;
  Program program(side == Side::Window);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(top);
    make(top);
    sync();  // the made tree's write-back falls into no run
    program.windows.windowsOpened = 0;
    program.Show(0, ".", name);
    state.ResumeTiming();
    bool done = true;
    if (side == Side::Tool) {
      done = fenrik::bench::Tool({"rm", "-rf", name}, {.directory = Root().c_str()}).Run();
    } else {
      fenrik::DeleteCommand(program.context);
      program.windows.pump();  // what the command left to paint belongs to it
    }
    state.PauseTiming();
    Fail(state, program, done && !fs::exists(top), "not all deleted");
    state.counters["windows"] = program.windows.windowsOpened;
    state.ResumeTiming();
  }
}

void DeleteTreeWithWindow(benchmark::State& state) { Delete(state, MakeTree, Side::Window); }
void DeleteTreeWithoutWindow(benchmark::State& state) { Delete(state, MakeTree, Side::NoWindow); }
void RmRfTree(benchmark::State& state) { Delete(state, MakeTree, Side::Tool); }
void DeleteFlatWithWindow(benchmark::State& state) { Delete(state, MakeFlat, Side::Window); }
void DeleteFlatWithoutWindow(benchmark::State& state) { Delete(state, MakeFlat, Side::NoWindow); }
void RmRfFlat(benchmark::State& state) { Delete(state, MakeFlat, Side::Tool); }

// ---- Kopiere --------------------------------------------------------------------------------

const std::string& CopySource() {
  static const std::string top = [] {
    const std::string path = Root() + "/copy/tree";
    if (!fs::exists(path + "/a39/b49/f9.dat")) {
      fs::remove_all(path);
      MakeTree(path);
    }
    fs::create_directories(Root() + "/copy/target");
    return path;
  }();
  return top;
}

void CopyTree(benchmark::State& state, bool window) {
  const std::string& tree = CopySource();
  const std::string copy = Root() + "/copy/target/tree";
  fs::remove_all(copy);
  Program program(window);
  for (auto _ : state) {
    state.PauseTiming();
    program.Show(0, "copy", "tree");
    program.Show(1, "copy\\target");
    state.ResumeTiming();
    fenrik::CopyCommand(program.context);
    program.windows.pump();
    state.PauseTiming();
    const bool complete = fs::exists(copy + "/a39/b49/f9.dat");
    fs::remove_all(copy);  // drops the copy's dirty pages: no write-back falls into the next run
    sync();
    Fail(state, program, complete, "the copy failed or is incomplete");
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(tree);
}

void CopyTreeWithWindow(benchmark::State& state) { CopyTree(state, true); }
void CopyTreeWithoutWindow(benchmark::State& state) { CopyTree(state, false); }

// ---- Verschiebe -----------------------------------------------------------------------------

const std::string& MoveSource() {
  static const std::string top = [] {
    const std::string path = Root() + "/move/source";
    if (!fs::exists(path + "/" + FlatName(kFlatFiles - 1))) {
      fs::remove_all(Root() + "/move");
      MakeFlat(path);
    }
    fs::create_directories(Root() + "/move/target");
    return path;
  }();
  return top;
}

bool MoveBack(const std::string& from, const std::string& to) {
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::rename(entry.path(), to + "/" + entry.path().filename().string(), failed);
    if (failed) return false;
  }
  return true;
}

void MoveFlat(benchmark::State& state, bool window) {
  const std::string& source = MoveSource();
  const std::string target = Root() + "/move/target";
  Program program(window);
  for (auto _ : state) {
    state.PauseTiming();
    program.Show(0, "move\\source");
    program.Show(1, "move\\target");
    state.ResumeTiming();
    fenrik::MoveCommand(program.context);
    program.windows.pump();
    state.PauseTiming();
    const bool moved = fs::is_empty(source);
    Fail(state, program, MoveBack(target, source) && moved, "the move failed or left files");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFlatFiles));
}

void MoveFlatWithWindow(benchmark::State& state) { MoveFlat(state, true); }
void MoveFlatWithoutWindow(benchmark::State& state) { MoveFlat(state, false); }

}  // namespace

// bench/compare_qtwalk.sh runs repetitions (one command each) in random interleaving, so that a
// change of the machine's load hits every side alike.
#define WALK_BENCHMARK(name) \
  BENCHMARK(name)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()
WALK_BENCHMARK(DeleteTreeWithWindow);
WALK_BENCHMARK(DeleteTreeWithoutWindow);
WALK_BENCHMARK(RmRfTree);
WALK_BENCHMARK(DeleteFlatWithWindow);
WALK_BENCHMARK(DeleteFlatWithoutWindow);
WALK_BENCHMARK(RmRfFlat);
WALK_BENCHMARK(CopyTreeWithWindow);
WALK_BENCHMARK(CopyTreeWithoutWindow);
WALK_BENCHMARK(MoveFlatWithWindow);
WALK_BENCHMARK(MoveFlatWithoutWindow);

int main(int argc, char** argv) { return fenrik::bench::RunQtBenchmarks(argc, argv); }
