// Copy and move on the real Qt widgets (offscreen by default), beside the tools a user would use
// instead and beside the floor a minimal program reaches:
// - a tree copied by the copy engine alone (the walk without its window), by the copy command
//   with the progress window, by `cp -r` and by a plain copy_file_range tree copy;
// - one large file copied onto another file system by the copy command and by `cp`;
// - many files moved within one file system by the move engine alone, by the engine followed
//   by the reload of both panes the command makes, by the move command with the progress
//   window and its reloads, by a renameat2 loop and by `mv`.
// Every iteration starts from the same disk: what a run made is removed (or moved back) while
// the clock is stopped.
//   FENRIK_COPY_TREE=/dir/tree FENRIK_COPY_TARGET=/dir/on/the/same/fs
//   FENRIK_COPY_BIG=/path/file FENRIK_COPY_OTHER=/dir/on/another/fs
//   FENRIK_MOVE_SOURCE=/dir/of/files FENRIK_MOVE_TARGET=/dir/on/the/same/fs  qt_copy_bench
// A benchmark whose variables are not set is skipped.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_commands.h"
#include "bench_qt.h"
#include "bench_support.h"
#include "commands/copy_entry.h"
#include "commands/copy_move.h"
#include "panes/marking.h"
#include "panes/pane_state.h"
#include "platform/qt/qt_window_system.h"
#include "templates/dialog_templates.h"
#include "util/dos_date.h"

