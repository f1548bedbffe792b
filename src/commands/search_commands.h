// The six searches: the first file or directory whose name matches a pattern, within the
// marked entries of the active pane and their subtrees or on the whole drive. The pane then
// shows the directory that holds it, with the first matching entry there marked.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace fenrik {

struct SearchKinds {
  bool files = false;
  bool dirs = false;
  bool wholeDrive = false;
};

// The progress window of a search opens when it has run this long, so a search of a whole
// system drive can be stopped; a quick one shows nothing.
inline constexpr int kSearchProgressDelayMs = 500;

// "C:\" for a pane path on drive C: ("C:\TEXTE\ALT" or "C:"); "" for a path without a drive.
std::string DriveRootOf(std::string_view path);

// The walk of a search over the marked entries of pane, the pattern compiled once. On the
// first match the pane's path field names the directory that holds it (the pane is not read
// again) and the result is true. "Keine relevanten Einträge markiert!" when no entry was
// tested. A directory that cannot be read (or no longer is the one its parent listed) is
// passed by without a word; unreadable, when given, receives how many were.
bool FindFirstMatch(PanesContext& panes, int pane, std::string_view pattern, SearchKinds kinds,
                    std::size_t* unreadable = nullptr);

// Asks for the pattern ("Suchmuster", up to 255 characters); an empty one ends the command.
// The walk visits the marked entries in list order and below each marked directory its
// entries as the file system delivers them, a directory before its contents, never into a
// symbolic link or a mount point; the first match in that order ends it. Nothing found: the
// pane is read again where it was (at the root for a whole-drive search) and only an entry
// there that matches gets marked. When nothing was found and directories could not be
// searched, one report says how many (the match may lie in one of them).
void SearchCommand(CommandContext& context, SearchKinds kinds);  // 27, 41, 52-55

// The report after a search that found nothing, for the directories it could not search.
std::string UnsearchedText(std::size_t directories);

}  // namespace fenrik
