// Marking commands (the mark of entry k is the selection of line k) and the commands that
// pass a listing from one pane to the other. Lines count from 0 and follow the entry slots.
#pragma once

#include <cstdint>
#include <string_view>

#include "panes/panes_context.h"

namespace fenrik {

// Marks all files; when all files were marked already (or there are none), every line.
void SelectAll(PanesContext& context, int pane);
void SetAllMarks(PanesContext& context, int pane, bool state);
void ReverseMarks(PanesContext& context, int pane);
// Lines of the kinds not chosen keep their state.
void MarkKinds(PanesContext& context, int pane, bool doFiles, bool doDirs, bool fileState,
               bool dirState);

// These three leave the status line to their callers. Date bounds are inclusive.
void MarkByDate(PanesContext& context, int pane, bool state, std::uint32_t from, std::uint32_t to);
// Entries whose attr has no bit outside allowed and every bit of required.
void MarkByAttr(PanesContext& context, int pane, bool state, std::uint16_t allowed,
                std::uint16_t required);
// Entries whose whole name matches pattern; with firstOnly only the first in list order. An
// invalid pattern marks nothing.
void MarkByName(PanesContext& context, int pane, std::string_view pattern, bool state,
                bool firstOnly);

// The destination takes the source's path and a copy of its entries, in the source's order,
// unsorted and unfiltered ("<---", "--->").
void CopyPaneList(PanesContext& context, int destination, int source);
// The panes exchange their paths and entry lists ("<--->"); each keeps its own settings.
void SwapPanes(PanesContext& context, int a, int b);

}  // namespace fenrik
