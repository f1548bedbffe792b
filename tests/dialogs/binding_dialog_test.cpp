/*
 * Runs BindingDialog against a made-up template that has an item for each kind of binding, with a
 * scripted window system in place of a user. A test queues its actions, binds variables to item
 * ids and calls Run, which plays the script; the test then looks at the variables and at the
 * recorded dialog states. Opening copies the variables into the items and OK copies them back,
 * while Cancel and Escape leave them alone. Scripts and file choices must be queued before Run,
 * because the dialog is over when it returns.
 */
#include "dialogs/binding_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_test_support.h"
#include "platform/file_system.h"

namespace fenrik {
namespace {

using testing::DialogBench;
using testing::Item;
using Kind = DialogItemKind;

// Item ids of the probe dialog.
enum : int {
  kBuffer = 100,
  kString = 101,
  kLabel = 102,
  kFlag = 103,
  kBit = 104,
  kNumberA = 105,  // -10..31
  kNumberB = 106,  // 1..31
  kCombo = 107,
  kRadioOne = 108,
  kRadioTwo = 109,
  kRadioNone = 110,
  kReset = 111,
  kCallback = 112,
  kBrowse = 113,
  kExclusiveOne = 114,
  kExclusiveTwo = 115,
};

// The group start on kRadioOne and the next one on kReset enclose the three radio buttons, so a
// click on one takes the others off. The sorted style makes the list position of a combo entry
// differ from its index in the bound table, which the combo tests depend on.
DialogTemplate Probe() {
  return {"Probe",
          "Probe",
          {20, 10, 200, 160},
          {Item(kBuffer, Kind::Edit, kStyleTabStop), Item(kString, Kind::Edit),
           Item(kLabel, Kind::StaticLeft), Item(kFlag, Kind::CheckBox), Item(kBit, Kind::CheckBox),
           Item(kNumberA, Kind::Edit), Item(kNumberB, Kind::Edit),
           Item(kCombo, Kind::DropDownList, kStyleSorted),
           Item(kRadioOne, Kind::RadioButton, kStyleGroupStart), Item(kRadioTwo, Kind::RadioButton),
           Item(kRadioNone, Kind::RadioButton), Item(kReset, Kind::PushButton, kStyleGroupStart),
           Item(kCallback, Kind::PushButton), Item(kBrowse, Kind::PushButton),
           Item(kExclusiveOne, Kind::CheckBox), Item(kExclusiveTwo, Kind::CheckBox),
           Item(kIdOk, Kind::PushButton, kStyleDefault), Item(kIdCancel, Kind::PushButton)}};
}

// The starting values are picked to show conversions: flag is neither 0 nor 1, and word has bits
// on both sides of the bound bit. The defaulted comparison lets a test check in one step that no
// variable changed.
struct Variables {
  std::string buffer = "ALT";
  std::string string = "alt.exe";
  std::uint8_t flag = 2;
  std::uint16_t word = 0xA5A5;  // bit 2 set, bit 1 clear
  std::int16_t numberA = 5;
  std::int16_t numberB = 10;
  std::int16_t combo = 1;
  std::uint8_t radioOne = 0;
  std::uint8_t radioTwo = 1;
  std::uint8_t exclusiveOne = 1;
  std::uint8_t exclusiveTwo = 0;

  bool operator==(const Variables&) const = default;
};

class BindingDialogTest : public ::testing::Test {
 protected:
  // Binds every kind to vars, in the order the dialogs of the program use.
  void BindAll(BindingDialog& d) {
    d.AddTextBuffer(kBuffer, vars.buffer, 8);
    d.AddTextString(kString, vars.string, 20);
    d.AddStaticText(kLabel, "Beschriftung");
    d.AddCheckFlag(kFlag, vars.flag);
    d.AddCheckBit(kBit, vars.word, 2);
    d.AddIntegerField(kNumberA, vars.numberA, -10, 31);
    d.AddIntegerField(kNumberB, vars.numberB, 1, 31);
    d.AddComboIndex(kCombo, vars.combo, {"Zeta", "Alpha", "Mitte"});
    d.AddCheckFlag(kRadioOne, vars.radioOne);
    d.AddCheckFlag(kRadioTwo, vars.radioTwo);
    // This button has no variable of its own. It stands for both flags being 0, so choosing it
    // shows up in vars only as radioOne and radioTwo being off.
    d.AddNoneOf(kRadioNone, {kRadioOne, kRadioTwo});
    d.AddResetButton(kReset);
    d.AddCallbackButton(
        kCallback,
        [this](DialogItems& items, std::int32_t value) {
          calls.push_back({items.dialogHandle(), value});
        },
        77);
    // The button is tied to the kString field, which supplies the picker's initial name and length
    // limit and receives the chosen path.
    d.AddBrowseButton(kBrowse, kString, "Programm wählen",
                      {{"Programme", "*.COM;*.EXE"}, {"Alle Dateien", "*.*"}});
    d.AddCheckFlag(kExclusiveOne, vars.exclusiveOne);
    d.AddCheckFlag(kExclusiveTwo, vars.exclusiveTwo);
    d.SetExclusiveGroups({{kExclusiveOne, kExclusiveTwo}});
  }

