/*
 * Keeps a template's items in memory and plays both sides of a dialog: the procedure reads and
 * changes them through the DialogItems overrides, and the scripted user's steps come in through
 * apply. A step first updates text, check marks, selection or focus where it affects them, and
 * only then calls the procedure, which therefore reads the new state. An item pairs its template
 * entry, consulted for kind and style, with an ItemView holding what can change. A view is a copy,
 * so later steps leave it as it was. Unknown ids fail the running test when the procedure uses
 * them, but come back from apply as an error text.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "util/text.h"

namespace fenrik {

DialogAction DialogAction::Type(int id, std::string text) {
  return {Kind::Type, id, std::move(text), 0};
}
DialogAction DialogAction::Click(int id) { return {Kind::Click, id, {}, 0}; }
DialogAction DialogAction::Select(int id, std::int32_t data) {
  return {Kind::Select, id, {}, data};
}
// apply handles Escape before it looks for an item, so a template without a Cancel item still gets
// the command.
DialogAction DialogAction::Escape() { return {Kind::Escape, kIdCancel, {}, 0}; }

// Counts decoded characters but cuts at a byte position, so a multi-byte character is kept or
// dropped whole: "aéb" cut to 2 characters gives 3 bytes. The test against the text's size makes
// kNoTextLimit keep the whole text.
std::string CutCharacters(std::string_view text, std::size_t maxChars) {
  std::size_t position = 0;
  for (std::size_t count = 0; count < maxChars && position < text.size(); ++count) {
    DecodeUtf8(text, position);
  }
  return std::string(text.substr(0, position));
}

const ItemView* DialogView::item(int id) const {
  for (const ItemView& view : items) {
    if (view.id == id) return &view;
  }
  return nullptr;
}

std::string DialogView::text(int id) const {
  const ItemView* view = item(id);
  return view ? view->text : std::string();
}

bool DialogView::checked(int id) const {
  const ItemView* view = item(id);
  return view && view->checked;
}

namespace {

// Four horizontal units make one average character width and eight vertical units one character
// height. With metrics of 8 by 16, x = 10 lies 20 pixels right of the origin. Multiplying before
// dividing keeps small values: 3 units at width 7 give 21 / 4 = 5, where 3 / 4 first would give 0.
PixelRect ToPixels(const DialogRect& r, PixelRect origin, TextMetrics metrics) {
  return {origin.x + r.x * metrics.averageCharWidth / 4, origin.y + r.y * metrics.height / 8,
          r.width * metrics.averageCharWidth / 4, r.height * metrics.height / 8};
}

// Lower case for the letters of Latin-1, the way the real lists fold a text before they
// compare it; other characters compare as they are.
char32_t FoldCase(char32_t c) {
  // In both ranges the small letter lies 0x20 above its capital, so 0xC9 becomes 0xE9. 0xD7 is the
  // multiplication sign; folding it would make it equal to the division sign 0xF7.
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

// Sorted lists compare by character without regard to case.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  // The texts need separate positions, because characters that fold alike or stand at the same
  // place may take different numbers of bytes.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = FoldCase(DecodeUtf8(a, i));
    const char32_t y = FoldCase(DecodeUtf8(b, j));
    if (x != y) return x < y ? -1 : 1;
  }
  // One text is a prefix of the other here, and the shorter sorts first: "Ab" comes before "abc".
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

bool Focusable(DialogItemKind kind) {
  switch (kind) {
    case DialogItemKind::PushButton:
    case DialogItemKind::CheckBox:
    case DialogItemKind::RadioButton:
    case DialogItemKind::Edit:
    case DialogItemKind::DropDownList:
      return true;
    default:
      return false;
  }
}

}  // namespace

ScriptedDialog::ScriptedDialog(const DialogTemplate& dialog, Handle handle, PixelRect rect,
                               TextMetrics metrics, bool modal)
    : name_(dialog.name), handle_(handle), rect_(rect), modal_(modal) {
  for (const DialogItemTemplate& source : dialog.items) {
    ItemView state;
    state.id = source.id;
    state.kind = source.kind;
    state.text = source.text;
    state.visible = (source.style & kStyleHidden) == 0;
    state.rect = ToPixels(source.rect, rect, metrics);
    items_.push_back({source, std::move(state)});
  }
  // Must come after the loop, since it chooses among the items just added.
  placeFirstFocus();
}

// The first item with the tab stop style wins, whatever its kind, even if a focusable item stands
// before it. Without a tab stop the first focusable item is taken, and without that focusId_ stays
// 0.
void ScriptedDialog::placeFirstFocus() {
  const Item* first = nullptr;
  for (const Item& item : items_) {
    if ((item.source.style & kStyleTabStop) != 0) {
      first = &item;
      break;
    }
    if (!first && Focusable(item.source.kind)) first = &item;
  }
  if (first) focusId_ = first->source.id;
}

// With duplicate ids the first in template order is found. The pointer stays valid because items_
// does not grow after the constructor.
ScriptedDialog::Item* ScriptedDialog::find(int id) {
  for (Item& item : items_) {
    if (item.source.id == id) return &item;
  }
  return nullptr;
}

const ScriptedDialog::Item* ScriptedDialog::find(int id) const {
  return const_cast<ScriptedDialog*>(this)->find(id);
}

// The procedure addresses items by the ids of its template; an id the template lacks is a
// fault of the procedure (or of the template), which the real dialog would silently ignore.
ScriptedDialog::Item* ScriptedDialog::procedureItem(int id, const char* operation) {
  // ADD_FAILURE marks the test as failed but lets it run on, so callers must still handle the null
  // result.
  Item* item = find(id);
  if (!item) {
    ADD_FAILURE() << "dialog " << name_ << ": " << operation << " on item " << id
                  << ", which its template lacks";
  }
  return item;
}

const ScriptedDialog::Item* ScriptedDialog::procedureItem(int id, const char* operation) const {
  return const_cast<ScriptedDialog*>(this)->procedureItem(id, operation);
}

std::string ScriptedDialog::itemText(int id, std::size_t maxChars) const {
  const Item* item = procedureItem(id, "itemText");
  return item ? CutCharacters(item->state.text, maxChars) : std::string();
}

// Changes made by the procedure are not cut at the item's limit and do not trigger onEditChange;
// both belong to typing in apply.
void ScriptedDialog::setItemText(int id, std::string_view text) {
  if (Item* item = procedureItem(id, "setItemText")) item->state.text = std::string(text);
}

void ScriptedDialog::limitItemText(int id, std::size_t maxChars) {
  if (Item* item = procedureItem(id, "limitItemText")) item->state.limit = maxChars;
}

void ScriptedDialog::checkItem(int id, bool checked) {
  if (Item* item = procedureItem(id, "checkItem")) item->state.checked = checked;
}

bool ScriptedDialog::isItemChecked(int id) const {
  const Item* item = procedureItem(id, "isItemChecked");
  return item && item->state.checked;
}

void ScriptedDialog::resetDropDown(int id) {
  if (Item* item = procedureItem(id, "resetDropDown")) {
    item->state.entries.clear();
    // A selection is remembered by its data, not by position, so it has to be dropped along with
    // the entries.
    item->state.selectedData = -1;
  }
}

void ScriptedDialog::addDropDownEntry(int id, std::string_view text, std::int32_t data) {
  Item* item = procedureItem(id, "addDropDownEntry");
  if (!item) return;
  std::vector<DropDownEntry>& entries = item->state.entries;
  auto at = entries.end();
  if ((item->source.style & kStyleSorted) != 0) {
    // upper_bound puts a new entry behind those that compare equal: adding "b", "A", "B" gives A,
    // b, B. It relies on the list being sorted already, which holds because entries are inserted
    // only here.
    at = std::upper_bound(entries.begin(), entries.end(), text,
                          [](std::string_view t, const DropDownEntry& e) {
                            return CompareIgnoringCase(t, e.text) < 0;
                          });
  }
  entries.insert(at, DropDownEntry{std::string(text), data});
}

void ScriptedDialog::selectDropDownByData(int id, std::int32_t data) {
  Item* item = procedureItem(id, "selectDropDownByData");
  if (!item) return;
  const auto& entries = item->state.entries;
  bool known = std::any_of(entries.begin(), entries.end(),
                           [data](const DropDownEntry& e) { return e.data == data; });
  // Data that no entry carries clears the previous selection; apply relies on this to detect a
  // missing entry.
  item->state.selectedData = known ? data : -1;
}

std::int32_t ScriptedDialog::selectedDropDownData(int id) const {
  const Item* item = procedureItem(id, "selectedDropDownData");
  return item ? item->state.selectedData : -1;
}

void ScriptedDialog::focusAndSelectAll(int id) {
  const Item* item = procedureItem(id, "focusAndSelectAll");
  if (!item) return;
  focusId_ = id;
  // Only an edit item has text to select; other kinds just take the focus.
  focusTextSelected_ = item->source.kind == DialogItemKind::Edit;
}

void ScriptedDialog::showItem(int id, bool visible) {
  if (Item* item = procedureItem(id, "showItem")) item->state.visible = visible;
}

void ScriptedDialog::resizeItem(int id, int width, int height) {
  if (Item* item = procedureItem(id, "resizeItem")) {
    item->state.rect.width = width;
    item->state.rect.height = height;
  }
}

PixelRect ScriptedDialog::itemRect(int id) const {
  const Item* item = procedureItem(id, "itemRect");
  return item ? item->state.rect : PixelRect{};
}

// Item rectangles are in screen pixels, so they must shift with the dialog. Moving from (100, 50)
// to (120, 40) adds 20 to x and subtracts 10 from y for the dialog's items.
void ScriptedDialog::moveDialog(int x, int y) {
  int dx = x - rect_.x;
  int dy = y - rect_.y;
  rect_.x = x;
  rect_.y = y;
  for (Item& item : items_) {
    item.state.rect.x += dx;
    item.state.rect.y += dy;
  }
}

void ScriptedDialog::endDialog(int result) {
  // The first result stands and later calls are ignored. A modeless dialog does not end this way;
  // the window system closes it. Ending only sets a flag, which runScript checks between steps.
  if (!modal_ || ended_) return;
  ended_ = true;
  result_ = result;
}

// The state change a user's click makes before the procedure hears of it.
void ScriptedDialog::clickState(Item& clicked) {
  if (clicked.source.kind == DialogItemKind::CheckBox) {
    clicked.state.checked = !clicked.state.checked;
    return;
  }
  if (clicked.source.kind != DialogItemKind::RadioButton) return;
  // The group runs from the nearest group start at or before the item to the next group start.
  std::size_t index = static_cast<std::size_t>(&clicked - items_.data());
  // The walk back stops at item 0 even if that lacks the group style. With group starts at 2 and
  // 5, a click on 3 clears the radio buttons among items 2 to 4 and then checks 3.
  std::size_t begin = index;
  while (begin > 0 && (items_[begin].source.style & kStyleGroupStart) == 0) --begin;
  for (std::size_t i = begin; i < items_.size(); ++i) {
    // The first item of the group carries the style itself, so only later ones may end the loop.
    if (i > begin && (items_[i].source.style & kStyleGroupStart) != 0) break;
    if (items_[i].source.kind == DialogItemKind::RadioButton) items_[i].state.checked = false;
  }
  clicked.state.checked = true;
}

std::string ScriptedDialog::apply(const DialogAction& action, DialogProcedure& procedure) {
  if (action.kind == DialogAction::Kind::Escape) {
    procedure.onCommand(*this, kIdCancel);
    return {};
  }
  Item* item = find(action.id);
  if (!item) return "no item " + std::to_string(action.id) + " in dialog " + name_;
  switch (action.kind) {
    case DialogAction::Kind::Type:
      // The action's text replaces the old text instead of being appended, and the focus moves
      // before the procedure is told.
      item->state.text = CutCharacters(action.text, item->state.limit);
      focusId_ = action.id;
      focusTextSelected_ = false;
      if (item->source.kind == DialogItemKind::Edit) procedure.onEditChange(*this, action.id);
      return {};
    case DialogAction::Kind::Select:
      selectDropDownByData(action.id, action.data);
      // A failed selection leaves -1, so a difference means the entry is missing, and the
      // procedure is not told of a choice that could not be made.
      if (item->state.selectedData != action.data) return "no entry with that data";
      procedure.onSelectionChange(*this, action.id);
      return {};
    // Only Click gets here, as Escape returned above. Clicking an item that cannot take the focus
    // still sends its command but leaves the focus where it was.
    default:
      clickState(*item);
      if (Focusable(item->source.kind)) {
        focusId_ = action.id;
        focusTextSelected_ = false;
      }
      procedure.onCommand(*this, action.id);
      return {};
  }
}

DialogView ScriptedDialog::view() const {
  DialogView view;
  for (const Item& item : items_) view.items.push_back(item.state);
  view.focusId = focusId_;
  view.focusTextSelected = focusTextSelected_;
  view.rect = rect_;
  return view;
}

}  // namespace fenrik
