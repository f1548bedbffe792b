// The commands that change entries in place, run as the program runs them (the walk, the
// lookups, the pane kept in step; no screen), beside the tools a user would use instead on
// the same data:
// - "Lösche" on a tree of 20,000 files in 2,040 directories and on a flat directory of
//   100,000 files, beside `rm -rf`;
// - "Touch" on 100,000 files beside `touch`, "Attribute Setzen" (read-only on, then off)
//   beside `chmod a-w` and `chmod u+w`.
//   FENRIK_ENTRY_BENCH_DIR=/dir/on/the/disk entry_commands_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/entry_commands.h"
#include "bench_windows.h"
#include "panes/pane_state.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_system_info.h"
#include "templates/dialog_templates.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFlatFiles = 100000;

const std::string& Root() {
  static const std::string root = [] {
    const char* given = std::getenv("FENRIK_ENTRY_BENCH_DIR");
    return std::string(given != nullptr ? given : "/tmp/fenrik-entry-bench");
  }();
  return root;
}

void WriteSmallFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    benchmark::DoNotOptimize(write(fd, "x", 1));
    close(fd);
  }
}

// 40 directories of 50 directories of 10 files: 20,000 files in 2,040 directories.
void MakeTree(const std::string& top) {
  fs::create_directories(top);
  for (int a = 0; a < 40; ++a) {
    const std::string outer = top + "/a" + std::to_string(a);
    fs::create_directory(outer);
    for (int b = 0; b < 50; ++b) {
      const std::string inner = outer + "/b" + std::to_string(b);
      fs::create_directory(inner);
      for (int f = 0; f < 10; ++f) WriteSmallFile(inner + "/f" + std::to_string(f) + ".dat");
    }
  }
}

std::string FlatName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%06d.dat", i);
  return name;
}

void MakeFlat(const std::string& top) {
  fs::create_directories(top);
  for (int i = 0; i < kFlatFiles; ++i) WriteSmallFile(top + "/" + FlatName(i));
}

// Runs argv in directory without a shell; false when it cannot start or fails.
bool Run(const std::vector<std::string>& argv, const std::string& directory) {
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  const int started =
      posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A tool over every file of the flat directory, 20,000 names a call, as xargs would.
bool RunOverFlat(const std::vector<std::string>& tool, const std::string& directory) {
  for (int start = 0; start < kFlatFiles; start += 20000) {
    std::vector<std::string> argv = tool;
    for (int i = start; i < start + 20000 && i < kFlatFiles; ++i) argv.push_back(FlatName(i));
    if (!Run(argv, directory)) return false;
  }
  return true;
}

// No screen: every modal dialog is confirmed at once (the command's remembered choices stand
// for what the user would pick), every box takes its safe answer and is counted, as a run that
// showed one measured something else, and no progress window is shown, so only the command's
// own work is timed.
class ConfirmingWindows final : public BenchWindows {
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
  int boxes = 0;
};

class NoEvents final : public fenrik::WindowEvents {
 public:
  void onCommand(fenrik::Handle, fenrik::Notification, const fenrik::InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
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

// The program's records around one pane on drive C:, the benchmark's directory.
struct Program {
  Program()
      : files(Table(), "", Root()),
        panes(windows, files),
        main(windows.createMainWindow("", {}, events)),
        dialogs(windows, main) {
    panes.mainWindow = main;
    for (int p = 0; p < 2; ++p) {
      fenrik::PaneState& pane = panes.panes[static_cast<std::size_t>(p)];
      fenrik::InitPane(pane, fenrik::kDosTimeMax);
      const auto control = [&](fenrik::ControlClass kind) {
        return windows.createControl(main, kind, "", 0, {});
      };
      fenrik::AttachWindows(pane, control(fenrik::ControlClass::Edit),
                            control(fenrik::ControlClass::ListBox),
                            control(fenrik::ControlClass::Static));
      pane.filterButton = windows.createControl(main, fenrik::ControlClass::Button, "F-", 0, {});
    }
    dialogs.findTemplate = fenrik::FindDialogTemplate;
  }
  static fenrik::DriveTable Table() {
    fenrik::DriveTable table;
    table.roots['C' - 'A'] = Root();
    return table;
  }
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

  ConfirmingWindows windows;
  NoEvents events;
  fenrik::HostFileSystem files;
  fenrik::HostSystemInfo system;
  fenrik::PanesContext panes;
  fenrik::Handle main;
  fenrik::DialogContext dialogs;
  fenrik::ButtonState buttons;
  fenrik::CommandState state;
  NoShell shell;
  fenrik::CommandContext context{
      panes, dialogs, buttons, state, {.windows = windows, .files = files, .system = system},
      shell};
};

void Delete(benchmark::State& state, void (*make)(const std::string&), bool withRm) {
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
      if (!Run({"rm", "-rf", name}, Root())) state.SkipWithError("rm -rf failed");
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

// Each round changes every file: touch gives a new time, the attributes alternate between
// read-only and writable.
void Change(benchmark::State& state, bool touch, bool withTool) {
  const std::string& top = FlatForChanges();
  Program program;
  program.Show("C:\\changes");
  bool readOnly = true;
  for (auto _ : state) {
    state.PauseTiming();
    program.Mark("");
    program.state.setAttrMasks = readOnly ? fenrik::SetAttrMasks{0xFFFF, fenrik::kAttrReadOnly}
                                          : fenrik::SetAttrMasks{0xFFFE, 0};
    state.ResumeTiming();
    bool done = true;
    if (touch && withTool) {
      done = RunOverFlat({"touch"}, top);
    } else if (touch) {
      fenrik::TouchCommand(program.context);
    } else if (withTool) {
      done = RunOverFlat({"chmod", readOnly ? "a-w" : "u+w"}, top);
    } else {
      fenrik::SetAttributesCommand(program.context);
    }
    readOnly = !readOnly;
    if (!done || program.windows.boxes != 0) state.SkipWithError("the change failed");
  }
  if (!readOnly) RunOverFlat({"chmod", "u+w"}, top);  // an odd count of rounds left it so
}

void TouchFlat(benchmark::State& state) { Change(state, true, false); }
void TouchTool(benchmark::State& state) { Change(state, true, true); }
void SetAttributesFlat(benchmark::State& state) { Change(state, false, false); }
void ChmodTool(benchmark::State& state) { Change(state, false, true); }

// bench/compare_entry_commands.sh runs repetitions in random interleaving, so that a change
// of the machine's load hits both sides alike.
BENCHMARK(DeleteTree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RmRfTree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(DeleteFlat)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(RmRfFlat)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(TouchFlat)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(TouchTool)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(SetAttributesFlat)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(ChmodTool)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