  // Returns what Run returns: true for OK, false for a cancelled dialog. The dialog is gone
  // afterwards, but vars keeps its results, so a second call in the same test opens with what the
  // first one wrote.
  bool RunAll(std::vector<DialogAction> script) {
    bench.windows.queueDialog("Probe", std::move(script));
    BindingDialog dialog(bench.context, "Probe");
    BindAll(dialog);
    return dialog.Run();
  }

  // Refers to the latest run only; fetch it again after another RunAll.
  const DialogRecord& Record() { return *bench.windows.lastDialog("Probe"); }

  DialogBench bench{Probe()};
  Variables vars;
  std::vector<std::pair<Handle, std::int32_t>> calls;
};

TEST_F(BindingDialogTest, OpeningShowsEveryVariable) {
  // With an empty script the dialog just opens, which is all that the opened view needs.
  RunAll({});
  const DialogView& v = Record().opened;
  EXPECT_EQ(v.text(kBuffer), "ALT");
  EXPECT_EQ(v.item(kBuffer)->limit, 8u);
  EXPECT_EQ(v.text(kString), "alt.exe");
  EXPECT_EQ(v.item(kString)->limit, 20u);
  EXPECT_EQ(v.text(kLabel), "Beschriftung");
  EXPECT_TRUE(v.checked(kFlag));  // 2 counts as on
  EXPECT_TRUE(v.checked(kBit));
  EXPECT_EQ(v.text(kNumberA), "5");
  // Each entry carries its index in the bound table, not its place in the list: Alpha is shown
  // first but has index 1, and that is the value vars.combo holds.
  std::vector<DropDownEntry> sorted{{"Alpha", 1}, {"Mitte", 2}, {"Zeta", 0}};
  EXPECT_EQ(v.item(kCombo)->entries, sorted);
  EXPECT_EQ(v.item(kCombo)->selectedData, 1);
  EXPECT_FALSE(v.checked(kRadioOne));
  EXPECT_TRUE(v.checked(kRadioTwo));
  EXPECT_FALSE(v.checked(kRadioNone));  // one of its buttons is on
  EXPECT_TRUE(v.checked(kExclusiveOne));
  EXPECT_EQ(v.focusId, kBuffer);
  EXPECT_TRUE(v.focusTextSelected);
}

TEST_F(BindingDialogTest, CancelAfterTypingClickingAndResetLeavesEveryVariable) {
  // Both ways out get the same script. It edits, resets and then edits again, so neither the reset
  // nor the later changes may reach the variables.
  for (DialogAction ending : {DialogAction::Cancel(), DialogAction::Escape()}) {
    SCOPED_TRACE(ending.kind == DialogAction::Kind::Escape ? "Escape" : "Abbruch");
    Variables before = vars;
    EXPECT_FALSE(
        RunAll({DialogAction::Type(kBuffer, "NEU"), DialogAction::Type(kString, ""),
                DialogAction::Click(kFlag), DialogAction::Click(kBit),
                DialogAction::Type(kNumberA, "7"), DialogAction::Select(kCombo, 0),
                DialogAction::Click(kRadioOne), DialogAction::Click(kReset),
                DialogAction::Type(kNumberB, "11"), DialogAction::Click(kExclusiveTwo), ending}));
    EXPECT_EQ(vars, before);
    // Shows that the ending action itself closed the dialog, not the end of the script.
    EXPECT_FALSE(Record().scriptRanOut);
    EXPECT_EQ(Record().result, 0);
  }
}

TEST_F(BindingDialogTest, ResetShowsTheVariablesAgainAndRefocusesTheTextBuffer) {
  // The script stops after the reset without closing the dialog, so the last afterAction entry is
  // the state the reset produced.
  RunAll({DialogAction::Type(kBuffer, "NEU"), DialogAction::Click(kFlag),
          DialogAction::Select(kCombo, 0), DialogAction::Click(kRadioOne),
          DialogAction::Click(kReset)});
  const DialogView& v = Record().afterAction.back();
  EXPECT_EQ(v.text(kBuffer), "ALT");
  EXPECT_TRUE(v.checked(kFlag));
  EXPECT_EQ(v.item(kCombo)->selectedData, 1);
  EXPECT_EQ(v.item(kCombo)->entries.size(), 3u);  // emptied before refilling
  EXPECT_TRUE(v.checked(kRadioTwo));
  EXPECT_EQ(v.focusId, kBuffer);
  EXPECT_TRUE(v.focusTextSelected);
}

TEST_F(BindingDialogTest, OkWritesEveryValueBack) {
  ASSERT_TRUE(RunAll({DialogAction::Type(kBuffer, "NEU"), DialogAction::Type(kString, "neu.com"),
                      DialogAction::Click(kBit), DialogAction::Type(kNumberA, "-7"),
                      DialogAction::Select(kCombo, 0), DialogAction::Click(kRadioNone),
                      DialogAction::Ok()}));
  EXPECT_EQ(vars.buffer, "NEU");
  EXPECT_EQ(vars.string, "neu.com");
  EXPECT_EQ(vars.flag, 1);  // stayed checked: written back as 1, not 2
  // Bit 2 is 0x0004, and 0xA5A5 without it is 0xA5A1.
  EXPECT_EQ(vars.word, 0xA5A1);
  EXPECT_EQ(vars.numberA, -7);
  EXPECT_EQ(vars.numberB, 10);
  EXPECT_EQ(vars.combo, 0);
  EXPECT_EQ(vars.radioOne, 0);
  EXPECT_EQ(vars.radioTwo, 0);  // the radio group took it off
  EXPECT_EQ(Record().result, kIdOk);
}

TEST_F(BindingDialogTest, EmptiedTextStringBecomesAbsent) {
  // An emptied field is a real value: it replaces "alt.exe" and is not taken as "no change".
  ASSERT_TRUE(RunAll({DialogAction::Type(kString, ""), DialogAction::Ok()}));
  EXPECT_TRUE(vars.string.empty());
}

TEST_F(BindingDialogTest, CheckBitChangesOnlyItsBit) {
  struct Case {
    const char* name;
    std::uint16_t before;
    bool click;
    std::uint16_t after;
  } cases[] = {
      {"set bit cleared", 0xFFFF, true, 0xFFFB},
      {"clear bit set", 0x0000, true, 0x0004},
      {"untouched set bit stays", 0x8004, false, 0x8004},
      {"untouched clear bit stays", 0x7FFB, false, 0x7FFB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass needs its own starting value, because the previous RunAll wrote its result into
    // vars.
    vars.word = c.before;
    std::vector<DialogAction> script;
    if (c.click) script.push_back(DialogAction::Click(kBit));
    script.push_back(DialogAction::Ok());
    ASSERT_TRUE(RunAll(script));
    EXPECT_EQ(vars.word, c.after);
  }
}

TEST_F(BindingDialogTest, CheckFlagWritesZeroOrOne) {
  struct Case {
    std::uint8_t before;
    bool click;
    std::uint8_t after;
  } cases[] = {{2, false, 1}, {2, true, 0}, {0, true, 1}, {0, false, 0}, {255, false, 1}};
  for (const Case& c : cases) {
    // Widened to int so that the trace prints a number instead of a character.
    SCOPED_TRACE(int{c.before});
    vars.flag = c.before;
    std::vector<DialogAction> script;
    if (c.click) script.push_back(DialogAction::Click(kFlag));
    script.push_back(DialogAction::Ok());
    ASSERT_TRUE(RunAll(script));
    EXPECT_EQ(vars.flag, c.after);
  }
}

TEST_F(BindingDialogTest, NoneOfIsCheckedWhenNoListedButtonIsOn) {
  // radioOne is 0 from the start, so clearing radioTwo leaves no listed button on.
  vars.radioTwo = 0;
  RunAll({});
  EXPECT_TRUE(Record().opened.checked(kRadioNone));
}

TEST_F(BindingDialogTest, ComboIndexOutsideTheTableSelectsNothingAndStays) {
  // The table has indices 0 to 2. With 7 nothing is selected, and OK must then skip the variable
  // instead of storing the -1 of the empty selection.
  vars.combo = 7;
  ASSERT_TRUE(RunAll({DialogAction::Ok()}));
  EXPECT_EQ(Record().opened.item(kCombo)->selectedData, -1);
  EXPECT_EQ(vars.combo, 7);
}

TEST_F(BindingDialogTest, ExclusiveGroupKeepsAtMostOneBoxOn) {
  // exclusiveOne starts at 1, so checking the second box has to take the first one off. The next
  // run opens with that result, and its click finds the second box already on.
  ASSERT_TRUE(RunAll({DialogAction::Click(kExclusiveTwo), DialogAction::Ok()}));
  EXPECT_EQ(vars.exclusiveOne, 0);
  EXPECT_EQ(vars.exclusiveTwo, 1);

  // A click on the only checked box leaves the whole group off.
  ASSERT_TRUE(RunAll({DialogAction::Click(kExclusiveTwo), DialogAction::Ok()}));
  EXPECT_EQ(vars.exclusiveOne, 0);
  EXPECT_EQ(vars.exclusiveTwo, 0);
}

TEST_F(BindingDialogTest, CallbackGetsTheOpenDialogAndItsValueAndSurvivesCancel) {
  EXPECT_FALSE(RunAll({DialogAction::Click(kCallback), DialogAction::Cancel()}));
  ASSERT_EQ(calls.size(), 1u);
  // The callback is handed the handle of the dialog it was clicked in, and calls lives in the
  // fixture, so the entry can be read after the dialog has closed.
  EXPECT_EQ(calls[0].first, Record().handle);
  EXPECT_EQ(calls[0].second, 77);
}

TEST_F(BindingDialogTest, BrowsePutsTheChosenFileIntoTheFieldOnly) {
  bench.windows.queueFileChoice("/home/anna/bin/werkzeug");
  EXPECT_FALSE(RunAll({DialogAction::Click(kBrowse), DialogAction::Cancel()}));
  EXPECT_EQ(Record().afterAction[0].text(kString), "/home/anna/bin/werkzeug");
  EXPECT_EQ(vars.string, "alt.exe");  // nothing is written before OK
  const FileDialogRecord& shown = bench.windows.fileDialogs().at(0);
  EXPECT_EQ(shown.title, "Programm wählen");
  EXPECT_EQ(shown.initialName, "alt.exe");
  EXPECT_EQ(shown.maxChars, 20u) << "the field holds 20: a longer pick would be cut";
  EXPECT_EQ(shown.owner, kNoHandle);
  ASSERT_EQ(shown.filters.size(), 2u);
  EXPECT_EQ(shown.filters[0].patterns, "*.COM;*.EXE");

  // An absent choice plays a picker that the user cancelled.
  bench.windows.queueFileChoice(std::nullopt);
  ASSERT_TRUE(RunAll({DialogAction::Click(kBrowse), DialogAction::Ok()}));
  EXPECT_EQ(vars.string, "alt.exe");  // a cancelled browse leaves the field
}

// A program in a deep directory: the picker starts from the field's whole text and takes a
// path as long as the host allows, which reaches the variable whole.
TEST_F(BindingDialogTest, BrowseTakesTheWholeFieldAndPathsAsLongAsTheHostAllows) {
  std::string path = "/home/anna";
  while (path.size() < 3000) path += "/ein-tiefes-verzeichnis";
  path += "/werkzeug";
  // The path grows to exactly 3000 characters, 10 plus 130 times 23, and ends at 3009 with the
  // program name, which is below the limit of 4095. The variable starts with the first 300
  // characters, so a picker given a shortened initial name would fail the comparison below.
  std::string program = path.substr(0, 300);
  bench.windows.queueFileChoice(path);
  bench.windows.queueDialog("Probe", {DialogAction::Click(kBrowse), DialogAction::Ok()});
  BindingDialog dialog(bench.context, "Probe");
  dialog.AddTextString(kString, program, kMaxPathLength);
  dialog.AddBrowseButton(kBrowse, kString, "Programm wählen", {});
  ASSERT_TRUE(dialog.Run());
  const FileDialogRecord& shown = bench.windows.fileDialogs().at(0);
  EXPECT_EQ(shown.initialName, path.substr(0, 300));
  EXPECT_EQ(shown.maxChars, 4095u);
  EXPECT_EQ(program, path);
}

TEST_F(BindingDialogTest, PositionWithANegativeCoordinateKeepsTheTemplates) {
  struct Case {
    int x, y;
    bool moved;
  } cases[] = {{-1, -1, false}, {-5, 40, false}, {30, -1, false}, {0, 0, true}, {120, 80, true}};
  // The template's 20,10 in dialog units, from the owner's client area at 14,33.
  PixelRect templatePlace{14 + 20 * 7 / 4, 33 + 10 * 16 / 8, 200 * 7 / 4, 160 * 16 / 8};
  // At 7 pixels per 4 units across and 16 per 8 down, the template's place is 49,53 with a size of
  // 350 by 320. One negative coordinate is enough to keep it, while 0,0 is a real position. A move
  // changes the corner but never the size.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    bench.windows.queueDialog("Probe", {});
    BindingDialog dialog(bench.context, "Probe");
    dialog.SetPosition(c.x, c.y);
    dialog.Run();
    PixelRect expected = templatePlace;
    if (c.moved) expected = {c.x, c.y, templatePlace.width, templatePlace.height};
    EXPECT_EQ(Record().opened.rect, expected);
  }
}

TEST_F(BindingDialogTest, PlaceAtActivePaneUsesTheListsTopLeftCorner) {
  Handle list = bench.windows.createControl(bench.context.owner, ControlClass::ListBox, "",
                                            kControlBorder, {298, 60, 288, 192});
  bench.context.activePaneList = [list] { return list; };
  BindingDialog dialog(bench.context, "Probe");
  dialog.PlaceAtActivePane();
  dialog.Run();
  // The list's position is relative to the owner's client area, whose origin on screen is 14,33,
  // so the dialog lands at 312,93.
  EXPECT_EQ(Record().opened.rect.x, 14 + 298);
  EXPECT_EQ(Record().opened.rect.y, 33 + 60);
}

TEST_F(BindingDialogTest, MissingTemplateCountsAsCancelled) {
  // The lookup finds nothing, so no dialog opens and the queued script is not played. There is no
  // record to inspect, hence the check on dialogs() instead of Record().
  bench.context.findTemplate = [](std::string_view) { return nullptr; };
  Variables before = vars;
  EXPECT_FALSE(RunAll({DialogAction::Type(kBuffer, "NEU"), DialogAction::Ok()}));
  EXPECT_EQ(vars, before);
  EXPECT_EQ(bench.windows.missingTemplates(), 1);
  EXPECT_TRUE(bench.windows.dialogs().empty());
}

// Dialogs with only a few bindings, for the rules about order and length.
class SmallBindingDialogTest : public ::testing::Test {
 protected:
  // The caller's function adds the bindings between construction and Run, so each test decides
  // which ones exist and in what order they are added.
  bool Run(const std::function<void(BindingDialog&)>& add, std::vector<DialogAction> script) {
    bench.windows.queueDialog("Probe", std::move(script));
    BindingDialog dialog(bench.context, "Probe");
    add(dialog);
    return dialog.Run();
  }
  const DialogRecord& Record() { return *bench.windows.lastDialog("Probe"); }

