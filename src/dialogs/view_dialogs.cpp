/*
 * Edits the view settings through dialogs that work on local copies and write them back after Run
 * returns true. Settings the dialog cannot bind directly are converted on the way in and out:
 * bools to bytes, packed dates to day, month and year, fixed-point values to whole numbers. The
 * fonts dialog differs, as its callback changes the slot at once. The two Edit functions at the
 * end run a dialog on one pane's settings and then bring that pane up to date.
 */
#include "dialogs/view_dialogs.h"

#include <algorithm>
#include <array>
#include <limits>

#include "dialogs/binding_dialog.h"
#include "dialogs/dialog_date.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

// ---- "Display" ----
constexpr int kOrderText = 108;
constexpr int kClearOrder = 107;
// Negative, so it cannot collide with a letter: letters are passed as unsigned char values, 0 to
// 255. OrderButtonPressed tells the two apart by the sign alone.
constexpr std::int32_t kClearValue = -1;

struct LetterButton {
  int id;
  char letter;
};
constexpr std::array<LetterButton, 6> kLetterButtons = {
    {{101, 'N'}, {102, 'E'}, {103, 'G'}, {104, 'D'}, {105, 'Z'}, {106, 'A'}}};

// A letter already in the order changes nothing, not even the text shown.
void OrderButtonPressed(DialogItems& items, std::string& buffer, std::int32_t value) {
  // With the order "NE", the button for G gives "NEG", a second N leaves it alone, and the clear
  // value empties it.
  if (value < 0) {
    buffer.clear();
  } else {
    const char letter = static_cast<char>(value & 0xFF);
    if (buffer.find(letter) != std::string::npos) return;
    buffer.push_back(letter);
  }
  items.setItemText(kOrderText, buffer);
}

// ---- "SetFilter" ----
constexpr int kFilterOn = 124;
constexpr int kForFiles = 100;
constexpr int kForDirs = 101;
constexpr int kPattern = 102;
constexpr std::size_t kPatternLimit = 255;

// A packed bound as the dialog edits it; the time of day rides along unchanged.
struct BoundFields {
  DialogDate date;
  // Holds the whole unpacked value; its day, month and year go stale while the user edits date,
  // and Pack overwrites them.
  DosDateTime time;
};

BoundFields Unpack(std::uint32_t packed) {
  const DosDateTime value = UnpackDosDateTime(packed);
  return {{static_cast<std::int16_t>(value.day), static_cast<std::int16_t>(value.month),
           static_cast<std::int16_t>(value.year)},
          value};
}

std::uint32_t Pack(const BoundFields& fields) {
  // Starts from the stored value so that the time of day survives, then puts the three edited
  // parts over it.
  DosDateTime value = fields.time;
  value.day = fields.date.day;
  value.month = fields.date.month;
  value.year = fields.date.year;
  return PackDosDateTime(value);
}

// One row of the attribute grid: "Gesetzt", "Gelöscht", "Ignorieren" and the bit.
struct AttributeRow {
  int set;
  int clear;
  int ignore;
  int bit;
};
// The same rows serve both filter words: a row's bit is bound once in mustBeClear and once in
// mustBeSet. "Ignorieren" has no bit of its own and stands for the other two being off.
constexpr std::array<AttributeRow, 5> kFilterRows = {{
    {109, 110, 111, 5},  // Archiv
    {112, 113, 114, 2},  // System
    {115, 116, 117, 1},  // Versteckt
    {118, 119, 120, 0},  // Nur Lesen
    {121, 122, 123, 4},  // Verzeichnis
}};

// ---- "Layout" ----
constexpr int kFirstMetricField = 100;
constexpr std::int16_t kLargestMetric = 20;

// The order is the order of the dialog's fields: element i belongs to control kFirstMetricField +
// i, so moving an entry would swap two settings. The pointers lead into m, which must outlive the
// array.
std::array<Fixed*, 7> MetricsInOrder(LayoutMetrics& m) {
  return {&m.buttonGapV,        &m.buttonGapH,      &m.groupGapV,      &m.groupGapH,
          &m.buttonExtraHeight, &m.editExtraHeight, &m.infoExtraHeight};
}

