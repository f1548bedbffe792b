/*
 * Marks entries of the active pane by criteria asked for in a dialog. The dialogs work directly on
 * context.state.selection, which is how a choice is still there at the next call. The name, date
 * and attribute commands end in RecountStatus, whether or not anything was marked.
 */
#include "commands/select_commands.h"

#include <string>

#include "dialogs/selection_dialogs.h"
#include "panes/marking.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

constexpr std::size_t kPatternLimit = 255;

// DialogDate runs day, month, year while the packed form takes the year first, hence the fields by
// name.
std::uint32_t PackDay(const DialogDate& date, int hour, int minute, int second) {
  return PackDosDateTime({date.year, date.month, date.day, hour, minute, second});
}

void RecountStatus(CommandContext& context) {
  UpdateStatus(context.panes, ActivePane(context), 0, 0, Recount::Yes);
}

}  // namespace

void NameSelectionCommand(CommandContext& context) {
  SelectDialogState& remembered = context.state.selection;
  std::string pattern;  // opens empty every time
  NameSelectionDialog(context.dialogs, pattern, kPatternLimit, remembered.nameMode);
  // An empty pattern is the only sign that nothing is to be marked; nameMode plays no part in
  // that.
  if (!pattern.empty()) {
    MarkByName(context.panes, ActivePane(context), pattern, remembered.nameMode != 0, false);
  }
  RecountStatus(context);
}

void DateSelectionCommand(CommandContext& context) {
  SelectDialogState& remembered = context.state.selection;
  // Once filled, the year is no longer 0, so a run lasting past midnight keeps the earlier day.
  if (remembered.toDate.year == 0) {
    const DosDateTime today = context.services.system.Now();
    remembered.toDate = {static_cast<std::int16_t>(today.day),
                         static_cast<std::int16_t>(today.month),
                         static_cast<std::int16_t>(today.year)};
  }
  if (DateSelectionDialog(context.dialogs, remembered.dateMode, remembered.fromDate,
                          remembered.toDate)) {
    // Both days count in full: 1 January 1980 for both gives 0x00210000 to 0x0021BF7D, as DOS
    // seconds go in steps of two.
    MarkByDate(context.panes, ActivePane(context), remembered.dateMode != 0,
               PackDay(remembered.fromDate, 0, 0, 0), PackDay(remembered.toDate, 23, 59, 59));
  }
  RecountStatus(context);
}

void AttributeSelectionCommand(CommandContext& context) {
  SelectDialogState& remembered = context.state.selection;
  if (AttributeSelectionDialog(context.dialogs, remembered.attributeMode,
                               remembered.allowedAttributes, remembered.requiredAttributes)) {
    MarkByAttr(context.panes, ActivePane(context), remembered.attributeMode != 0,
               remembered.allowedAttributes, remembered.requiredAttributes);
  }
  RecountStatus(context);
}

void SelectKindsCommand(CommandContext& context) {
  SelectDialogState& r = context.state.selection;
  if (!SelectKindsDialog(context.dialogs, r.markFiles, r.markDirs, r.unmarkFiles, r.unmarkDirs)) {
    return;
  }
  // The first pair says which kinds are touched, the second their new mark. With markFiles and
  // unmarkDirs set this passes true, true, true, false; if a kind has both switches set, marking
  // wins.
  MarkKinds(context.panes, ActivePane(context), r.markFiles != 0 || r.unmarkFiles != 0,
            r.markDirs != 0 || r.unmarkDirs != 0, r.markFiles != 0, r.markDirs != 0);
}

}  // namespace fenrik
