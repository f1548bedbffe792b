// The dialog that edits one action button: caption, action type, command line, prompt,
// extensions, byte pattern and the fifteen switches ("ConfigButton").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/button_bank.h"
#include "dialogs/dialog_context.h"
#include "platform/file_system.h"

namespace fenrik {

// The limits of the text fields, in characters. The command line takes as much as the
// configuration file stores: a program path cut short would name another program.
inline constexpr std::size_t kButtonCaptionLimit = 30;
inline constexpr std::size_t kCommandTemplateLimit = 255;
inline constexpr std::size_t kButtonTextLimit = 255;

// The type list of the browse button: programs (executable files), scripts, everything.
std::vector<FileFilter> ProgramFileFilters();

// What the command line field gets for a program chosen in the file dialog: its DOS path
// when it lies on a drive (as the user reads it), else the host path; each '#' doubled, so
// that the command line gives it back instead of reading a placeholder; in double quotes
// when it holds a space, so that it stays one word of the command line.
std::string ChosenProgramText(FileSystem& files, const std::string& hostPath);

// Shows "ConfigButton" on button; the button changes only when the user confirms with OK.
// Then its action code is the chosen entry of the type list (a code without a name stays as
// it was), and its byte patterns are derived anew from the two pattern texts. True on OK.
bool ActionButtonDialog(DialogContext& context, FileSystem& files, ActionButton& button);

}  // namespace fenrik
