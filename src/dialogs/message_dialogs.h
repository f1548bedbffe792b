// The small dialogs many commands share: the yes/no question, the one-line input prompt and
// the information dialog.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dialogs/dialog_context.h"

namespace fenrik {

// A yes/no question in three text blocks (two lines, one line, two lines; the callers put a
// name alone in the middle). True for "Ja"; false for "Nein", Escape, or no dialog.
bool AskDialog(DialogContext& context, std::string_view first, std::string_view middle,
               std::string_view last, bool placeAtActivePane);

// The answers to the overwrite question of a copy or move.
enum class OverwriteAnswer { Yes, YesAll, No, NoAll };

// "Die Datei NAME existiert bereits. Überschreiben?" with "Ja", "Ja, alle", "Nein" and
// "Nein, alle" (the "alle" answers stand for every later such question of the walk). Escape
// or no dialog: No.
OverwriteAnswer AskOverwrite(DialogContext& context, std::string_view name);

// A prompt with a text field that opens holding buffer, wholly selected. True on OK: buffer
// then holds the entered text, at most capacity characters. On Cancel buffer is unchanged.
bool InputDialog(DialogContext& context, std::string_view prompt, std::string& buffer,
                 std::size_t capacity, bool placeAtActivePane);

// The program's icon and name, shown until the user closes it.
void InfoDialog(DialogContext& context);

}  // namespace fenrik
