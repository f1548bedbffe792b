// Rename, delete, attributes and touch: commands that change the marked entries of the active
// pane in place, and the touch of one file that a move uses as well.
#pragma once

#include <cstdint>
#include <string_view>

#include "commands/command_context.h"
#include "commands/walk_answers.h"

namespace fenrik {

void RenameCommand(CommandContext& context);           // 13 "Neuer Name"
void DeleteCommand(CommandContext& context);           // 14 "Lösche"
void SetAttributesCommand(CommandContext& context);    // 6 "Attribute Setzen"
void AttributeDialogCommand(CommandContext& context);  // 7 "Attribute"
void TouchCommand(CommandContext& context);            // 8 "Touch"

// What touching does with a symbolic link: leave it alone (a link met inside a walked tree,
// a link a move has just renamed) or touch the file it points to (a link the user marked).
enum class OnLink { Skip, Follow };

// What a successful touch gave the file.
struct TouchStamp {
  std::uint32_t time = 0;  // packed DOS date and time
  std::uint8_t attr = 0;   // its attributes, the archive bit now set
};

// Gives the file at path the present date and time and sets its archive bit. A read-only
// file cannot be touched ("Zugriff verweigert", also for root). A failure is reported for
// the file's name with Retry and Cancel; Retry starts again from reading the attributes.
// Returns 0 (stamp filled, unless a link was skipped) or the code that stands after Cancel,
// which is also left in the context's error record. Within a walk (answers given) the report
// also offers the skips (RetryWalkStep); skipped then says whether the user chose one.
DosCode TouchFile(CommandContext& context, std::string_view path, OnLink onLink = OnLink::Skip,
                  TouchStamp* stamp = nullptr, WalkAnswers* answers = nullptr,
                  bool* skipped = nullptr);

}  // namespace fenrik