// The whole part, toward zero. A value beyond 16 bits cannot come from this dialog; it is
// shown at the end of the range so the field refuses it rather than show a wrapped number.
std::int16_t WholePart(Fixed value) {
  // Integer division drops the fraction: 2.75 gives 2, and -0.5 gives 0.
  const std::int32_t whole = value / kFixedOne;
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      whole, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// ---- "Fonts" ----
struct FontButton {
  int id;
  int slot;
};
// The control ids do not run in slot order, so the pairs spell out which button edits which slot.
constexpr std::array<FontButton, kFontSlots> kFontButtons = {{{100, kFontTopRow},
                                                              {106, kFontPathFields},
                                                              {104, kFontLeftList},
                                                              {105, kFontRightList},
                                                              {101, kFontPathButtons},
                                                              {102, kFontActionButtons},
                                                              {103, kFontInfoFields}}};

// The font dialog starts on the font the slot's controls show (a list without a font of its
// own shows a fixed-pitch one). The old font object goes before the new one is made; the
// controls get the new one when the window is laid out again.
void ChooseSlotFont(DialogContext& context, DialogItems& items, FontSlot& slot, int index) {
  LogFont chosen = FontToCreate(index, slot.description);
  // Leaving the font dialog without a choice changes neither the description nor the font object.
  if (!context.windows.chooseFont(items.dialogHandle(), chosen)) return;
  slot.description = chosen;
  context.windows.destroyFont(slot.font);
  // Goes through FontToCreate again, so the font made follows the same per-slot rule as the one
  // the dialog started on.
  slot.font = context.windows.createFont(FontToCreate(index, slot.description));
}

}  // namespace

