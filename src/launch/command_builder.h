// The command line of a program call, built from an action button's template and the entries
// the call passes. One ProgramCallRun lives for one call (or one launch by association) and
// carries the pending command line from entry to entry.
//
// Template placeholders (the letter after '#' without regard to case): #I the input text,
// #D the place of the entries, #2 the other pane's directory with a trailing '\', #P the
// directory of the current entry, '#' and any other character that character, a trailing '#'
// nothing. Entries and the directories of #2 and #P go in quoted when they hold a space or a
// double quote (command_line.h), so a name with spaces stays one argument; inside a quoted
// section the template opened itself, they only get their double quotes doubled. The input
// text goes in as typed: the user may mean several arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/button_bank.h"
#include "launch/launch_context.h"

namespace fenrik {

// The input prompt takes a file name's length.
inline constexpr std::size_t kInputTextLimit = 255;
inline constexpr std::size_t kAppendAtEnd = static_cast<std::size_t>(-1);

struct ProgramCallRun {
  bool entryPassed = false;      // the first entry has been through the step
  std::size_t prefixLength = 0;  // the first entry's directory and its '\'
  std::string commandLine;       // empty: nothing pending
  std::string inputText;
  std::size_t insertPosition = kAppendAtEnd;  // where the next entry goes in commandLine
  bool insertInsideQuotes = false;            // the template's #D stands in a quoted section
  bool firstInsert = true;                    // nothing inserted at insertPosition yet
  // A missing program is reported once per call, not once for each of a thousand entries.
  bool notFoundReported = false;
  // The host directory of a program named by a host path on no drive, where it starts when
  // its button has "Arbeitsverz. ist Progr.verz." on; empty otherwise.
  std::string programHostDirectory;
};

// The step for one entry (a full DOS path): prompts as the button says, adds the entry to
// the pending command line when the button passes entries, starts what is complete. 0: go on
// with the next entry; 1: stop after this one (the button does not call repeatedly); 2: the
// input was empty and the button aborts on that (the pending command is dropped).
std::uint8_t BuildCommandForEntry(LaunchContext& context, const ActionButton& button,
                                  ProgramCallRun& run, const std::string& path);

}  // namespace fenrik
