// A program call over n marked entries with "Alle Dateien übergeben": the command line
// builder collects every entry, and each full line of 32,767 bytes is split and its arguments
// mapped to host paths. At 5,000 and 10,000 entries, to show it stays linear; beside xargs,
// which builds the same lines from the same names and starts /bin/true for each, and our own
// build with those starts of /bin/true (waited for, as xargs does).
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_windows.h"
#include "dialogs/dialog_context.h"
#include "launch/command_builder.h"
#include "launch/launch_context.h"
#include "launch/program_start.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_process.h"

namespace {

using fenrik::Handle;

// Just enough of a window system for a program call: the path fields' texts, a wait that
// sleeps a little instead of handling events.
class PathFieldsOnly final : public BenchWindows {
 public:
  std::string getText(Handle control, std::size_t) const override {
    return control == kLeftPath ? "C:\\BENCH" : control == kRightPath ? "C:\\" : "";
  }
  void pumpExcludingInput(int) override {
    const timespec pause{0, 20000};
    nanosleep(&pause, nullptr);
  }

  static constexpr Handle kLeftPath = 10;
  static constexpr Handle kRightPath = 20;
};

// Counts the starts and checks nothing: the build and the split are what is measured.
class CountStarts final : public fenrik::ProcessService {
 public:
  fenrik::StartedProgram Start(const fenrik::ProgramStart& start) override {
    ++starts;
    arguments += start.arguments.size();
    return {fenrik::StartStatus::Started, 1};
  }
  bool IsRunning(fenrik::ProcessId) override { return false; }
  std::size_t starts = 0;
  std::size_t arguments = 0;
};

// Names as a pane holds them, with a few that need quotes.
std::string EntryName(std::size_t i) {
  char name[64];
  std::snprintf(name, sizeof name, i % 10 == 0 ? "Bericht %06zu final.txt" : "datei_%06zu.txt",
                i);
  return name;
}

struct Call {
  Call() {
    const std::string temporary = std::filesystem::temp_directory_path().string();
    files.emplace(fenrik::bench::Drive('C', temporary), "", temporary);
    panes.emplace(windows, *files);
    panes->panes[0].pathField = PathFieldsOnly::kLeftPath;
    panes->panes[1].pathField = PathFieldsOnly::kRightPath;
    button.commandTemplate = "/bin/true #D";
    button.passFiles = 1;
    button.passAllFiles = 1;
    button.callRepeatedly = 1;
  }

  // What the walk does for the marked entries: one step each, then the rest is started.
  void Run(fenrik::ProcessService& processes, const std::vector<std::string>& entries) {
    fenrik::DialogContext dialogs(windows);
    fenrik::LaunchContext context{*panes, dialogs, processes};
    fenrik::ProgramCallRun run;
    for (const std::string& entry : entries) {
      fenrik::BuildCommandForEntry(context, button, run, entry);
    }
    fenrik::StartPendingCommand(context, button, run);
  }

  PathFieldsOnly windows;
  std::optional<fenrik::HostFileSystem> files;
  std::optional<fenrik::PanesContext> panes;
  fenrik::ActionButton button;
};

std::vector<std::string> Entries(std::size_t count) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back("C:\\BENCH\\" + EntryName(i));
  return entries;
}

void BuildAndSplit(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::vector<std::string> entries = Entries(static_cast<std::size_t>(state.range(0)));
  Call call;
  CountStarts processes;
  for (auto _ : state) call.Run(processes, entries);
  if (processes.arguments != entries.size() * state.iterations() + processes.starts) {
    state.SkipWithError("an entry went missing");
  }
  state.counters["lines"] =
      static_cast<double>(processes.starts) / static_cast<double>(state.iterations());
}

void BuildAndStartTrue(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const std::vector<std::string> entries = Entries(static_cast<std::size_t>(state.range(0)));
  Call call;
  call.button.waitForEnd = 1;
  fenrik::HostProcessService processes;
  for (auto _ : state) call.Run(processes, entries);
}

// xargs over the same names (host paths, NUL-separated), at the same line limit.
void XargsTrue(benchmark::State& state) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::string list = std::filesystem::temp_directory_path() / "fenrik-bench-xargs-names";
  {
    std::ofstream out(list, std::ios::binary);
    const std::string root = std::filesystem::temp_directory_path().string() + "/BENCH/";
    for (std::size_t i = 0; i < count; ++i) out << root << EntryName(i) << '\0';
  }
  fenrik::bench::TimeTool(
      state, fenrik::bench::Tool({"xargs", "-0", "-s", "32767", "true"}, {.input = list.c_str()}),
      "xargs failed");
  std::filesystem::remove(list);
}

}  // namespace

BENCHMARK(BuildAndSplit)->MeasureProcessCPUTime()->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildAndStartTrue)->MeasureProcessCPUTime()->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(XargsTrue)->MeasureProcessCPUTime()->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
