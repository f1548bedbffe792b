#include "dialogs/action_button_dialog.h"

#include <array>
#include <memory>
#include <string>

#include "config/action_names.h"
#include "dialogs/binding_dialog.h"
#include "panes/entry_line.h"
#include "panes/shown_names.h"
#include "util/text.h"

namespace fenrik {

namespace {

constexpr int kCaptionField = 100;
constexpr int kTypeList = 101;
constexpr int kCommandField = 102;
constexpr int kPromptField = 103;
constexpr int kAndField = 104;
constexpr int kTestField = 105;
constexpr int kExtensionField = 106;
constexpr int kBrowseButton = 121;

// The check box of each switch, in the record's order (kActionSwitches); the control ids
// cross the record order at PassFiles and at the two working-directory switches.
constexpr std::array<int, 15> kSwitchBoxes = {107, 108, 109, 110, 122, 111, 112, 113,
                                              114, 115, 116, 117, 119, 118, 120};

std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t position = 0; position < text.size(); ++count) DecodeUtf8(text, position);
  return count;
}

// The program part of a command line: its first word, without the quotes around it and with
// each "##" read as the '#' it stands for.
std::string FirstWord(const std::string& commandLine) {
  std::size_t start = commandLine.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  std::string word;
  if (commandLine[start] == '"') {
    const std::size_t end = commandLine.find('"', start + 1);
    word = commandLine.substr(start + 1, end == std::string::npos ? end : end - start - 1);
  } else {
    word = commandLine.substr(start, commandLine.find(' ', start) - start);
  }
  for (std::size_t at = word.find("##"); at != std::string::npos; at = word.find("##", at + 1)) {
    word.erase(at, 1);
  }
  return word;
}

BrowseMapping ProgramBrowse(DialogContext& context, FileSystem& files) {
  BrowseMapping browse;
  browse.maxChars = kCommandTemplateLimit;
  // The dialog starts at the program the field names, when that lies on a drive.
  browse.initialName = [&files](const std::string& fieldText) {
    const std::string program = FirstWord(fieldText);
    std::string host;
    // A bare name is found on PATH when the program starts; only a DOS path has a place.
    const bool dosPath = DriveOfPath(program) != 0 || program.find('\\') != std::string::npos;
    if (dosPath && files.DosToHost(TypedPath(program), host) == dos::kOk) return host;
    return program;
  };
  // Its DOS form (or the quotes) may make a path longer than the field; a cut path would name
  // another program, so the field keeps its text then.
  browse.chosenText = [&context, &files](DialogItems& dialog,
                                         const std::string& chosen) -> std::optional<std::string> {
    std::string text = ChosenProgramText(files, chosen);
    if (Characters(text) <= kCommandTemplateLimit) return text;
    context.windows.messageBox(dialog.dialogHandle(),
                               "Der Pfad ist zu lang für die Befehlszeile (höchstens " +
                                   std::to_string(kCommandTemplateLimit) + " Zeichen):\r\n" + text,
                               "Fehler", MessageButtons::Ok, MessageIcon::Stop);
    return std::nullopt;
  };
  return browse;
}

}  // namespace

std::vector<FileFilter> ProgramFileFilters() {
  return {{"Programme", "*", true}, {"Skripte", "*.sh", false}, {"Alle Dateien", "*", false}};
}

std::string ChosenProgramText(FileSystem& files, const std::string& hostPath) {
  std::string dosPath;
  const std::string path = files.HostToDos(hostPath, dosPath) ? ShownPath(dosPath) : hostPath;
  // A '#' starts a placeholder of the command line ("#P", "#2"; "#/" gives "/"): written as
  // "##" it stays the '#' of the path.
  std::string text;
  for (const char c : path) {
    if (c == '#') text += '#';
    text += c;
  }
  if (text.find(' ') != std::string::npos) text = '"' + text + '"';
  return text;
}

bool ActionButtonDialog(DialogContext& context, FileSystem& files, ActionButton& button) {
  BindingDialog dialog(context, "ConfigButton");
  dialog.AddTextString(kCaptionField, button.caption, kButtonCaptionLimit);
  dialog.AddTextString(kCommandField, button.commandTemplate, kCommandTemplateLimit);
  dialog.AddTextString(kAndField, button.andText, kButtonTextLimit);
  dialog.AddTextString(kTestField, button.testText, kButtonTextLimit);
  dialog.AddTextString(kPromptField, button.promptTitle, kButtonTextLimit);
  dialog.AddTextString(kExtensionField, button.extensions, kButtonTextLimit);
  for (std::size_t i = 0; i < kActionSwitches.size(); ++i) {
    dialog.AddCheckFlag(kSwitchBoxes[i], button.*kActionSwitches[i].field);
  }
  // Sign-extended as the record was always read: a code above 127 selects no entry and, with
  // nothing chosen, comes back unchanged in its low 8 bits.
  std::int16_t code = static_cast<std::int8_t>(button.actionCode);
  // A button left without a name would show nothing: choosing a Typ names it after the action,
  // as long as the name is empty or still the one the previous choice gave it.
  auto named = std::make_shared<std::string>();
  dialog.AddComboIndex(kTypeList, code,
                       std::vector<std::string>(kActionNames.begin(), kActionNames.end()),
                       [named](DialogItems& items, std::int32_t chosen) {
                         const std::string caption = items.itemText(kCaptionField, kButtonCaptionLimit);
                         if (!caption.empty() && caption != *named) return;
                         *named = chosen > 0 && chosen < kActionCount
                                      ? std::string(kActionNames[static_cast<std::size_t>(chosen)])
                                      : std::string();
                         items.setItemText(kCaptionField, *named);
                       });
  dialog.SetExclusiveGroups({{108, 107}, {114, 113}, {119, 118}});
  dialog.AddBrowseButton(kBrowseButton, kCommandField, "Programm auswählen", ProgramFileFilters(),
                         ProgramBrowse(context, files));
  if (!dialog.Run()) return false;
  button.actionCode = static_cast<std::uint8_t>(code & 0xFF);
  DeriveBytePatterns(button);
  return true;
}

}  // namespace fenrik