  DialogBench bench{Probe()};
};

TEST_F(SmallBindingDialogTest, OnlyTheFirstTextBufferGetsTheFocus) {
  std::string string = "s", first = "eins", second = "zwei";
  Run(
      [&](BindingDialog& d) {
        d.AddTextString(kString, string, 10);
        d.AddTextBuffer(kNumberA, first, 10);
        d.AddTextBuffer(kBuffer, second, 10);
      },
      {});
  EXPECT_EQ(Record().opened.focusId, kNumberA);
  EXPECT_TRUE(Record().opened.focusTextSelected);
}

TEST_F(SmallBindingDialogTest, LongerTextsKeepTheirFirstCharacters) {
  std::string buffer = "ABCDEFGH", string = "Größenänderung";
  ASSERT_TRUE(Run(
      [&](BindingDialog& d) {
        d.AddTextBuffer(kBuffer, buffer, 5);
        d.AddTextString(kString, string, 5);
      },
      {DialogAction::Ok()}));
  EXPECT_EQ(Record().opened.text(kBuffer), "ABCDEFGH");  // shown whole, cut on the way out
  EXPECT_EQ(buffer, "ABCDE");
  // The limit counts characters, not bytes: the five characters of "Größe" take seven bytes in
  // UTF-8.
  EXPECT_EQ(string, "Größe");
}

TEST_F(SmallBindingDialogTest, NoneOfIsEvaluatedOnlyOnOpening) {
  std::uint8_t flag = 0, other = 0;
  ASSERT_TRUE(Run(
      [&](BindingDialog& d) {
        d.AddCheckFlag(kFlag, flag);
        d.AddNoneOf(kExclusiveOne, {kFlag});
        // No exclusive group is set here, so clicking this box cannot take the mark off
        // kExclusiveOne. Its click gives the dialog one more event after kFlag went on, and the
        // mark must outlast that too.
        d.AddCheckFlag(kExclusiveTwo, other);
      },
      {DialogAction::Click(kFlag), DialogAction::Click(kExclusiveTwo), DialogAction::Ok()}));
  EXPECT_TRUE(Record().opened.checked(kExclusiveOne));
  EXPECT_TRUE(Record().last.checked(kExclusiveOne));  // kFlag went on; nobody re-evaluated
  EXPECT_EQ(flag, 1);
}

}  // namespace
}  // namespace fenrik