bool SortKeysDialog(DialogContext& context, SortKeys& keys, Handle list) {
  // Index i links three things: the key in this array, its byte in flags, and the check box 100 +
  // i. The order here therefore has to match the template.
  std::array<bool*, 6> fields = {&keys.dirsFirst, &keys.filesFirst, &keys.byName,
                                 &keys.byExt,     &keys.bySize,     &keys.byDate};
  // The check boxes bind to bytes, not bools. The array must stay in place until Run returns,
  // because the dialog writes into it.
  std::array<std::uint8_t, 6> flags{};
  for (std::size_t i = 0; i < fields.size(); ++i) flags[i] = *fields[i] ? 1 : 0;

  BindingDialog dialog(context, "SortKrit");
  if (list != kNoHandle) {
    const PixelRect at = context.windows.screenRect(list);
    dialog.SetPosition(at.x, at.y);
  }
  for (std::size_t i = 0; i < flags.size(); ++i) {
    dialog.AddCheckFlag(100 + static_cast<int>(i), flags[i]);
  }
  dialog.SetExclusiveGroups({{100, 101}});
  if (!dialog.Run()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = flags[i] != 0;
  return true;
}

bool DisplayOrderDialog(DialogContext& context, std::string& displayOrder) {
  // The buttons build the order here, so Cancel can simply drop it. The callback holds a reference
  // to it, which is good only while this function runs.
  std::string buffer = displayOrder;
  BindingDialog dialog(context, "Display");
  dialog.PlaceAtActivePane();
  auto pressed = [&buffer](DialogItems& items, std::int32_t value) {
    OrderButtonPressed(items, buffer, value);
  };
  for (const LetterButton& button : kLetterButtons) {
    // The cast keeps the value from going negative, which would be taken for the clear button.
    dialog.AddCallbackButton(button.id, pressed, static_cast<unsigned char>(button.letter));
  }
  dialog.AddCallbackButton(kClearOrder, pressed, kClearValue);
  dialog.AddStaticText(kOrderText, displayOrder);
  if (!dialog.Run()) return false;
  displayOrder = buffer;
  return true;
}

bool FilterDialog(DialogContext& context, FilterSpec& filter) {
  std::uint8_t forFiles = filter.forFiles ? 1 : 0;
  std::uint8_t forDirs = filter.forDirs ? 1 : 0;
  std::uint8_t dateOn = filter.dateOn ? 1 : 0;
  // Everything the dialog binds is a local copy; a Cancel returns before any of it reaches filter.
  BoundFields from = Unpack(filter.dateFrom);
  BoundFields to = Unpack(filter.dateTo);
  std::uint16_t mustBeClear = filter.mustBeClear;
  std::uint16_t mustBeSet = filter.mustBeSet;
  std::string pattern = filter.pattern;

  BindingDialog dialog(context, "SetFilter");
  dialog.PlaceAtActivePane();
  dialog.AddCheckFlag(kForFiles, forFiles);
  dialog.AddCheckFlag(kForDirs, forDirs);
  dialog.AddCheckFlag(kFilterOn, dateOn);
  AddDialogDate(dialog, 103, 104, 105, from.date);
  AddDialogDate(dialog, 106, 107, 108, to.date);
  // Bits 3 and 6 to 15 get no control, so they go back to the filter as they came.
  for (const AttributeRow& row : kFilterRows) dialog.AddCheckBit(row.clear, mustBeClear, row.bit);
  for (const AttributeRow& row : kFilterRows) dialog.AddCheckBit(row.set, mustBeSet, row.bit);
  for (const AttributeRow& row : kFilterRows) dialog.AddNoneOf(row.ignore, {row.set, row.clear});
  dialog.AddTextString(kPattern, pattern, kPatternLimit);
  if (!dialog.Run()) return false;

  filter.forFiles = forFiles != 0;
  filter.forDirs = forDirs != 0;
  filter.dateOn = dateOn != 0;
  // The bounds are packed again even when the date switch is off, so the days typed are still
  // there when it is turned on later.
  filter.dateFrom = Pack(from);
  filter.dateTo = Pack(to);
  filter.mustBeClear = mustBeClear;
  filter.mustBeSet = mustBeSet;
  filter.pattern = std::move(pattern);
  return true;
}

bool LayoutDialog(DialogContext& context, LayoutMetrics& metrics) {
  // These point into the caller's metrics; nothing is written through them until OK.
  const std::array<Fixed*, 7> values = MetricsInOrder(metrics);
  std::array<std::int16_t, 7> whole{};
  BindingDialog dialog(context, "Layout");
  for (std::size_t i = 0; i < values.size(); ++i) {
    whole[i] = WholePart(*values[i]);
    dialog.AddIntegerField(kFirstMetricField + static_cast<int>(i), whole[i], 0, kLargestMetric);
  }
  if (!dialog.Run()) return false;
  // Writes all seven, including fields the user never touched: a stored 2.75 shown as 2 comes back
  // as exactly 2.
  for (std::size_t i = 0; i < values.size(); ++i) *values[i] = whole[i] * kFixedOne;
  return true;
}

void FontsDialog(DialogContext& context, FontSlots& fonts) {
  BindingDialog dialog(context, "Fonts");
  auto choose = [&context, &fonts](DialogItems& items, std::int32_t slot) {
    // The slot number comes from kFontButtons and serves both as the index into fonts and as the
    // case FontToCreate works by.
    ChooseSlotFont(context, items, fonts[static_cast<std::size_t>(slot)], slot);
  };
  for (const FontButton& button : kFontButtons) {
    dialog.AddCallbackButton(button.id, choose, button.slot);
  }
  // The result is not needed: each confirmed font is already in its slot by the time Run returns.
  dialog.Run();
}

void EditFilter(DialogContext& dialogs, PanesContext& panes, int pane) {
  FilterDialog(dialogs, panes.panes[static_cast<std::size_t>(pane)].filter);
  // The dialog's result is ignored, so a pane with its filter on is read again even after Cancel.
  // With the filter off, the edited filter is only stored.
  if (panes.panes[static_cast<std::size_t>(pane)].filterOn) ReloadPane(panes, pane);
}

void EditDisplayOrder(DialogContext& dialogs, PanesContext& panes, int pane) {
  DisplayOrderDialog(dialogs, panes.panes[static_cast<std::size_t>(pane)].displayOrder);
  // Has to come before UpdateStatus, which counts again from the newly filled list.
  FillList(panes, pane);
  UpdateStatus(panes, pane, 0, 0, Recount::Yes);  // the marks went with the old lines
}

}  // namespace fenrik
