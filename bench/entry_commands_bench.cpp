// The commands that change entries in place, run as the program runs them (the walk, the
// lookups, the pane kept in step; no screen), beside the tools a user would use instead on
// the same data:
// - "Lösche" on a tree of 20,000 files in 2,040 directories and on a flat directory of
//   100,000 files, beside `rm -rf`;
// - "Touch" on 100,000 files beside `touch`, "Attribute Setzen" (read-only on, then off)
//   beside `chmod a-w` and `chmod u+w`; "Touch" on a marked tree of 20,000 files beside
//   `find -type f -exec touch {} +`.
//   FENRIK_ENTRY_BENCH_DIR=/dir/on/the/disk entry_commands_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_commands.h"
#include "bench_panes.h"
#include "bench_support.h"
#include "commands/entry_commands.h"
#include "panes/pane_state.h"
#include "templates/dialog_templates.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFlatFiles = 100000;

const std::string& Root() {
  static const std::string root =
      fenrik::bench::GivenOr("FENRIK_ENTRY_BENCH_DIR", [] { return "/tmp/fenrik-entry-bench"; });
  return root;
}

using fenrik::bench::FlatName;

void MakeTree(const std::string& top) { fenrik::bench::MakeSmallTree(top); }
void MakeFlat(const std::string& top) { fenrik::bench::MakeFlatFiles(top, kFlatFiles); }

// A tool over every file of the flat directory, 20,000 names a call, as xargs would.
bool RunOverFlat(const std::vector<std::string>& tool, const std::string& directory,
                 bool setup = false) {
  for (int start = 0; start < kFlatFiles; start += 20000) {
    std::vector<std::string> argv = tool;
    for (int i = start; i < start + 20000 && i < kFlatFiles; ++i) argv.push_back(FlatName(i));
    if (!fenrik::bench::Tool(std::move(argv), {.directory = directory.c_str(), .setup = setup}).Run()) return false;
  }
  return true;
}

// The program's records around one pane on drive C:, the benchmark's directory.
struct Program : fenrik::bench::PaneProgram {
  Program() : PaneProgram(Root()) {}
  void Show(const std::string& path) {
    fenrik::SetPathText(panes, 0, path);
    fenrik::ReloadPane(panes, 0);
  }
  // Marks the entry of that name, or every entry when name is empty.
  void Mark(const std::string& name) {
    fenrik::PaneState& pane = panes.panes[0];
    for (std::size_t line = 0; line < pane.entries.size(); ++line) {
      if (name.empty() || pane.entries[line].name == name) {
        windows.setLineSelected(pane.list, static_cast<int>(line), true);
      }
    }
    fenrik::UpdateStatus(panes, 0, 0, 0, fenrik::Recount::Yes);
  }
};

void Delete(benchmark::State& state, void (*make)(const std::string&), bool withRm) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::string name = "victim";
  const std::string top = Root() + "/" + name;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(top);
    make(top);
    Program program;
    program.Show("C:\\");
    program.Mark(name);
    state.ResumeTiming();
    if (withRm) {
      if (!fenrik::bench::Tool({"rm", "-rf", name}, {.directory = Root().c_str()}).Run()) {
        state.SkipWithError("rm -rf failed");
      }
    } else {
      fenrik::DeleteCommand(program.context);
    }
    state.PauseTiming();
    if (fs::exists(top) || program.windows.boxes != 0) state.SkipWithError("not all deleted");
    state.ResumeTiming();
  }
}

void DeleteTree(benchmark::State& state) { Delete(state, MakeTree, false); }
void RmRfTree(benchmark::State& state) { Delete(state, MakeTree, true); }
void DeleteFlat(benchmark::State& state) { Delete(state, MakeFlat, false); }
void RmRfFlat(benchmark::State& state) { Delete(state, MakeFlat, true); }

const std::string& FlatForChanges() {
  static const std::string top = [] {
    const std::string path = Root() + "/changes";
    if (!fs::exists(path + "/" + FlatName(kFlatFiles - 1))) MakeFlat(path);
    return path;
  }();
  return top;
}

