// The progress window of a walk and the small dialogs that many commands share.
#include <vector>

#include "templates/dialog_templates_build.h"

namespace fenrik {
namespace {

using Kind = DialogItemKind;

// The progress window keeps the exact geometry its owner computes the bars from.
DialogTemplate BusyInfo() {
  DialogTemplate t{"BusyInfo", "Fenrik - Information", {18, 18, 142, 101}, {}};
  // Each bar sits one unit inside its frame on all sides: the frame at {4, 34, 134, 10} holds the
  // bar at {5, 35, 132, 8}. Move or resize the two together.
  t.items = {
      BoundText(100, Kind::StaticCenter, {4, 3, 134, 8}),
      BoundText(101, Kind::StaticCenter, {4, 16, 134, 8}),
      BoundText(102, Kind::StaticCenter, {4, 24, 134, 8}),
      Item(kIdNone, Kind::Frame, "", {4, 34, 134, 10}, kStyleNone),
      Item(107, Kind::Bar, "", {5, 35, 132, 8}, kStyleNone),
      BoundText(103, Kind::StaticCenter, {4, 49, 134, 8}),
      BoundText(104, Kind::StaticCenter, {4, 57, 134, 8}),
      Item(kIdNone, Kind::Frame, "", {4, 67, 134, 10}, kStyleNone),
      Item(108, Kind::Bar, "", {5, 68, 132, 8}, kStyleNone),
      PushButton(105, "Pause", {4, 82, 58, 14}),
      PushButton(106, "Abbruch", {80, 82, 58, 14}),
  };
  return t;
}

// Two-line texts above and below a centred name, so a question can frame the name.
DialogTemplate Ask() {
  DialogTemplate t{"Ask", "Fenrik Systemmeldung", {kTemplateX, kTemplateY, 132, 71}, {}};
  // The assignment replaces the whole list, so the buttons have to be appended after it. The texts
  // cover 5 to 21, 22 to 30 and 31 to 47, which leaves 5 units above the button row at 52.
  t.items = {
      BoundText(100, Kind::StaticLeft, {kMargin, 5, 118, 2 * kLabelHeight}),
      BoundText(101, Kind::StaticCenter, {4, 22, 124, kLabelHeight}),
      BoundText(102, Kind::StaticLeft, {kMargin, 31, 118, 2 * kLabelHeight}),
  };
  // Only the captions differ from the default pair: "Nein" carries kIdCancel and "Ja" carries
  // kIdOk, with "Ja" as the default button.
  AppendCancelOk(t.items, 132, 71, "Nein", "Ja");
  return t;
}

// The overwrite question of a copy or move: the texts of Ask, and answers for the rest of
// the walk beside its Nein and Ja. As in Ask, the dialog opens with the keyboard on Nein
// (the first button) and Ja is the default; Tab goes from Nein to Ja, then to the answers
// for all.
DialogTemplate AskAll() {
  constexpr int kWidth = 200;
  constexpr int kHeight = 71;
  constexpr int kWide = 44;
  DialogTemplate t{"AskAll", "Fenrik Systemmeldung", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  const int y = BottomRowY(kHeight);
  const int step = (kWidth - 2 * kMargin - kWide) / 3;
  t.items = {
      BoundText(100, Kind::StaticLeft, {kMargin, 5, kWidth - 2 * kMargin, 2 * kLabelHeight}),
      BoundText(101, Kind::StaticCenter, {4, 22, kWidth - 8, kLabelHeight}),
      BoundText(102, Kind::StaticLeft, {kMargin, 31, kWidth - 2 * kMargin, 2 * kLabelHeight}),
      PushButton(kIdCancel, "Nein", {kMargin, y, kWide, kButtonHeight}),
      PushButton(kIdOk, "Ja", {kMargin + step, y, kWide, kButtonHeight}, kStyleDefault),
      PushButton(104, "Nein, alle", {kMargin + 2 * step, y, kWide, kButtonHeight}),
      PushButton(103, "Ja, alle", {kMargin + 3 * step, y, kWide, kButtonHeight}),
  };
  return t;
}

DialogTemplate Input() {
  DialogTemplate t{"Input", "Fenrik Eingabeaufforderung", {kTemplateX, kTemplateY, 142, 65}, {}};
  // The prompt has room for two lines, 5 to 21; the field ends at 37 and the button row starts at
  // 65 - 19 = 46.
  t.items = {
      BoundText(100, Kind::StaticCenter, {4, 5, 134, 2 * kLabelHeight}),
      Field(101, {kMargin, 25, 128, kFieldHeight}, kStyleAutoHScroll),
  };
  AppendCancelOk(t.items, 142, 65);
  return t;
}

DialogTemplate Info() {
  constexpr int kWidth = 120;
  constexpr int kHeight = 68;
  DialogTemplate t{"Info", "Fenrik-Information", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  // The icon is centred by the same arithmetic as the button below it: (120 - 20) / 2 = 50 for the
  // icon, (120 - 50) / 2 = 35 for "OK".
  t.items = {
      Item(kIdNone, Kind::Icon, "FenrikIcon", {(kWidth - 20) / 2, 7, 20, 20}, kStyleNone),
      BoundText(104, Kind::StaticCenter, {4, 33, kWidth - 8, kLabelHeight}),
  };
  AppendCentredOk(t.items, kWidth, kHeight);
  return t;
}

}  // namespace

void AppendMessageTemplates(std::vector<DialogTemplate>& out) {
  out.push_back(BusyInfo());
  out.push_back(Ask());
  out.push_back(AskAll());
  out.push_back(Input());
  out.push_back(Info());
}

}  // namespace fenrik
