// The dialogs that ask which entries of the active pane to mark or unmark: by kind, by
// attributes, by name pattern and by date range. The caller's variables change only on OK,
// so a caller that keeps them from one call to the next offers the last choice again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/dialog_context.h"
#include "dialogs/dialog_date.h"

namespace fenrik {

// "Selektiere" at its template place: for files and for directories one of "Selektieren",
// "De-Selektieren" and "Ignorieren". After OK at most one switch of each kind is 1; both 0
// mean "Ignorieren". True on OK.
bool SelectKindsDialog(DialogContext& context, std::uint8_t& selectFiles,
                       std::uint8_t& selectDirs, std::uint8_t& deselectFiles,
                       std::uint8_t& deselectDirs);

// "ByAttr" at the active pane. allowed has a 0 for every attribute that must be clear (the
// mask MarkByAttr takes), required a 1 for every one that must be set. Bits no row covers
// (3, 6 to 15) stay as they were; after Cancel both words are exactly as passed. True on OK.
bool AttributeSelectionDialog(DialogContext& context, std::uint8_t& select,
                              std::uint16_t& allowed, std::uint16_t& required);

// "ByName" at the active pane; the field takes at most capacity characters and has the focus.
// True on OK.
bool NameSelectionDialog(DialogContext& context, std::string& pattern, std::size_t capacity,
                         std::uint8_t& select);

// "ByDate" at the active pane: "Selektiere" or "De-Selektiere" and the two days. Days 1 to
// 31, months 1 to 12 and years 1980 to 2107 are accepted; anything else keeps the dialog open
// with the framework's message. True on OK.
bool DateSelectionDialog(DialogContext& context, std::uint8_t& select, DialogDate& from,
                         DialogDate& to);

}  // namespace fenrik
