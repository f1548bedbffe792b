// Drag and drop with other programs: what a drag out of a list offers them, and what a drop of
// their files (or the other list's entries) on a list does. The decisions are plain functions;
// the drop's copy or move is DropCommand (commands/copy_move.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "commands/copy_entry.h"

namespace fenrik {

// The lines a drag that began on line offers: every marked line when line is one of them,
// otherwise line alone (the marks stay as they are); nothing when line is no line of the list
// (0 <= line < lineCount). marked ascending.
std::vector<int> DraggedLines(const std::vector<int>& marked, int line, int lineCount);

// The text/uri-list of what a drag from line of pane offers: the absolute host paths of those
// entries as file: URIs. Empty when it offers nothing.
std::string DragOffer(CommandContext& context, int pane, int line);

// Where a drop came from.
enum class DropOrigin {
  SameList,   // the list it was dropped on: its own entries
  OtherList,  // the program's other list
  Outside,    // another program
};

enum class DropStep { Ignore, Refuse, Copy, Move };

struct DropPlan {
  DropStep step = DropStep::Ignore;
  std::string message;               // Refuse: the box's text
  std::vector<NamedSources> groups;  // Copy and Move: per source directory, in the list's order
};

// The DOS form of a host path; false when no drive holds it.
using HostPathToDos = std::function<bool(std::string_view hostPath, std::string& dosPath)>;

// What a drop of the text/uri-list uriList does: nothing for the list's own entries or an empty
// list; a refusal when any URI is not a file of this machine (another scheme, another host, an
// invalid one), lies on no drive or is a drive's root, so that nothing at all is copied;
// otherwise a copy (with shift: a move) of the files, grouped by their directory, each named
// once.
DropPlan PlanDrop(std::string_view uriList, DropOrigin origin, bool shift,
                  const HostPathToDos& toDos);

}  // namespace fenrik
