/*
 * Runs a modal dialog from a list of bindings that the Add calls collect, each holding a control
 * id and, for the value kinds, a pointer to the caller's variable. Run hands a small procedure
 * object to the window system, whose events come back to Open, Command and SelectionChanged.
 * Opening fills the controls through TransferIn; OK goes through Validate and then TransferOut, so
 * one bad number keeps all bound variables as they were. Every pass walks the same vector in the
 * order of the Add calls, which therefore decides the focus, the first error shown and what a
 * NoneOf button sees.
 */
#include "dialogs/binding_dialog.h"

#include <algorithm>

#include "dialogs/dialog_text.h"
#include "dialogs/integer_field.h"
#include "platform/file_system.h"

namespace fenrik {

// An empty std::function would throw when called, so a context without a finder gives nullptr
// here, just as an unknown name does.
const DialogTemplate* LookUpTemplate(const DialogContext& context, std::string_view name) {
  return context.findTemplate ? context.findTemplate(name) : nullptr;
}

// The one procedure every binding dialog runs with; it only forwards to its dialog.
class BindingDialog::Procedure final : public DialogProcedure {
 public:
  // Being nested in BindingDialog, the class may call its private handlers. It holds only a
  // reference, so the dialog object must live as long as the procedure.
  explicit Procedure(BindingDialog& dialog) : dialog_(dialog) {}
  void onInit(DialogItems& items) override { dialog_.Open(items); }
  void onCommand(DialogItems& items, int id) override { dialog_.Command(items, id); }
  void onSelectionChange(DialogItems& items, int id) override {
    dialog_.SelectionChanged(items, id);
  }

