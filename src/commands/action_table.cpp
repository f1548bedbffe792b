/*
 * Turns an action code into the command it stands for by using the code as an index into a
 * constant table of function pointers. Every entry takes just the command context, so commands
 * that need further arguments are wrapped in a small lambda or a template instance that fixes them
 * at compile time. Control enters through RunAction, which checks the range and calls the entry;
 * the table itself holds no state, and whatever a command changes it reaches through the context.
 */
#include "commands/action_table.h"

#include <array>

#include "commands/association.h"
#include "commands/bank_commands.h"
#include "commands/byte_count.h"
#include "commands/copy_move.h"
#include "commands/create_commands.h"
#include "commands/disk_info.h"
#include "commands/entry_commands.h"
#include "commands/file_viewer.h"
#include "commands/pane_compare.h"
#include "commands/pattern_rename.h"
#include "commands/print_files.h"
#include "commands/program_call.h"
#include "commands/search_commands.h"
#include "commands/select_commands.h"
#include "commands/trash_command.h"
#include "commands/view_commands.h"
#include "commands/volume_label.h"
#include "config/action_names.h"
#include "dialogs/message_dialogs.h"
#include "panes/marking.h"

namespace fenrik {

namespace {

using Action = void (*)(CommandContext&);

// The mark actions of one kind: files or directories set to one state, the other kind kept.
template <bool kFiles, bool kState>
void MarkOneKind(CommandContext& c) {
  // The first pair of flags picks the kind, the second gives the state for each kind. Code 48,
  // MarkOneKind<false, true>, passes false, true, true, true: directories are selected and marked.
  MarkKinds(c.panes, ActivePane(c), kFiles, !kFiles, kState, kState);
}

// One search with its scope fixed by the template arguments, so that each combination has a plain
// function address for the table. Code 27 looks for files only, code 41 does the same over the
// whole drive, and code 55 sets all three switches.
template <bool kFiles, bool kDirs, bool kWholeDrive>
void Search(CommandContext& c) {
  SearchCommand(c, {.files = kFiles, .dirs = kDirs, .wholeDrive = kWholeDrive});
}

// The position alone decides which code runs an entry; the numbers in the comments are not checked
// by anything. Inserting or removing a line shifts every code after it. Surplus entries do not
// compile, but a list shorter than kActionCount does, and leaves null pointers at its end that the
// range check in RunAction lets through.
constexpr std::array<Action, kActionCount> kActions = {
    /* 0 */ [](CommandContext&) {},
    /* 1 */ [](CommandContext& c) { c.buttons.configMode = true; },
    /* 2 */ SortKeysCommand,
    /* 3 */ [](CommandContext& c) { ReloadPane(c.panes, ActivePane(c)); },
    /* 4 */ [](CommandContext& c) { CreateDirectoryCommand(c, ShowNewDirectory::No); },
    /* 5 */ CreateFileCommand,
    /* 6 */ SetAttributesCommand,
    /* 7 */ AttributeDialogCommand,
    /* 8 */ TouchCommand,
    /* 9 */ [](CommandContext& c) { SelectAll(c.panes, ActivePane(c)); },
    /* 10 */ [](CommandContext& c) { SetAllMarks(c.panes, ActivePane(c), false); },
    /* 11 */ CopyCommand,
    /* 12 */ MoveCommand,
    /* 13 */ RenameCommand,
    /* 14 */ DeleteCommand,
    /* 15 */ [](CommandContext& c) { CopyParamsCommand(c, CopySet::Copy); },
    /* 16 */ CopyAsCommand,
    /* 17 */ MoveAsCommand,
    /* 18 */ ProgramCallCommand,
    /* 19 */ DuplicateCommand,
    /* 20 */ NameSelectionCommand,
    /* 21 */ [](CommandContext& c) { CopyParamsCommand(c, CopySet::Move); },
    /* 22 */ DateSelectionCommand,
    /* 23 */ [](CommandContext& c) { CreateDirectoryCommand(c, ShowNewDirectory::InLeftPane); },
    /* 24 */ [](CommandContext& c) { CreateDirectoryCommand(c, ShowNewDirectory::InRightPane); },
    /* 25 */ [](CommandContext& c) { ReverseMarks(c.panes, ActivePane(c)); },
    /* 26 */ AttributeSelectionCommand,
    /* 27 */ Search<true, false, false>,
    /* 28 */ FindBankCommand,
    /* 29 */ CreateBankCommand,
    /* 30 */ NextBankCommand,
    /* 31 */ PreviousBankCommand,
    /* 32 */ DeleteBankCommand,
    /* 33 */ RenameBankCommand,
    /* 34 */ FilterCommand,
    /* 35 */ [](CommandContext& c) { InfoDialog(c.dialogs); },
    /* 36 */ CountBytesCommand,
    /* 37 */ DiskInfoCommand,
    /* 38 */ CopyTestCommand,
    /* 39 */ FontsCommand,
    /* 40 */ LayoutCommand,
    /* 41 */ Search<true, false, true>,
    /* 42 */ [](CommandContext& c) { ReloadPane(c.panes, ActivePane(c), Reload::ToParent); },
    /* 43 */ SystemInfoCommand,
    /* 44 */ PrintCommand,
    /* 45 */ VolumeLabelCommand,
    /* 46 */ [](CommandContext& c) { SetAllMarks(c.panes, ActivePane(c), true); },
    /* 47 */ MarkOneKind<true, true>,
    /* 48 */ MarkOneKind<false, true>,
    /* 49 */ MarkOneKind<true, false>,
    /* 50 */ MarkOneKind<false, false>,
    /* 51 */ SelectKindsCommand,
    /* 52 */ Search<false, true, false>,
    /* 53 */ Search<true, true, false>,
    /* 54 */ Search<false, true, true>,
    /* 55 */ Search<true, true, true>,
    /* 56 */ DisplayOrderCommand,
    /* 57 */ TrashCommand,
    /* 58 */ ViewFileCommand,
    /* 59 */ CompareCommand,
    /* 60 */ PatternRenameCommand,
};

}  // namespace

void RunAction(CommandContext& context, std::uint8_t code) {
  // The code is unsigned, so one upper bound is enough. Code 0 passes it and calls the empty
  // lambda.
  if (code < kActions.size()) {
    kActions[code](context);
  }
}

}  // namespace fenrik
