// Building blocks of the dialog template table. Only the dialog_templates*.cpp files use them.
//
// The grid every template follows, in dialog units: 7 units of margin left and right (4 where
// a narrow dialog needs the room, as the progress window does), push buttons 14 high and 50
// wide, text fields and drop-down lists 12 high, labels 8 high (2 below the top of the field
// they name, so their text lines up with the field's), check boxes and radio buttons 10 high.
// The row of "Abbruch" and "OK" sits 5 units above the bottom edge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "templates/dialog_templates.h"
#include "platform/dialog_template.h"

namespace fenrik {

// Where a dialog opens relative to its owner when its routine does not place it.
constexpr int kTemplateX = 18;
constexpr int kTemplateY = 18;

constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kFieldHeight = 12;
constexpr int kLabelHeight = 8;
constexpr int kBoxHeight = 10;
constexpr int kBottomGap = 5;

// The top of the bottom button row of a dialog of that height.
constexpr int BottomRowY(int dialogHeight) { return dialogHeight - kBottomGap - kButtonHeight; }

inline DialogItemTemplate Item(int id, DialogItemKind kind, std::string text, DialogRect rect,
                               std::uint32_t style) {
  return DialogItemTemplate{id, kind, std::move(text), rect, style};
}

// A label that no code addresses.
inline DialogItemTemplate Label(std::string text, DialogRect rect,
                                DialogItemKind kind = DialogItemKind::StaticLeft) {
  return Item(kIdNone, kind, std::move(text), rect, kStyleNone);
}

// A static text that the dialog fills in when it opens.
inline DialogItemTemplate BoundText(int id, DialogItemKind kind, DialogRect rect,
                                    std::uint32_t style = kStyleNone) {
  return Item(id, kind, std::string(), rect, style);
}

inline DialogItemTemplate PushButton(int id, std::string text, DialogRect rect,
                                     std::uint32_t extraStyle = kStyleNone) {
  return Item(id, DialogItemKind::PushButton, std::move(text), rect,
              kStyleGroupStart | kStyleTabStop | extraStyle);
}

enum class KeyGroup : std::uint8_t { Starts, Continues };

// A check box; the first box of a column starts the column's keyboard group.
inline DialogItemTemplate CheckBox(int id, std::string text, DialogRect rect, KeyGroup group) {
  return Item(id, DialogItemKind::CheckBox, std::move(text), rect,
              kStyleTabStop | (group == KeyGroup::Starts ? kStyleGroupStart : kStyleNone));
}

// A radio button; the first of its group starts the group and is the group's tab stop.
inline DialogItemTemplate Radio(int id, std::string text, DialogRect rect, KeyGroup group) {
  return Item(id, DialogItemKind::RadioButton, std::move(text), rect,
              group == KeyGroup::Starts ? kStyleGroupStart | kStyleTabStop : kStyleNone);
}

inline DialogItemTemplate Field(int id, DialogRect rect, std::uint32_t extraStyle = kStyleNone) {
  return Item(id, DialogItemKind::Edit, std::string(), rect,
              kStyleGroupStart | kStyleTabStop | extraStyle);
}

inline DialogItemTemplate DropDown(int id, DialogRect rect, std::uint32_t extraStyle) {
  return Item(id, DialogItemKind::DropDownList, std::string(), rect,
              kStyleGroupStart | kStyleTabStop | extraStyle);
}

inline DialogItemTemplate GroupBox(std::string text, DialogRect rect) {
  return Item(kIdNone, DialogItemKind::GroupBox, std::move(text), rect, kStyleNone);
}

// "Abbruch" bottom left and the default "OK" bottom right, with the given button width.
void AppendCancelOk(std::vector<DialogItemTemplate>& items, int dialogWidth, int dialogHeight,
                    const char* cancelText = "Abbruch", const char* okText = "OK",
                    int buttonWidth = kButtonWidth);

// A single default "OK" centred at the bottom.
void AppendCentredOk(std::vector<DialogItemTemplate>& items, int dialogWidth, int dialogHeight);

// A grid of radio buttons without texts, one radio group per row, under column labels placed
// by the caller: a row label, then the row's buttons in column order.
struct RadioGridRow {
  const char* label;
  int ids[3];
};
struct RadioGridGeometry {
  int labelX;
  int labelWidth;
  int columnCentres[3];
  int firstRowY;
  int rowPitch;
  int buttonHeight;
};
void AppendRadioGrid(std::vector<DialogItemTemplate>& items, const RadioGridGeometry& geometry,
                     const std::vector<RadioGridRow>& rows);

// The template groups, each appended in a fixed order.
void AppendMessageTemplates(std::vector<DialogTemplate>& out);    // BusyInfo, Ask, Input, Info
void AppendButtonTemplates(std::vector<DialogTemplate>& out);     // ConfigButton, ConfigPfad
void AppendViewTemplates(std::vector<DialogTemplate>& out);       // SortKrit ... Fonts
void AppendSelectionTemplates(std::vector<DialogTemplate>& out);  // Selektiere ... ByDate
void AppendToolTemplates(std::vector<DialogTemplate>& out);       // RenMuster, Vergleich

}  // namespace fenrik
