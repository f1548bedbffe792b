// The program's dialog templates: every dialog it shows, as data that a window system renders
// and that the dialog procedures address by control id.
//
// Conventions of the table (the window systems and the tests rely on them):
// - Items appear in tab order. A radio group runs from an item with kStyleGroupStart up to the
//   next item with kStyleGroupStart; its first radio button carries kStyleGroupStart and
//   kStyleTabStop, the others neither, and the item after the group starts a new group.
// - Labels, frames and the icon that no code addresses have the id kIdNone; every other id is
//   unique within its template. OK is kIdOk and the default button, "Abbruch" (or "Nein") is
//   kIdCancel.
// - Texts that a dialog fills in when it opens (titles, prompts, file names) are empty here.
// - A drop-down list's rectangle is its closed field; the list opens below it as far as needed.
// - Radio buttons of an attribute grid have no text of their own: the column labels name them.
#pragma once

#include <span>
#include <string_view>

#include "platform/dialog_template.h"

namespace fenrik {

// The id of items that no code addresses.
constexpr int kIdNone = -1;

// Every template, in a fixed order. The data is built once and never changes, so the span and
// the pointers into it stay valid for the whole run.
std::span<const DialogTemplate> AllDialogTemplates();

// The template of that name, compared without regard to ASCII case; nullptr when there is none.
const DialogTemplate* FindDialogTemplate(std::string_view name);

}  // namespace fenrik
