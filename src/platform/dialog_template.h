// Dialog templates as data: what a dialog shows, in dialog units (x: a quarter of the
// average character width, y: an eighth of the font height), found by the template name.
// The window system renders them; the dialog procedures find their controls by id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fenrik {

// The ids every dialog shares.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const DialogRect&) const = default;
};

enum class DialogItemKind : std::uint8_t {
  PushButton,
  CheckBox,
  RadioButton,
  Edit,          // single-line text field
  StaticLeft,    // text, aligned left; a height of two lines shows two lines
  StaticCenter,
  StaticRight,
  DropDownList,  // a drop-down list that cannot be typed into
  GroupBox,
  Icon,          // the program icon; text names the icon resource
  Bar,           // a progress bar area (drawn by the dialog's owner)
  Frame,         // a plain black outline without text (around a progress bar)
};

// Style bits of an item.
enum DialogItemStyle : std::uint32_t {
  kStyleNone = 0,
  kStyleGroupStart = 1u << 0,   // starts a radio group / keyboard group
  kStyleTabStop = 1u << 1,
  kStyleDefault = 1u << 2,      // the default push button (Enter)
  kStyleAutoHScroll = 1u << 3,  // a text field that scrolls horizontally
  kStyleSorted = 1u << 4,       // a drop-down list sorted alphabetically
  kStyleDisabled = 1u << 5,
  kStyleHidden = 1u << 6,
  kStyleBorder = 1u << 7,
  kStyleNumber = 1u << 8,       // a text field for a number
  kStyleVScroll = 1u << 9,      // a drop-down whose open list has a vertical scroll bar
};

struct DialogItemTemplate {
  int id = 0;
  DialogItemKind kind = DialogItemKind::StaticLeft;
  std::string text;  // UTF-8, the program's own German text
  DialogRect rect;
  std::uint32_t style = kStyleNone;
};

struct DialogTemplate {
  std::string name;     // looked up without regard to case
  std::string caption;
  DialogRect rect;      // position (relative to the owner) and size
  std::vector<DialogItemTemplate> items;
};

}  // namespace fenrik
