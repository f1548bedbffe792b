// The engine behind every modal dialog: a template name plus a list of bindings, each tying one
// control to a variable of the caller or to an action. The caller's variables change only when
// the dialog ends with OK and every integer field is valid; after Cancel they hold exactly what
// they held before (effects of callback routines excepted).
//
// Usage: construct, optionally SetPosition or PlaceAtActivePane, the Add calls (their order
// matters: the first TextBuffer gets the focus, a NoneOf button comes after the buttons it
// lists), optionally SetExclusiveGroups, Run. Bound variables must outlive Run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialog_context.h"
#include "platform/window_system.h"

namespace fenrik {

enum class BindingKind : std::uint8_t {
  TextBuffer,      // a text the dialog edits, at most maxLength characters; gets the focus
  TextString,      // a string variable; an empty field leaves it empty (absent)
  StaticText,      // a text shown in a static item
  CheckFlag,       // a byte, 0 false, anything else true; written back as 0 or 1
  NoneOf,          // on when none of the listed buttons is on (evaluated on opening only)
  IntegerField,    // a signed 16-bit number in [minimum, maximum]
  CallbackButton,  // calls a routine when the item reports a command
  ComboIndex,      // the table index of the selected drop-down entry
  CheckBit,        // one bit of a 16-bit word
  ResetButton,     // fills every item from the variables again
  BrowseButton,    // picks a file name for a text field
};

// A callback receives the open dialog and the binding's value.
using DialogCallback = std::function<void(DialogItems& dialog, std::int32_t value)>;

// How a browse button passes between its text field and the file-open dialog, which speaks
// host paths. Either part may be empty: the text then passes unchanged.
struct BrowseMapping {
  // The file name the dialog starts with, from the field's text.
  std::function<std::string(const std::string& fieldText)> initialName;
  // The field's new text for the chosen host path; nothing keeps the field as it is (the
  // function has told the user why).
  std::function<std::optional<std::string>(DialogItems& dialog, const std::string& chosen)>
      chosenText;
  // The longest path the dialog accepts; 0: as many characters as the field holds, at most
  // the host's longest path (kMaxPathLength).
  std::size_t maxChars = 0;
};

// One binding. Only the fields of its kind are used.
struct DialogBinding {
  int controlId = 0;
  BindingKind kind = BindingKind::StaticText;
  std::string* text = nullptr;     // TextBuffer, TextString
  std::size_t maxLength = 0;       // TextBuffer, TextString
  std::string staticText;          // StaticText; BrowseButton: the title
  std::uint8_t* flag = nullptr;    // CheckFlag
  std::vector<int> ids;            // NoneOf
  std::int16_t* number = nullptr;  // IntegerField; ComboIndex: the index
  std::int16_t minimum = 0;
  std::int16_t maximum = 0;
  DialogCallback callback;  // CallbackButton; ComboIndex: called when the user chooses
  std::int32_t value = 0;
  std::vector<std::string> table;  // ComboIndex, in index order
  std::uint16_t* word = nullptr;   // CheckBit
  int bit = 0;
  int fieldId = 0;                  // BrowseButton: the text field it fills
  std::vector<FileFilter> filters;  // BrowseButton
  BrowseMapping browse;             // BrowseButton
};

class BindingDialog {
 public:
  BindingDialog(DialogContext& context, std::string templateName);

  // Screen position of the top-left corner; a negative coordinate keeps the template's.
  void SetPosition(int x, int y);
  // SetPosition with the top-left corner of the active pane's list.
  void PlaceAtActivePane();
  // Groups of check boxes of which at most one is on: a click on one unchecks the others.
  void SetExclusiveGroups(std::vector<std::vector<int>> groups);

  void AddTextBuffer(int id, std::string& buffer, std::size_t maxLength);
  void AddTextString(int id, std::string& variable, std::size_t maxLength);
  void AddStaticText(int id, std::string text);
  void AddCheckFlag(int id, std::uint8_t& flag);
  void AddNoneOf(int id, std::vector<int> ids);
  void AddIntegerField(int id, std::int16_t& variable, std::int16_t minimum, std::int16_t maximum);
  void AddCallbackButton(int id, DialogCallback routine, std::int32_t value);
  // index must name an entry of table. changed, when given, is called with the entry's index
  // each time the user chooses one.
  void AddComboIndex(int id, std::int16_t& index, std::vector<std::string> table,
                     DialogCallback changed = {});
  void AddCheckBit(int id, std::uint16_t& word, int bit);
  void AddResetButton(int id);
  void AddBrowseButton(int id, int fieldId, std::string title, std::vector<FileFilter> filters,
                       BrowseMapping browse = {});

  // Shows the dialog modally. True when it ended with OK (the variables then hold the
  // dialog's values); false on Cancel, Escape, or when the dialog cannot be shown (a missing
  // template): nothing is written then.
  bool Run();

  const std::vector<DialogBinding>& bindings() const { return bindings_; }

 private:
  class Procedure;

  DialogBinding& Append(int id, BindingKind kind);
  void Open(DialogItems& items);
  void TransferIn(DialogItems& items);
  bool Validate(DialogItems& items);
  void TransferOut(DialogItems& items);
  void Command(DialogItems& items, int id);
  void SelectionChanged(DialogItems& items, int id);
  void ApplyExclusiveGroups(DialogItems& items, int id);
  void Browse(DialogItems& items, const DialogBinding& binding);

  DialogContext& context_;
  std::string templateName_;
  int x_ = -1;
  int y_ = -1;
  std::vector<DialogBinding> bindings_;
  std::vector<std::vector<int>> exclusiveGroups_;
};

}  // namespace fenrik
