// What one cursor key costs in a pane of n entries, on the real program: the key goes to the
// list widget of a started program, moves the caret and the mark, and the main window's event
// routing brings the status line up to date; then the window paints. The cost must not grow
// with the directory.
//   QT_QPA_PLATFORM=offscreen qt_key_bench     (the default platform is offscreen; under Xvfb
//   run it with QT_QPA_PLATFORM=xcb)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "app/program.h"
#include "bench_panes.h"
#include "bench_qt.h"
#include "panes/pane_state.h"
#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_system_info.h"
#include "platform/qt/qt_window_system.h"

namespace {

void Key(QWidget* view, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &press);
  QCoreApplication::sendEvent(view, &release);
  QCoreApplication::processEvents();  // the repaint the key asked for
}

void CursorKey(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  fenrik::QtWindowSystem windows;
  // C: is the root without a Fenrik.INI; no configuration is read or written.
  std::unique_ptr<fenrik::HostFileSystem> files = fenrik::HostFileSystem::ForStartDirectory("/");
  fenrik::HostSystemInfo system;
  fenrik::ProgramServices services{
      windows, *files, [](const std::string&) { return std::unique_ptr<fenrik::ConfigStorage>(); },
      system};
  fenrik::Program program(std::move(services));
  fenrik::StartProgram(program);
  fenrik::PaneState& pane = program.panes.panes[0];
  fenrik::bench::SetEntries(pane, count, [](std::size_t i) {
    return "datei" + std::to_string(i) + ".dat";
  });
  for (std::size_t i = 0; i < count; ++i) {
    fenrik::DirEntry& entry = pane.entries[i];
    entry.attr = i % 100 == 0 ? fenrik::kAttrDirectory : fenrik::kAttrArchive;
    entry.size = static_cast<std::int64_t>(i % 7919);
  }
  fenrik::FillList(program.panes, 0);
  fenrik::UpdateStatus(program.panes, 0, 0, 0, fenrik::Recount::Yes);
  QWidget* view = windows.widget(pane.list);
  view->setFocus();
  QCoreApplication::processEvents();
  Key(view, Qt::Key_Down);  // the caret and one marked line
  bool down = true;
  for (auto _ : state) {
    Key(view, down ? Qt::Key_Down : Qt::Key_Up);
    down = !down;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  windows.destroyWindow(program.shell.mainWindow);
  QCoreApplication::processEvents();
}

}  // namespace

BENCHMARK(CursorKey)->MeasureProcessCPUTime()
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(500);

int main(int argc, char** argv) { return fenrik::bench::RunQtBenchmarks(argc, argv); }
