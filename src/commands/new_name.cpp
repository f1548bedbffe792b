/*
 * Asks for a name until it can be used: the prompt's text goes through TypedName into DOS form,
 * NewNameProblem judges that form, and an objection is shown before the prompt opens again. An
 * empty problem text means the name is accepted.
 */
#include "commands/new_name.h"

#include "dialogs/message_dialogs.h"
#include "panes/shown_names.h"
#include "util/path.h"
#include "util/text.h"

namespace fenrik {

namespace {

// The length of a name on the host: the stand-ins of the DOS form are one byte there.
std::size_t HostNameBytes(std::string_view dosName) {
  std::size_t bytes = 0;
  for (std::size_t position = 0; position < dosName.size();) {
    const std::size_t start = position;
    const char32_t c = DecodeUtf8(dosName, position);
    // A character from U+F000 to U+F07F takes three bytes in UTF-8 but counts as one here; "ä"
    // followed by one such character gives 2 + 1 = 3, not 5.
    bytes += c >= 0xF000 && c < 0xF080 ? 1 : position - start;
  }
  return bytes;
}

}  // namespace

std::string NewNameProblem(std::string_view typedName) {
  if (typedName.empty()) return "Bitte einen Namen eingeben.";
  if (typedName.find_first_of("\\/") != std::string_view::npos) {
    return "Ein Name darf weder \\ noch / enthalten:\r\nein neuer Eintrag bleibt in seinem "
           "Verzeichnis.";
  }
  if (typedName == "." || typedName == "..") return "Die Namen . und .. sind vergeben.";
  if (HostNameBytes(typedName) > kHostNameMax) {
    return "Der Name ist zu lang: höchstens 255 Byte (ein Umlaut zählt doppelt).";
  }
  return {};
}

NameAnswer AskNewName(CommandContext& context, std::string_view prompt, std::string shown,
                      EmptyName empty, std::string& name) {
  for (;;) {
    // The dialog edits shown in place, so a refused name is offered again as typed.
    if (!InputDialog(context.dialogs, prompt, shown, kNamePromptLength, true)) {
      return NameAnswer::Cancelled;
    }
    if (shown.empty() && empty == EmptyName::Ends) return NameAnswer::Empty;
    const std::string typed = TypedName(shown);
    const std::string problem = NewNameProblem(typed);
    if (problem.empty()) {
      // Only an accepted name is written; after Cancelled or Empty the caller's string is
      // unchanged.
      name = typed;
      return NameAnswer::Typed;
    }
    ShowCommandError(context, problem);
  }
}

void ShowCommandError(CommandContext& context, std::string_view text) {
  context.services.windows.messageBox(context.dialogs.owner, text, "Fenrik Fehlermeldung",
                                      MessageButtons::Ok, MessageIcon::Stop);
}

}  // namespace fenrik
