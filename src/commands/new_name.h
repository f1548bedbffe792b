// The name a user types for a new entry or a renamed one. It must stay one name in the
// directory it is meant for: a separator in it would move the entry elsewhere, and "." or
// ".." name directories that exist already.
#pragma once

#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace fenrik {

// Longest name the host takes, in bytes of the host name.
inline constexpr std::size_t kHostNameMax = 255;
// What a name prompt lets the user type.
inline constexpr std::size_t kNamePromptLength = 255;

// Why typedName (DOS form, see TypedName) cannot name one entry, as the message the user
// reads; empty when it can.
std::string NewNameProblem(std::string_view typedName);

enum class NameAnswer { Cancelled, Empty, Typed };
// Whether OK on an empty field ends the prompt (answer Empty) or is refused like a bad name.
enum class EmptyName { Ends, Refused };

// Shows the name prompt at the active pane's list, opening with shown, until the user cancels
// or types a name NewNameProblem accepts; a refused name is explained in a box and offered
// again. On Typed, name holds the typed name in DOS form.
NameAnswer AskNewName(CommandContext& context, std::string_view prompt, std::string shown,
                      EmptyName empty, std::string& name);

// Shows text in the program's error box ("Fenrik Fehlermeldung", stop icon, OK).
void ShowCommandError(CommandContext& context, std::string_view text);

}  // namespace fenrik