namespace {

using fenrik::bench::Env;

std::string Parent(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

std::string Name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

bool Spawn(std::vector<std::string> arguments) {
  return fenrik::bench::Tool(std::move(arguments)).Run();
}

void RemoveAll(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// The program's command context on the Qt widgets: two panes with their windows, C: = "/".
class Program : fenrik::bench::CommandRecords<fenrik::QtWindowSystem> {
 public:
  Program() : CommandRecords(fenrik::bench::Drive('C', "/"), "/") {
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

  // Shows the host directory in pane (DOS form on C:) and marks the entries named, or all.
  void Show(int pane, const std::string& directory, const std::string& marked = {}) {
    std::string dos;
    files.HostToDos(directory, dos);
    fenrik::bench::ShowAndMark(panes, windows, pane, dos, marked);
  }

  // The walk of the copy or move command without its window: what the engine itself costs.
  // copyThreads: the threads the copies may take (0: as many as the machine gives them).
  void RunEngine(bool move, unsigned copyThreads = 0) {
    const fenrik::CopyParamSet& params = state.copyParams.sets[move ? 1 : 0];
    fenrik::CopyRun run{.context = context,
                        .kind = {.move = move},
                        .params = params,
                        .switches = {.keepDate = true,
                                     .keepArchive = true,
                                     .move = move,
                                     .clearAttributes = true,
                                     .allowRename = true},
                        .targetDirectory = fenrik::GetPathText(panes, 1),
                        .copyThreads = copyThreads};
    fenrik::RunCopyWalk(run, "");
  }

  // What the move command does after its walk: both panes read again.
  void ReloadBoth() { fenrik::ReloadBothPanes(panes); }

  fenrik::CommandContext& Context() { return context; }
  void Pump() { windows.pump(); }

 private:
  fenrik::Handle main_ = fenrik::kNoHandle;
};

// ---- The floor: a tree copy that does only what cannot be left out -------------------------

bool KernelCopyTree(int from, int to) {
  DIR* directory = fdopendir(from);
  if (directory == nullptr) return false;
  bool ok = true;
  while (const struct dirent* entry = readdir(directory)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    if (entry->d_type == DT_DIR) {
      ok = ok && mkdirat(to, name, 0777) == 0;
      const int inner = openat(from, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const int outer = openat(to, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ok = ok && inner >= 0 && outer >= 0 && KernelCopyTree(inner, outer);
      if (outer >= 0) close(outer);
      continue;
    }
    const int in = openat(from, name, O_RDONLY | O_CLOEXEC);
    const int out = openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ok = ok && in >= 0 && out >= 0;
    while (ok) {
      const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
      if (copied <= 0) {
        ok = copied == 0;
        break;
      }
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
  }
  closedir(directory);
  return ok;
}

// ---- A floor that makes the engine's own system calls, on one thread ------------------------
//
// Per file what the walk and one copy thread ask of the kernel: the look at the source and its
// stored DOS attributes, the look before opening it, the source opened and looked at, a
// nameless file in the target's directory, the bytes, the kept date on the open file, the link
// that gives it its name. Per directory: the one made and looked at, the source's opened and
// looked at, the target's held and looked at. What is left between this and the engine is the
// engine's own work outside the kernel.

#if defined(__x86_64__) || defined(__aarch64__)
constexpr long kGetxattrat = 464;
#endif

void LookAtStoredAttributes(int directory, const char* name) {
#if defined(__x86_64__) || defined(__aarch64__)
  char value[512];
  struct {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
  } args{reinterpret_cast<std::uintptr_t>(value), sizeof value, 0};
  syscall(kGetxattrat, directory, name, 0, "user.DOSATTRIB", &args, sizeof args);
#endif
}

bool SameCallsCopyTree(int from, int to) {
  DIR* directory = fdopendir(from);
  if (directory == nullptr) return false;
  bool ok = true;
  while (const struct dirent* entry = readdir(directory)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    struct statx look;
    ok = ok && statx(from, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &look) == 0;
    LookAtStoredAttributes(from, name);
    struct stat info;
    if (entry->d_type == DT_DIR) {
      ok = ok && mkdirat(to, name, 0777) == 0 && fstatat(to, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
      const int inner = openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      const int outer = openat(to, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      ok = ok && inner >= 0 && outer >= 0 && fstat(inner, &info) == 0 &&
           fstat(outer, &info) == 0 && SameCallsCopyTree(inner, outer);
      if (outer >= 0) close(outer);
      continue;
    }
    ok = ok && fstatat(from, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    const int in = openat(from, name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const int out = openat(to, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    ok = ok && in >= 0 && out >= 0 && fstat(in, &info) == 0;
    off_t offset = 0;
    while (ok) {
      off_t inOffset = offset, outOffset = offset;
      const ssize_t copied = copy_file_range(in, &inOffset, out, &outOffset, std::size_t{8} << 20, 0);
      if (copied <= 0) {
        ok = copied == 0;
        break;
      }
      offset += copied;
    }
    if (in >= 0) close(in);
    const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    ok = ok && futimens(out, times) == 0;
    if (ok && linkat(out, "", to, name, AT_EMPTY_PATH) != 0) {
      // Without the right to link by descriptor, as the engine then does: through /proc.
      char path[40];
      std::snprintf(path, sizeof path, "/proc/self/fd/%d", out);
      ok = linkat(AT_FDCWD, path, to, name, AT_SYMLINK_FOLLOW) == 0;
    }
    if (out >= 0) close(out);
  }
  closedir(directory);
  return ok;
}

// ---- Tree copy ------------------------------------------------------------------------------

enum class TreeTool { Engine, EngineOneThread, Command, CpR, Kernel, SameCalls };

void TreeCopy(benchmark::State& state, TreeTool tool) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::string tree = Env("FENRIK_COPY_TREE");
  const std::string target = Env("FENRIK_COPY_TARGET");
  if (tree.empty() || target.empty()) {
    state.SkipWithError("FENRIK_COPY_TREE or FENRIK_COPY_TARGET is not set");
    return;
  }
  const std::string copy = target + "/" + Name(tree);
  RemoveAll(copy);
  Program program;
  for (auto _ : state) {
    state.PauseTiming();
    if (tool == TreeTool::Engine || tool == TreeTool::EngineOneThread ||
        tool == TreeTool::Command) {
      program.Show(0, Parent(tree), Name(tree));
      program.Show(1, target);
    }
    state.ResumeTiming();
    bool ok = true;
    switch (tool) {
      case TreeTool::Engine: program.RunEngine(false); break;
      case TreeTool::EngineOneThread: program.RunEngine(false, 1); break;
      case TreeTool::Command: fenrik::CopyCommand(program.Context()); break;
      case TreeTool::CpR: ok = Spawn({"cp", "-r", tree, copy}); break;
      case TreeTool::Kernel:
      case TreeTool::SameCalls: {
        ok = mkdir(copy.c_str(), 0777) == 0;
        const int from = open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int to = open(copy.c_str(),
                            (tool == TreeTool::Kernel ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
        ok = ok && (tool == TreeTool::Kernel ? KernelCopyTree(from, to)
                                             : SameCallsCopyTree(from, to));
        if (to >= 0) close(to);
        break;
      }
    }
    state.PauseTiming();
    program.Pump();  // what the command left to paint belongs to it, but not to the next run
    const bool complete = std::filesystem::exists(copy + "/.complete");
    RemoveAll(copy);  // drops the copy's dirty pages: no write-back falls into the next run
    sync();
    state.ResumeTiming();
    if (!ok || !complete) {
      state.SkipWithError("the copy failed or is incomplete");
      break;
    }
  }
}

// ---- One large file onto another file system -------------------------------------------------

void BigCopy(benchmark::State& state, bool withCp) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::string big = Env("FENRIK_COPY_BIG");
  const std::string other = Env("FENRIK_COPY_OTHER");
  if (big.empty() || other.empty()) {
    state.SkipWithError("FENRIK_COPY_BIG or FENRIK_COPY_OTHER is not set");
    return;
  }
  const std::string copy = other + "/" + Name(big);
  RemoveAll(copy);
  Program program;
  for (auto _ : state) {
    state.PauseTiming();
    if (!withCp) {
      program.Show(0, Parent(big), Name(big));
      program.Show(1, other);
    }
    state.ResumeTiming();
    bool ok = true;
    if (withCp) {
      ok = Spawn({"cp", big, copy});
    } else {
      fenrik::CopyCommand(program.Context());
    }
    state.PauseTiming();
    ok = ok && std::filesystem::file_size(copy) == std::filesystem::file_size(big);
    RemoveAll(copy);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the copy failed");
      break;
    }
  }
}

// ---- Many files moved within one file system ------------------------------------------------

enum class MoveTool { Engine, EngineReload, Command, Renameat2, Mv };

std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

bool RenameAll(const std::string& from, const std::string& to,
               const std::vector<std::string>& names) {
  const int source = open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int target = open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool ok = source >= 0 && target >= 0;
  for (const std::string& name : names) {
    if (!ok) break;
    ok = renameat2(source, name.c_str(), target, name.c_str(), RENAME_NOREPLACE) == 0;
  }
  if (source >= 0) close(source);
  if (target >= 0) close(target);
  return ok;
}

void MoveFiles(benchmark::State& state, MoveTool tool) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::string source = Env("FENRIK_MOVE_SOURCE");
  const std::string target = Env("FENRIK_MOVE_TARGET");
  if (source.empty() || target.empty()) {
    state.SkipWithError("FENRIK_MOVE_SOURCE or FENRIK_MOVE_TARGET is not set");
    return;
  }
  const std::vector<std::string> names = NamesIn(source);
  Program program;
  for (auto _ : state) {
    state.PauseTiming();
    if (tool == MoveTool::Engine || tool == MoveTool::EngineReload ||
        tool == MoveTool::Command) {
      program.Show(0, source);
      program.Show(1, target);
    }
    state.ResumeTiming();
    bool ok = true;
    switch (tool) {
      case MoveTool::Engine: program.RunEngine(true); break;
      case MoveTool::EngineReload:
        program.RunEngine(true);
        program.ReloadBoth();
        break;
      case MoveTool::Command: fenrik::MoveCommand(program.Context()); break;
      case MoveTool::Renameat2: ok = RenameAll(source, target, names); break;
      case MoveTool::Mv:
        ok = Spawn({"find", source, "-mindepth", "1", "-maxdepth", "1", "-exec", "mv", "-t",
                    target, "{}", "+"});
        break;
    }
    state.PauseTiming();
    program.Pump();
    const bool moved = std::filesystem::is_empty(source);
    ok = RenameAll(target, source, names) && ok;  // back for the next run
    state.ResumeTiming();
    if (!ok || !moved) {
      state.SkipWithError("the move failed or left files behind");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}

void TreeCopyEngine(benchmark::State& state) { TreeCopy(state, TreeTool::Engine); }
void TreeCopyEngineOneThread(benchmark::State& state) {
  TreeCopy(state, TreeTool::EngineOneThread);
}
void TreeCopyCommand(benchmark::State& state) { TreeCopy(state, TreeTool::Command); }
void TreeCopyCpR(benchmark::State& state) { TreeCopy(state, TreeTool::CpR); }
void TreeCopyKernel(benchmark::State& state) { TreeCopy(state, TreeTool::Kernel); }
void TreeCopySameCalls(benchmark::State& state) { TreeCopy(state, TreeTool::SameCalls); }
void BigCopyCommand(benchmark::State& state) { BigCopy(state, false); }
void BigCopyCp(benchmark::State& state) { BigCopy(state, true); }
void MoveEngine(benchmark::State& state) { MoveFiles(state, MoveTool::Engine); }
void MoveEngineReload(benchmark::State& state) { MoveFiles(state, MoveTool::EngineReload); }
void MoveCommand(benchmark::State& state) { MoveFiles(state, MoveTool::Command); }
void MoveRenameat2(benchmark::State& state) { MoveFiles(state, MoveTool::Renameat2); }
void MoveMv(benchmark::State& state) { MoveFiles(state, MoveTool::Mv); }

// bench/compare_copy.sh runs repetitions (one copy each) in random interleaving, so that a change of the
// machine's load hits every side alike.
BENCHMARK(TreeCopyEngine)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TreeCopyEngineOneThread)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TreeCopyCommand)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TreeCopyCpR)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TreeCopyKernel)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TreeCopySameCalls)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BigCopyCommand)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BigCopyCp)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(MoveEngine)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(MoveEngineReload)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(MoveCommand)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(MoveRenameat2)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(MoveMv)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return fenrik::bench::RunQtBenchmarks(argc, argv); }
