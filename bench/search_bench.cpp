// The whole-drive search on a tree of about 200,000 entries (drive C: mapped to a temporary
// directory) for a name that is not there, beside `find DIR -name NAME` on the same tree; and
// "Nach Name sel." (the marking and the status line) on a pane of 50,000 and 100,000 entries,
// to show it stays linear.
//   FENRIK_SEARCH_TREE=/some/dir search_bench   (without it a tree is made in /tmp)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_windows.h"
#include "commands/search_commands.h"
#include "panes/marking.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMissingName = "nirgends.txt";

// 20 top directories of 25 directories of 20 directories of 19 files: 200,520 entries in
// directories of 19 to 25 entries, the shape of a source tree or a home directory rather than
// one huge directory.
std::string MakeTree() {
  const fs::path root = fs::temp_directory_path() / "fenrik-bench-search-tree";
  if (!fs::exists(root / "t19" / "m24" / "l19" / "f18.txt")) {
    char name[16];
    for (int t = 0; t < 20; ++t) {
      for (int m = 0; m < 25; ++m) {
        for (int l = 0; l < 20; ++l) {
          std::snprintf(name, sizeof name, "t%02d/m%02d/l%02d", t, m, l);
          const fs::path leaf = root / name;
          fs::create_directories(leaf);
          for (int f = 0; f < 19; ++f) {
            std::snprintf(name, sizeof name, "f%02d.txt", f);
            std::ofstream(leaf / name) << "x";
          }
        }
      }
    }
  }
  return root.string();
}

const std::string& Tree() {
  static const std::string tree = [] {
    const char* given = std::getenv("FENRIK_SEARCH_TREE");
    return given != nullptr ? std::string(given) : MakeTree();
  }();
  return tree;
}

// Texts and list selections in memory: what a walk without a window and the marking need.
class MemoryWindows final : public BenchWindows {};

class NoEvents final : public fenrik::WindowEvents {
 public:
  void onCommand(fenrik::Handle, fenrik::Notification, const fenrik::InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
};

// A pane on drive C: of files, with its windows.
struct Bench {
  explicit Bench(const std::string& driveRoot) : files(Table(driveRoot), "", driveRoot) {
    context.mainWindow = windows.createMainWindow("", {}, events);
    fenrik::PaneState& pane = context.panes[0];
    fenrik::InitPane(pane, fenrik::kDosTimeMax);
    fenrik::AttachWindows(pane, windows.createControl(0, fenrik::ControlClass::Edit, "", 0, {}),
                          windows.createControl(0, fenrik::ControlClass::ListBox, "", 0, {}),
                          windows.createControl(0, fenrik::ControlClass::Static, "", 0, {}));
  }
  static fenrik::DriveTable Table(const std::string& root) {
    fenrik::DriveTable table;
    table.roots[2] = root;
    return table;
  }

  NoEvents events;
  MemoryWindows windows;
  fenrik::HostFileSystem files;
  fenrik::PanesContext context{windows, files};
};

// What "Suche ges. Disk" does after its prompt: the pane at the root with every entry marked,
// the walk, and the pane read again where it ended.
void WholeDriveSearch(benchmark::State& state) {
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

// `find DIR -name NAME` with its output thrown away, started without a shell.
void FindName(benchmark::State& state) {
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(Tree().c_str()),
                    const_cast<char*>("-name"), const_cast<char*>(kMissingName), nullptr};
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("find failed");
      break;
    }
  }
}

// "Nach Name sel." after its dialog: every matching entry of n marked, then the status line
// counted again. The entries are made in memory; the drive only answers the free space.
void NameSelection(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Bench bench(fs::temp_directory_path().string());
  fenrik::PaneState& pane = bench.context.panes[0];
  fenrik::SetPathText(bench.context, 0, "C:\\");
  pane.entries.assign(count, fenrik::DirEntry());
  for (std::size_t i = 0; i < count; ++i) {
    fenrik::SetEntryName(pane.entries[i], "bericht" + std::to_string(i) + (i % 3 ? ".txt" : ".doc"));
  }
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

BENCHMARK(WholeDriveSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(FindName)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(NameSelection)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
