#include "commands/new_name.h"

#include "dialogs/message_dialogs.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

std::string NewNameProblem(FileSystem& files, std::string_view directory,
                           std::string_view typedName) {
  if (typedName.empty()) return "Bitte einen Namen eingeben.";
  if (typedName.find_first_of("\\/") != std::string_view::npos) {
    return "Ein Name darf weder \\ noch / enthalten:\r\nein neuer Eintrag bleibt in seinem "
           "Verzeichnis.";
  }
  if (typedName == "." || typedName == "..") return "Die Namen . und .. sind vergeben.";
  // The host name's length counts, which the DOS form's stand-ins would overstate. A path the
  // host cannot take at all is left to the operation, which reports it.
  std::string host;
  if (files.DosToHost(PathJoin(directory, typedName), host) == dos::kOk) {
    const std::size_t slash = host.find_last_of('/');
    if (host.size() - (slash == std::string::npos ? 0 : slash + 1) > kHostNameMax) {
      return "Der Name ist zu lang: höchstens 255 Byte (ein Umlaut zählt doppelt).";
    }
  }
  return {};
}

NameAnswer AskNewName(CommandContext& context, std::string_view prompt, std::string_view directory,
                      std::string shown, EmptyName empty, std::string& name) {
  for (;;) {
    if (!InputDialog(context.dialogs, prompt, shown, kNamePromptLength, true)) {
      return NameAnswer::Cancelled;
    }
    if (shown.empty() && empty == EmptyName::Ends) return NameAnswer::Empty;
    const std::string typed = TypedName(shown);
    const std::string problem = NewNameProblem(context.services.files, directory, typed);
    if (problem.empty()) {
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
