// The dialogs of the scripted window system: a template's items held in memory, changed by the
// dialog procedure through DialogItems and by the scripted user through DialogAction, and
// views of what the dialog showed at each step.
//
// A procedure that addresses an item id its template lacks fails the running test.
//
// Not simulated: keyboard navigation between items (only focusAndSelectAll and typing move
// the focus), disabled items (kStyleDisabled is not enforced), partial text selection, the
// drawing of Bar and Icon items, and typing that stops at a field's visible width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/window_system.h"

namespace fenrik {

// One step of the scripted user in a dialog.
struct DialogAction {
  enum class Kind : std::uint8_t { Type, Click, Select, Escape };
  Kind kind = Kind::Escape;
  int id = 0;
  std::string text;
  std::int32_t data = 0;

  // Replaces the item's whole text as typing would (cut at the item's limit); an edit item
  // reports the change to the procedure.
  static DialogAction Type(int id, std::string text);
  // Clicks a button: a check box toggles, a radio button becomes the checked one of its group.
  static DialogAction Click(int id);
  // Picks the drop-down entry that carries data.
  static DialogAction Select(int id, std::int32_t data);
  static DialogAction Ok() { return Click(kIdOk); }
  static DialogAction Cancel() { return Click(kIdCancel); }
  // The Escape key: reported to the procedure as the command kIdCancel.
  static DialogAction Escape();
};

constexpr std::size_t kNoTextLimit = std::numeric_limits<std::size_t>::max();

struct DropDownEntry {
  std::string text;
  std::int32_t data = 0;

  bool operator==(const DropDownEntry&) const = default;
};

struct ItemView {
  int id = 0;
  DialogItemKind kind = DialogItemKind::StaticLeft;
  std::string text;
  bool checked = false;
  bool visible = true;
  std::size_t limit = kNoTextLimit;
  std::vector<DropDownEntry> entries;  // in display order (sorted lists ignore case)
  std::int32_t selectedData = -1;
  PixelRect rect;  // screen pixels
};

// What a dialog showed at one moment.
struct DialogView {
  std::vector<ItemView> items;
  int focusId = 0;                 // 0: no item has the focus
  bool focusTextSelected = false;  // the focused edit item's whole text is selected
  PixelRect rect;                  // the dialog, screen pixels

  const ItemView* item(int id) const;  // nullptr when the template has no such item
  std::string text(int id) const;      // "" for a missing item
  bool checked(int id) const;
};

class ScriptedDialog final : public DialogItems {
 public:
  // rect: the dialog's screen rectangle; items are placed in it with metrics (dialog units).
  ScriptedDialog(const DialogTemplate& dialog, Handle handle, PixelRect rect, TextMetrics metrics,
                 bool modal);

  Handle dialogHandle() const override { return handle_; }
  std::string itemText(int id, std::size_t maxChars) const override;
  void setItemText(int id, std::string_view text) override;
  void limitItemText(int id, std::size_t maxChars) override;
  void checkItem(int id, bool checked) override;
  bool isItemChecked(int id) const override;
  void resetDropDown(int id) override;
  void addDropDownEntry(int id, std::string_view text, std::int32_t data) override;
  void selectDropDownByData(int id, std::int32_t data) override;
  std::int32_t selectedDropDownData(int id) const override;
  void focusAndSelectAll(int id) override;
  void showItem(int id, bool visible) override;
  void resizeItem(int id, int width, int height) override;
  PixelRect itemRect(int id) const override;
  void moveDialog(int x, int y) override;
  void endDialog(int result) override;

  // The scripted user. Returns "" or what went wrong (an unknown item, a missing entry).
  std::string apply(const DialogAction& action, DialogProcedure& procedure);

  const std::string& name() const { return name_; }
  PixelRect rect() const { return rect_; }
  bool ended() const { return ended_; }
  int result() const { return result_; }
  DialogView view() const;

 private:
  struct Item {
    DialogItemTemplate source;
    ItemView state;
  };

  Item* find(int id);
  const Item* find(int id) const;
  Item* procedureItem(int id, const char* operation);
  const Item* procedureItem(int id, const char* operation) const;
  void clickState(Item& item);
  void placeFirstFocus();

  std::string name_;
  Handle handle_;
  PixelRect rect_;
  std::vector<Item> items_;
  int focusId_ = 0;
  bool focusTextSelected_ = false;
  bool ended_ = false;
  int result_ = -1;
  bool modal_;
};

// The first maxChars characters (code points) of a UTF-8 text.
std::string CutCharacters(std::string_view text, std::size_t maxChars);

}  // namespace fenrik
