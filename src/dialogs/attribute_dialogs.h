// The two dialogs of the attribute commands: which attributes to set and clear on all marked
// files ("SetAttr"), and the attributes of one file ("Attr"). Both open at the active pane's
// list; the caller's words change only on OK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/dialog_context.h"

namespace fenrik {

// keepMask: the bits to keep (a row chosen "Löschen" has its bit 0 here); setMask: the bits to
// set (a row chosen "Setzen"). A row chosen "Ignorieren" keeps its bit and sets nothing. The
// rows are archive, system, hidden and read-only; every other bit of both words stays as it
// came. True on OK. After Cancel both words are exactly as they were passed.
bool SetAttributesDialog(DialogContext& context, std::uint16_t& keepMask, std::uint16_t& setMask);

// The name the "Attr" dialog shows for path: what follows the last '\' or ':', unless that
// separator is the path's first character; then, and without a separator, the whole text.
std::string AttributeDialogName(std::string_view path);

// The four check boxes archive, system, hidden and read-only on the bits of attributes;
// "Zurücksetzen" shows the word as it came again. The other bits (the directory bit among
// them) stay as they came. True on OK.
bool FileAttributesDialog(DialogContext& context, std::string_view path, std::uint16_t& attributes);

}  // namespace fenrik
