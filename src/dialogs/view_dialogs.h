// The dialogs that set how the panes and the main window look: a pane's sort keys, its display
// order and its filter, the main window's spacing values and the fonts of its control groups.
// Each changes its record only when the user confirms with OK; the fonts dialog is the one
// exception: a font confirmed in the platform's font dialog is kept even when the dialog is
// left with Escape afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "config/layout_metrics.h"
#include "dialogs/dialog_context.h"
#include "panes/entry_order.h"
#include "panes/pane_filter.h"
#include "panes/panes_context.h"

namespace fenrik {

// "SortKrit" at the top-left corner of list (kNoHandle: the template's place). "Verzeichnisse
// zuerst" and "Dateien zuerst" exclude each other in the dialog; both may end up off, and a
// record holding both on shows both on until one is clicked. True on OK.
bool SortKeysDialog(DialogContext& context, SortKeys& keys, Handle list);

// "Display" at the active pane: each letter button appends its letter once, "Reihenfolge
// löschen" empties the order. On OK displayOrder is the order built; on Cancel it stays.
bool DisplayOrderDialog(DialogContext& context, std::string& displayOrder);

// "SetFilter" at the active pane: switches, pattern, date bounds (day, month and four-digit
// year; the time of day of both bounds is kept) and the attribute grid. Mask bits no row
// covers stay as they were. A day the month does not have (31 February) is taken as typed:
// it only orders between the days around it. True on OK.
bool FilterDialog(DialogContext& context, FilterSpec& filter);

// "Layout" at its template place: the whole parts of the seven values, 0 to 20 each. On OK
// every value becomes its whole number (a fraction is dropped) and the result is true; the
// caller then lays the main window out again.
bool LayoutDialog(DialogContext& context, LayoutMetrics& metrics);

// "Fonts" at its template place: each button opens the platform's font dialog on its group's
// description; a confirmed choice replaces that group's description and font object at once.
// The caller lays the main window out again afterwards, whatever way the dialog was left.
void FontsDialog(DialogContext& context, FontSlots& fonts);

// ---- The pane operations on top of them ---------------------------------------------------

// FilterDialog on the pane's filter; the pane is read again when its filter is on.
void EditFilter(DialogContext& dialogs, PanesContext& panes, int pane);

// DisplayOrderDialog on the pane's display order; the list is filled again either way, which
// shows the columns and clears the marks, and the status line is counted again.
void EditDisplayOrder(DialogContext& dialogs, PanesContext& panes, int pane);

}  // namespace fenrik