// The system calls the commands cannot do without, per file, in a plain loop relative to
// the open directory: a look at the entry (statx as a search makes it, fstatat as chmod's),
// the read of its stored DOS attributes (getxattrat) and the change itself. What a command
// costs beyond this is its own; the ratio of this loop to the tool is as near as a command
// that keeps the stored attributes can come.
bool SystemCallFloor(const std::string& directory, bool touch, bool readOnly) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) & ~1L, 0}};
  bool done = true;
  for (int i = 0; i < kFlatFiles && done; ++i) {
    const std::string name = FlatName(i);
    struct statx look;
    struct stat info;
    const bool looked =
        touch ? statx(fd, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                      STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO |
                          STATX_CTIME,
                      &look) == 0
              : fstatat(fd, name.c_str(), &info, 0) == 0;
    fenrik::bench::ReadStoredAttributesAt(fd, name.c_str());
    done = looked && (touch ? utimensat(fd, name.c_str(), times, 0)
                            : fchmodat(fd, name.c_str(),
                                       readOnly ? info.st_mode & 0555 : info.st_mode | 0200, 0)) == 0;
  }
  close(fd);
  return done;
}

enum class Side { Command, Tool, Floor };

// The calling thread's user and system CPU seconds: the command and the floor run on it, so
// the split shows whether what a command costs beyond its floor is its own work or the
// kernel's.
std::pair<double, double> ThreadCpuSeconds() {
  struct rusage usage {};
  getrusage(RUSAGE_THREAD, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// Each round changes every file: touch gives a new time, the attributes alternate between
// read-only and writable.
void Change(benchmark::State& state, bool touch, Side side) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::string& top = FlatForChanges();
  Program program;
  program.Show("C:\\changes");
  bool readOnly = true;
  double user = 0;
  double system = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program.Mark("");
    program.state.setAttrMasks = readOnly ? fenrik::SetAttrMasks{0xFFFF, fenrik::kAttrReadOnly}
                                          : fenrik::SetAttrMasks{0xFFFE, 0};
    const auto [userBefore, systemBefore] = ThreadCpuSeconds();
    state.ResumeTiming();
    bool done = true;
    if (side == Side::Floor) {
      done = SystemCallFloor(top, touch, readOnly);
    } else if (touch && side == Side::Tool) {
      done = RunOverFlat({"touch"}, top);
    } else if (touch) {
      fenrik::TouchCommand(program.context);
    } else if (side == Side::Tool) {
      done = RunOverFlat({"chmod", readOnly ? "a-w" : "u+w"}, top);
    } else {
      fenrik::SetAttributesCommand(program.context);
    }
    state.PauseTiming();
    const auto [userAfter, systemAfter] = ThreadCpuSeconds();
    user += userAfter - userBefore;
    system += systemAfter - systemBefore;
    state.ResumeTiming();
    readOnly = !readOnly;
    if (!done || program.windows.boxes != 0) state.SkipWithError("the change failed");
  }
  state.counters["user_ms"] = benchmark::Counter(user * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["sys_ms"] = benchmark::Counter(system * 1e3, benchmark::Counter::kAvgIterations);
  if (!readOnly) RunOverFlat({"chmod", "u+w"}, top, true);  // an odd count of rounds left it so
}

// Touch on a marked directory: every file of its tree (20,000 in 2,040 directories), found
// by the walk, beside `find -type f -exec touch {} +` on the same tree.
void TouchTree(benchmark::State& state, bool withTool) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  if (!fs::exists(Root() + "/touched")) MakeTree(Root() + "/touched");
  Program program;
  program.Show("C:\\");
  for (auto _ : state) {
    state.PauseTiming();
    program.Mark("touched");
    state.ResumeTiming();
    bool done = true;
    if (withTool) {
      done = fenrik::bench::Tool({"find", "touched", "-type", "f", "-exec", "touch", "{}", "+"},
                                 {.directory = Root().c_str()})
                 .Run();
    } else {
      fenrik::TouchCommand(program.context);
    }
    if (!done || program.windows.boxes != 0) state.SkipWithError("the touch failed");
  }
}
void TouchTreeCommand(benchmark::State& state) { TouchTree(state, false); }
void TouchTreeTool(benchmark::State& state) { TouchTree(state, true); }

void TouchFlat(benchmark::State& state) { Change(state, true, Side::Command); }
void TouchTool(benchmark::State& state) { Change(state, true, Side::Tool); }
void TouchFloor(benchmark::State& state) { Change(state, true, Side::Floor); }
void SetAttributesFlat(benchmark::State& state) { Change(state, false, Side::Command); }
void ChmodTool(benchmark::State& state) { Change(state, false, Side::Tool); }
void ChmodFloor(benchmark::State& state) { Change(state, false, Side::Floor); }

// bench/compare_entry_commands.sh runs repetitions in random interleaving, so that a change
// of the machine's load hits both sides alike.
BENCHMARK(DeleteTree)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(RmRfTree)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(DeleteFlat)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(RmRfFlat)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TouchTreeCommand)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TouchTreeTool)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TouchFlat)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TouchTool)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(TouchFloor)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(SetAttributesFlat)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ChmodTool)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ChmodFloor)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
