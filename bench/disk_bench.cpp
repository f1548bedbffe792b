// "Info Disk" on a drive mapped to a tree of 200,000 entries (the whole command: the count
// and the report) beside `du -sx` of the same tree, and "Bytes zählen" over the tree's marked
// top directories beside `du -sx` of those directories.
//   FENRIK_DISK_TREE=/some/tree disk_bench   (without it a tree is made in /tmp)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_windows.h"
#include "commands/byte_count.h"
#include "commands/command_context.h"
#include "commands/disk_info.h"
#include "panes/marking.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_system_info.h"

extern char** environ;

namespace {

using fenrik::Handle;

// 20 top directories of 100 directories of 99 files of 0 to 6 bytes, one in ten hidden:
// 2,020 directories and 198,000 files.
std::string MakeTree() {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / "fenrik-bench-200000-tree";
  if (!std::filesystem::exists(root / "t19" / "s99" / "f98")) {
    for (int top = 0; top < 20; ++top) {
      for (int sub = 0; sub < 100; ++sub) {
        const std::filesystem::path dir =
            root / ("t" + std::to_string(top)) / ("s" + std::to_string(sub));
        std::filesystem::create_directories(dir);
        for (int file = 0; file < 99; ++file) {
          const std::string name = (file % 10 == 0 ? ".f" : "f") + std::to_string(file);
          std::ofstream(dir / name) << std::string(static_cast<std::size_t>(file % 7), 'x');
        }
      }
    }
  }
  return root.string();
}

const std::string& Tree() {
  static const std::string tree = [] {
    const char* given = std::getenv("FENRIK_DISK_TREE");
    return given != nullptr ? std::string(given) : MakeTree();
  }();
  return tree;
}

// Only what the two commands touch: a path field, one list with marks, the report's box.
class ReportOnly final : public BenchWindows {
 public:
  std::string getText(Handle control, std::size_t) const override {
    return control == kPath ? "T:\\" : std::string();
  }
  fenrik::MessageResult messageBox(Handle, std::string_view text, std::string_view,
                                   fenrik::MessageButtons, fenrik::MessageIcon) override {
    report = std::string(text);
    return fenrik::MessageResult::Ok;
  }

  static constexpr Handle kPath = 10;
  std::string report;
};

class NoShell final : public fenrik::ShellHooks {
 public:
  void SetActivePane(int) override {}
  void ShowButtonCaptions() override {}
  void ShowActionCaption(int, int) override {}
  void SaveConfiguration() override {}
  void Relayout() override {}
  fenrik::FontSlots& Fonts() override { return fonts; }
  fenrik::LayoutMetrics& Metrics() override { return metrics; }
  fenrik::FontSlots fonts{};
  fenrik::LayoutMetrics metrics;
};

// The program's command records around drive T: = the tree, pane 0 showing its root.
struct Commands {
  Commands()
      : files([] {
          fenrik::DriveTable table;
          table.roots[fenrik::DriveIndex('T')] = Tree();
          return table;
        }(), "", Tree()),
        panes(windows, files),
        dialogs(windows, 1),
        context{panes, dialogs, buttons, state, {.windows = windows, .files = files,
                                                 .system = system}, shell} {
    fenrik::AttachWindows(panes.panes[0], ReportOnly::kPath, 11, 12);
    fenrik::AttachWindows(panes.panes[1], ReportOnly::kPath, 11, 12);
  }

  ReportOnly windows;
  fenrik::HostFileSystem files;
  fenrik::HostSystemInfo system;
  fenrik::PanesContext panes;
  fenrik::DialogContext dialogs;
  fenrik::ButtonState buttons;
  fenrik::CommandState state;
  NoShell shell;
  fenrik::CommandContext context;
};

void CheckReport(benchmark::State& state, const std::string& report) {
  if (report.find("198000 Dateien") == std::string::npos) {
    state.SkipWithError(("the count is wrong:\n" + report).c_str());
  }
}

void InfoDisk(benchmark::State& state) {
  Commands commands;
  for (auto _ : state) {
    fenrik::DiskInfoCommand(commands.context);
  }
  CheckReport(state, commands.windows.report);
}

void CountBytesOfTheMarkedDirectories(benchmark::State& state) {
  Commands commands;
  fenrik::ReadEntries(commands.files, commands.panes.panes[0], "T:\\");
  const std::size_t lines = commands.panes.panes[0].entries.size();
  commands.windows.setListLines(11, std::vector<std::string>(lines));
  commands.windows.setLineSelected(11, -1, true);
  for (auto _ : state) {
    fenrik::CountBytesCommand(commands.context);
  }
  CheckReport(state, commands.windows.report);
}

void Run(benchmark::State& state, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("du failed");
      break;
    }
  }
}

void DuSxTree(benchmark::State& state) { Run(state, {"du", "-sx", Tree()}); }

void DuSxTopDirectories(benchmark::State& state) {
  std::vector<std::string> arguments{"du", "-sx"};
  for (int top = 0; top < 20; ++top) arguments.push_back(Tree() + "/t" + std::to_string(top));
  Run(state, arguments);
}

}  // namespace

BENCHMARK(InfoDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(DuSxTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(CountBytesOfTheMarkedDirectories)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(DuSxTopDirectories)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
