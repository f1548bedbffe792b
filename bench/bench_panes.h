// What the benchmarks of a pane share: a pane reading a host directory without a screen, a
// pane's own windows made in a window system, entries made in memory.
#pragma once

#include <cstddef>
#include <string>

#include "panes/panes_context.h"
#include "platform/host/host_file_system.h"
#include "platform/window_system.h"

namespace fenrik::bench {

// A pane of its own and a file system for it, on a host directory: the reading and sorting of
// a listing, without a window.
struct PaneOnDirectory {
  PaneOnDirectory(const DriveTable& table, const std::string& directory)
      : files(table, "", directory) {
    files.HostToDos(directory, dosPath);
    InitPane(pane, kDosTimeMax);
  }

  void ReadAndSort() {
    ReadEntries(files, pane, dosPath);
    SortEntries(pane);
  }

  HostFileSystem files;
  std::string dosPath;
  PaneState pane;
};

// Gives the pane a path field, a list and a status field of its own, made in that order.
inline void AttachNewControls(WindowSystem& windows, Handle parent, PaneState& pane) {
  const Handle path = windows.createControl(parent, ControlClass::Edit, "", 0, {});
  const Handle list = windows.createControl(parent, ControlClass::ListBox, "", 0, {});
  const Handle status = windows.createControl(parent, ControlClass::Static, "", 0, {});
  AttachWindows(pane, path, list, status);
}

// count entries in memory, named name(i).
template <class Name>
void SetEntries(PaneState& pane, std::size_t count, Name name) {
  pane.entries.assign(count, DirEntry());
  for (std::size_t i = 0; i < count; ++i) SetEntryName(pane.entries[i], name(i));
}

}  // namespace fenrik::bench