 private:
  BindingDialog& dialog_;
};

BindingDialog::BindingDialog(DialogContext& context, std::string templateName)
    : context_(context), templateName_(std::move(templateName)) {}

void BindingDialog::SetPosition(int x, int y) {
  x_ = x;
  y_ = y;
}

// Without a list handle the function returns before SetPosition, so an earlier position, or the
// template's, stays in force.
void BindingDialog::PlaceAtActivePane() {
  Handle list = context_.activePaneList ? context_.activePaneList() : kNoHandle;
  if (list == kNoHandle) return;
  PixelRect rect = context_.windows.screenRect(list);
  SetPosition(rect.x, rect.y);
}

void BindingDialog::SetExclusiveGroups(std::vector<std::vector<int>> groups) {
  exclusiveGroups_ = std::move(groups);
}

// The returned reference points into the vector and may dangle after the next Append, so each Add
// method fills its binding at once and keeps no reference.
DialogBinding& BindingDialog::Append(int id, BindingKind kind) {
  DialogBinding& binding = bindings_.emplace_back();
  binding.controlId = id;
  binding.kind = kind;
  return binding;
}

void BindingDialog::AddTextBuffer(int id, std::string& buffer, std::size_t maxLength) {
  DialogBinding& binding = Append(id, BindingKind::TextBuffer);
  binding.text = &buffer;
  binding.maxLength = maxLength;
}

// Moves text exactly as a TextBuffer does, but never claims the focus.
void BindingDialog::AddTextString(int id, std::string& variable, std::size_t maxLength) {
  DialogBinding& binding = Append(id, BindingKind::TextString);
  binding.text = &variable;
  binding.maxLength = maxLength;
}

void BindingDialog::AddStaticText(int id, std::string text) {
  Append(id, BindingKind::StaticText).staticText = std::move(text);
}

void BindingDialog::AddCheckFlag(int id, std::uint8_t& flag) {
  Append(id, BindingKind::CheckFlag).flag = &flag;
}

void BindingDialog::AddNoneOf(int id, std::vector<int> ids) {
  Append(id, BindingKind::NoneOf).ids = std::move(ids);
}

void BindingDialog::AddIntegerField(int id, std::int16_t& variable, std::int16_t minimum,
                                    std::int16_t maximum) {
  DialogBinding& binding = Append(id, BindingKind::IntegerField);
  binding.number = &variable;
  binding.minimum = minimum;
  binding.maximum = maximum;
}

void BindingDialog::AddCallbackButton(int id, DialogCallback routine, std::int32_t value) {
  DialogBinding& binding = Append(id, BindingKind::CallbackButton);
  binding.callback = std::move(routine);
  binding.value = value;
}

void BindingDialog::AddComboIndex(int id, std::int16_t& index, std::vector<std::string> table,
                                  DialogCallback changed) {
  DialogBinding& binding = Append(id, BindingKind::ComboIndex);
  binding.number = &index;
  binding.table = std::move(table);
  binding.callback = std::move(changed);
}

// A negative value means that no entry is selected, and the callback is then not called. The value
// passed on is the entry's table index, not its place in the displayed list.
void BindingDialog::SelectionChanged(DialogItems& items, int id) {
  for (const DialogBinding& binding : bindings_) {
    if (binding.controlId == id && binding.kind == BindingKind::ComboIndex && binding.callback) {
      const std::int32_t data = items.selectedDropDownData(id);
      if (data >= 0) binding.callback(items, data);
    }
  }
}

// Several bindings may share one word, since each reads and writes only its own bit.
void BindingDialog::AddCheckBit(int id, std::uint16_t& word, int bit) {
  DialogBinding& binding = Append(id, BindingKind::CheckBit);
  binding.word = &word;
  binding.bit = bit;
}

void BindingDialog::AddResetButton(int id) { Append(id, BindingKind::ResetButton); }

void BindingDialog::AddBrowseButton(int id, int fieldId, std::string title,
                                    std::vector<FileFilter> filters, BrowseMapping browse) {
  DialogBinding& binding = Append(id, BindingKind::BrowseButton);
  binding.fieldId = fieldId;
  binding.staticText = std::move(title);
  binding.filters = std::move(filters);
  binding.browse = std::move(browse);
}

// The procedure lives on this stack frame, which is enough because runModal returns only after the
// dialog has ended. Any result other than kIdOk counts as not confirmed.
bool BindingDialog::Run() {
  Procedure procedure(*this);
  const DialogTemplate* dialog = LookUpTemplate(context_, templateName_);
  return context_.windows.runModal(dialog, context_.owner, procedure) == kIdOk;
}

void BindingDialog::Open(DialogItems& items) {
  // Both coordinates must be non-negative: a list at x = -5, y = 20 leaves the dialog at its
  // template place, as do the initial values of -1.
  if (x_ >= 0 && y_ >= 0) items.moveDialog(x_, y_);
  TransferIn(items);
}

// Serves both the opening and the reset button, so each case must work on controls that are
// already filled. It only reads the variables; a reset therefore drops the user's edits and also
// moves the focus back to the first TextBuffer.
void BindingDialog::TransferIn(DialogItems& items) {
  bool focusPlaced = false;
  for (const DialogBinding& b : bindings_) {
    int id = b.controlId;
    switch (b.kind) {
      case BindingKind::TextBuffer:
        items.setItemText(id, *b.text);
        items.limitItemText(id, b.maxLength);
        if (!focusPlaced) items.focusAndSelectAll(id);
        focusPlaced = true;
        break;
      case BindingKind::TextString:
        items.setItemText(id, *b.text);
        items.limitItemText(id, b.maxLength);
        break;
      case BindingKind::StaticText:
        items.setItemText(id, b.staticText);
        break;
      case BindingKind::CheckFlag:
        items.checkItem(id, *b.flag != 0);
        break;
      case BindingKind::NoneOf:
        // Asks the controls, not the variables, so the listed boxes must already have been set
        // earlier in this same loop.
        items.checkItem(id, std::none_of(b.ids.begin(), b.ids.end(), [&items](int other) {
                          return items.isItemChecked(other);
                        }));
        break;
      case BindingKind::IntegerField:
        items.setItemText(id, std::to_string(*b.number));
        break;
      case BindingKind::ComboIndex:
        // Emptying the list first keeps a reset from adding every entry a second time.
        items.resetDropDown(id);
        for (std::size_t i = 0; i < b.table.size(); ++i) {
          // The table index travels with the entry as its data, so selecting and reading back work
          // by index even if the control shows the entries in another order.
          items.addDropDownEntry(id, b.table[i], static_cast<std::int32_t>(i));
        }
        items.selectDropDownByData(id, *b.number);
        break;
      case BindingKind::CheckBit:
        // The shift binds tighter than the mask: for word 0x0021 and bit 5, 0x0021 >> 5 is 1, and
        // 1 & 1 checks the box.
        items.checkItem(id, (*b.word >> b.bit & 1u) != 0);
        break;
      default:
        break;
    }
  }
}

// The first invalid integer field, in binding order, is reported and gets the focus.
bool BindingDialog::Validate(DialogItems& items) {
  for (const DialogBinding& b : bindings_) {
    if (b.kind != BindingKind::IntegerField) continue;
    std::string text = items.itemText(b.controlId, 255);
    std::optional<std::int64_t> value = ParseFieldInteger(text);
    // The range is checked on the 64-bit value, before any narrowing: 70000 is refused here,
    // whereas cast to 16 bits it would have become 4464.
    if (value && *value >= b.minimum && *value <= b.maximum) continue;
    context_.windows.messageBox(items.dialogHandle(),
                                InvalidInputMessage(text, b.minimum, b.maximum), "Fehler",
                                MessageButtons::Ok, MessageIcon::Stop);
    items.focusAndSelectAll(b.controlId);
    return false;
  }
  return true;
}

// Must run only after Validate has returned true, because the integer case dereferences the parse
// result without checking it. Kinds not listed here write nothing back; a NoneOf button, for one,
// has no variable of its own.
void BindingDialog::TransferOut(DialogItems& items) {
  for (const DialogBinding& b : bindings_) {
    int id = b.controlId;
    switch (b.kind) {
      case BindingKind::TextBuffer:
      case BindingKind::TextString:
        *b.text = FirstCharacters(items.itemText(id, b.maxLength), b.maxLength);
        break;
      case BindingKind::CheckFlag:
        *b.flag = items.isItemChecked(id) ? 1 : 0;
        break;
      case BindingKind::IntegerField:
        // Validate has accepted the text, so the value is in the 16-bit range.
        *b.number = static_cast<std::int16_t>(*ParseFieldInteger(items.itemText(id, 255)));
        break;
      case BindingKind::ComboIndex:
        // With no entry selected the variable keeps its old value, so an index outside the table
        // survives OK unless the user picks an entry.
        if (std::int32_t data = items.selectedDropDownData(id); data >= 0) {
          *b.number = static_cast<std::int16_t>(data);
        }
        break;
      case BindingKind::CheckBit: {
        // Bit 5 gives the mask 0x0020: clearing it turns 0x0021 into 0x0001, and the other bits
        // stay.
        auto mask = static_cast<std::uint16_t>(1u << b.bit);
        *b.word = items.isItemChecked(id) ? (*b.word | mask) : (*b.word & ~mask);
        break;
      }
      default:
        break;
    }
  }
}

void BindingDialog::Command(DialogItems& items, int id) {
  if (id == kIdOk) {
    // A failed check leaves the dialog open with nothing written, so the user can correct the
    // field and press OK again.
    if (!Validate(items)) return;
    TransferOut(items);
    items.endDialog(kIdOk);
    return;
  }
  if (id == kIdCancel) {
    items.endDialog(0);
    return;
  }
  // Groups are settled before the bindings run, so a callback on the same control already sees the
  // final state of the boxes.
  ApplyExclusiveGroups(items, id);
  for (const DialogBinding& b : bindings_) {
    if (b.controlId != id) continue;
    if (b.kind == BindingKind::ResetButton) TransferIn(items);
    if (b.kind == BindingKind::CallbackButton && b.callback) b.callback(items, b.value);
    if (b.kind == BindingKind::BrowseButton) Browse(items, b);
  }
}

// The clicked box keeps the state the click gave it; the others of its group go off.
void BindingDialog::ApplyExclusiveGroups(DialogItems& items, int id) {
  // Only the first group that contains the id is applied, so a box listed in two groups would
  // affect just the earlier one. With the group {108, 107}, a click on 107 switches 108 off.
  for (const std::vector<int>& group : exclusiveGroups_) {
    if (std::find(group.begin(), group.end(), id) == group.end()) continue;
    for (int other : group) {
      if (other != id) items.checkItem(other, false);
    }
    return;
  }
}

// The picker starts from the field's whole text and takes any path the host can hold, unless
// the field (or the mapping) holds fewer characters: a path cut to fit would name another
// file, so the picker refuses it with its message instead.
void BindingDialog::Browse(DialogItems& items, const DialogBinding& binding) {
  const BrowseMapping& browse = binding.browse;
  std::size_t limit = kMaxPathLength;
  for (const DialogBinding& field : bindings_) {
    const bool text = field.kind == BindingKind::TextBuffer || field.kind == BindingKind::TextString;
    if (text && field.controlId == binding.fieldId) limit = std::min(limit, field.maxLength);
  }
  // A mapping's own limit replaces the field's limit instead of lowering it further. Since
  // chosenText may lengthen the path, a mapping that does so has to check the final length itself.
  if (browse.maxChars != 0) limit = browse.maxChars;
  std::string initial = items.itemText(binding.fieldId, kMaxPathLength);
  if (browse.initialName) initial = browse.initialName(initial);
  std::optional<std::string> chosen = context_.windows.openFileDialog(
      kNoHandle, binding.staticText, binding.filters, initial, limit);
  // Cancelling the picker and a refusal by chosenText both end as an empty optional, and the field
  // then keeps its text.
  if (chosen && browse.chosenText) chosen = browse.chosenText(items, *chosen);
  if (chosen) items.setItemText(binding.fieldId, *chosen);
}

}  // namespace fenrik
