// A walk over n marked entries on the real Qt backend: the walk that shows the progress window
// (texts, bars, the list line unmarked, the status field, a pump at every entry) beside the
// same walk without it, which handles no events and paints nothing until it ends. The entry
// operation does nothing, so what is measured is the screen's share of a delete or an
// attribute change.
//   QT_QPA_PLATFORM=offscreen qt_walk_bench     (the default platform is offscreen; under
//   Xvfb run it with QT_QPA_PLATFORM=xcb)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <string>

#include "panes/batch_walk.h"
#include "panes/marking.h"
#include "panes/pane_state.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/qt/qt_window_system.h"

namespace {

using fenrik::ControlClass;
using fenrik::Handle;

// The styles of the main window's list and status field.
constexpr std::uint32_t kListStyle = fenrik::kControlBorder | fenrik::kControlVScroll |
                                     fenrik::kControlHScroll | fenrik::kControlNotify |
                                     fenrik::kControlExtendedSelection;

class RecordNothing final : public fenrik::WindowEvents {
 public:
  void onCommand(Handle, fenrik::Notification, const fenrik::InputState&) override {}
  void onSize(int, int) override {}
  void onClose() override {}
  void onDestroy() override {}
};

void Walk(benchmark::State& state, const char* title) {
  const auto count = static_cast<std::size_t>(state.range(0));
  fenrik::QtWindowSystem windows;
  RecordNothing events;
  const Handle main = windows.createMainWindow("Fenrik", {40, 40, 820, 620}, events);
  const Handle path =
      windows.createControl(main, ControlClass::Edit, "C:\\", fenrik::kControlBorder,
                            {4, 4, 400, 22});
  const Handle list = windows.createControl(main, ControlClass::ListBox, "", kListStyle,
                                            {4, 30, 400, 500});
  const Handle info =
      windows.createControl(main, ControlClass::Static, "", fenrik::kControlBorder,
                            {4, 534, 400, 20});
  fenrik::DriveTable table;
  table.roots[2] = "/";
  fenrik::HostFileSystem files(table, "", "/");
  fenrik::PanesContext context(windows, files);
  context.mainWindow = main;
  fenrik::PaneState& pane = context.panes[0];
  fenrik::AttachWindows(pane, path, list, info);
  const fenrik::WalkOptions options{true, true, false, true, false, false};
  pane.entries.assign(count, fenrik::DirEntry());
  for (std::size_t i = 0; i < count; ++i) {
    fenrik::SetEntryName(pane.entries[i], "F" + std::to_string(i) + ".DAT");
  }
  fenrik::FillList(context, 0);
  for (auto _ : state) {
    state.PauseTiming();
    fenrik::SetAllMarks(context, 0, true);
    windows.pump();
    state.ResumeTiming();
    fenrik::BatchWalk(
        context, 0, [](const std::string&) -> std::uint8_t { return fenrik::WalkContinue; },
        options, title);
    windows.pump();  // what the walk left to paint belongs to it
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
  windows.destroyWindow(main);
  windows.pump();
}

void WalkWithProgress(benchmark::State& state) { Walk(state, "Löschen"); }
void WalkWithoutProgress(benchmark::State& state) { Walk(state, ""); }

}  // namespace

BENCHMARK(WalkWithProgress)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(WalkWithoutProgress)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
