// State the commands keep between clicks, for the whole run. Each command group adds the
// remembered choices of its dialogs here; what one run of a command needs (a copy's prefix
// length, a removal list, a pending command line) lives in a record of that run instead.
#pragma once

#include <cstdint>

#include "commands/selection_state.h"
#include "config/button_bank.h"
#include "config/config_file.h"
#include "dialogs/file_error.h"
#include "dialogs/pattern_rename_dialog.h"
#include "launch/desktop_open.h"

namespace fenrik {

// The last confirmed choice of "Attribute Setzen": a file gets (old AND keep) OR set.
struct SetAttrMasks {
  std::uint16_t keep = 0xFFFF;
  std::uint16_t set = 0;
};

struct CommandState {
  // The action button being run: set by every action-button click and by the launch by
  // association; the program call reads its switches through it. Null before the first.
  ActionButton* currentButton = nullptr;
  CopyParams copyParams;
  // The code of the last failed file-system step, the one record every command reports from.
  FileErrorState fileError;
  SelectDialogState selection;
  SetAttrMasks setAttrMasks;
  PatternRenameTexts patternRename;
  bool compareContent = false;  // "Vergleiche": the switch "Inhalt vergleichen"
  // The desktop openers whose verdict is still to come (a double click on an unclaimed file).
  DesktopOpeners desktopOpeners;
};

}  // namespace fenrik
