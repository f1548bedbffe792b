// What the benchmarks on the real Qt widgets share: a pane's windows laid out as in the main
// window, and the start of the program (offscreen unless a platform is given) around the
// benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <string_view>

#include "panes/pane_state.h"
#include "platform/qt/qt_window_system.h"

namespace fenrik::bench {

// The styles of the main window's list.
constexpr std::uint32_t kListStyle = kControlBorder | kControlVScroll | kControlHScroll |
                                     kControlNotify | kControlExtendedSelection;

// Gives the pane a path field (holding path), a list and a status field in the main window,
// in a column 400 wide at x.
inline void AttachScreenControls(QtWindowSystem& windows, Handle main, PaneState& pane, int x,
                                 std::string_view path = "") {
  const Handle field =
      windows.createControl(main, ControlClass::Edit, path, kControlBorder, {x, 4, 400, 22});
  const Handle list =
      windows.createControl(main, ControlClass::ListBox, "", kListStyle, {x, 30, 400, 500});
  const Handle status =
      windows.createControl(main, ControlClass::Static, "", kControlBorder, {x, 534, 400, 20});
  AttachWindows(pane, field, list, status);
}

// main() of a benchmark on the widgets: the application first, then the benchmarks.
inline int RunQtBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace fenrik::bench
