// A walk over n marked entries on the real Qt backend: the walk that shows the progress window
// (texts, bars, the list line unmarked, the status field, a pump at every entry) beside the
// same walk without it, which handles no events and paints nothing until it ends. The entry
// operation does nothing, so what is measured is the screen's share of a delete or an
// attribute change.
//   QT_QPA_PLATFORM=offscreen qt_walk_bench     (the default platform is offscreen; under
//   Xvfb run it with QT_QPA_PLATFORM=xcb)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_panes.h"
#include "bench_qt.h"
#include "bench_support.h"
#include "bench_windows.h"
#include "panes/batch_walk.h"
#include "panes/marking.h"
#include "panes/pane_state.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/qt/qt_window_system.h"

namespace {

using fenrik::Handle;

void Walk(benchmark::State& state, const char* title) {
  const fenrik::bench::ToolCpuCounter toolCpu(state);
  const auto count = static_cast<std::size_t>(state.range(0));
  fenrik::QtWindowSystem windows;
  NoEvents events;
  const Handle main = windows.createMainWindow("Fenrik", {40, 40, 820, 620}, events);
  fenrik::HostFileSystem files(fenrik::bench::Drive('C', "/"), "", "/");
  fenrik::PanesContext context(windows, files);
  context.mainWindow = main;
  fenrik::PaneState& pane = context.panes[0];
  fenrik::bench::AttachScreenControls(windows, main, pane, 4, "C:\\");
  const fenrik::WalkOptions options{true, true, false, true, false, false};
  fenrik::bench::SetEntries(pane, count, [](std::size_t i) {
    return "F" + std::to_string(i) + ".DAT";
  });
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

BENCHMARK(WalkWithProgress)->MeasureProcessCPUTime()
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(WalkWithoutProgress)->MeasureProcessCPUTime()
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv) { return fenrik::bench::RunQtBenchmarks(argc, argv); }
