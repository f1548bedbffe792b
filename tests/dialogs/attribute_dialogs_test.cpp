// "SetAttr" and "Attr" with the program's templates: what they show for the words they get,
// and what they give back on OK and on Cancel.
#include "dialogs/attribute_dialogs.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_test_support.h"
#include "platform/file_system.h"
#include "templates/dialog_templates.h"

namespace fenrik {
namespace {

using testing::IgnoredEvents;

// Gives each test a main window with one list box in it, which stands in for the active pane. The
// order of the members matters: context is built from windows, and events is declared before
// windows so that it outlives the window system that was handed it.
class AttributeDialogsTest : public ::testing::Test {
 protected:
  AttributeDialogsTest() {
    context.owner = windows.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
    list = windows.createControl(context.owner, ControlClass::ListBox, "", kControlBorder,
                                 {5, 60, 288, 192});
    context.findTemplate = FindDialogTemplate;
    context.activePaneList = [this] { return list; };
  }
  // Returns the state at opening, before the first scripted action, of the latest dialog with this
  // name. After a second run the same call describes the second dialog.
  const DialogView& Opened(const char* name) { return windows.lastDialog(name)->opened; }

  IgnoredEvents events;
  ScriptedWindowSystem windows;
  DialogContext context{windows};
  Handle list = kNoHandle;
};

// Rows (set, clear, ignore): archive 100/102/101, system 103/104/105, hidden 106/107/108,
// read-only 109/110/111.
TEST_F(AttributeDialogsTest, SetAttrShowsTheMasksAndGivesBackTheChoice) {
  // A row is ignored when its bit is 1 in keep and 0 in set, so 0xFFFF and 0 open the grid with
  // the four ignore buttons on. Clicking 110 takes bit 0 out of keep (0xFFFE), and clicking 100
  // puts 0x20 into set while keep retains that bit.
  std::uint16_t keep = 0xFFFF;
  std::uint16_t set = 0;
  windows.queueDialog("SetAttr",
                      {DialogAction::Click(110), DialogAction::Click(100), DialogAction::Ok()});
  EXPECT_TRUE(SetAttributesDialog(context, keep, set));
  for (const int ignore : {101, 105, 108, 111}) EXPECT_TRUE(Opened("SetAttr").checked(ignore));
  for (const int other : {100, 102, 103, 104, 106, 107, 109, 110}) {
    EXPECT_FALSE(Opened("SetAttr").checked(other)) << other;
  }
  EXPECT_EQ(keep, 0xFFFE) << "read-only to clear, every other bit kept";
  EXPECT_EQ(set, 0x20);
  EXPECT_EQ(Opened("SetAttr").rect.x, windows.screenRect(list).x) << "at the active pane";

  // The choice comes back checked; "Ignorieren" takes a row out of both masks.
  windows.queueDialog("SetAttr", {DialogAction::Click(101), DialogAction::Ok()});
  // The words from the first run are the input here, so the dialog has to rebuild the two choices
  // from 0xFFFE and 0x20 alone.
  EXPECT_TRUE(SetAttributesDialog(context, keep, set));
  EXPECT_TRUE(Opened("SetAttr").checked(110));
  EXPECT_TRUE(Opened("SetAttr").checked(100));
  EXPECT_EQ(keep, 0xFFFE);
  EXPECT_EQ(set, 0);
}

TEST_F(AttributeDialogsTest, SetAttrCancelledGivesBothWordsBackExactly) {
  // 0x7FDB lacks bits 15, 5 and 2, and 0x8004 holds bits 15 and 2. Bit 15 belongs to none of the
  // four rows, so a dialog that rebuilt the words from its buttons would lose it.
  std::uint16_t keep = 0x7FDB;  // bits outside the grid too
  std::uint16_t set = 0x8004;
  windows.queueDialog("SetAttr",
                      {DialogAction::Click(102), DialogAction::Click(109), DialogAction::Cancel()});
  EXPECT_FALSE(SetAttributesDialog(context, keep, set));
  EXPECT_EQ(keep, 0x7FDB);
  EXPECT_EQ(set, 0x8004);
  // OK without a click must be a round trip, even for bit 2, which is cleared in keep and also
  // present in set.
  windows.queueDialog("SetAttr", {DialogAction::Ok()});
  EXPECT_TRUE(SetAttributesDialog(context, keep, set));
  EXPECT_EQ(keep, 0x7FDB) << "bits outside the grid survive OK";
  EXPECT_EQ(set, 0x8004);
}

TEST_F(AttributeDialogsTest, AttrShowsTheNamePart) {
  const struct {
    const char* path;
    const char* shown;
  } rows[] = {
      {"C:\\TEXTE\\BRIEF.TXT", "BRIEF.TXT"},
      {"A:NAME", "NAME"},
      {"\\NAME", "\\NAME"},  // the separator is the first character
      {"NAME", "NAME"},
      {"C:\\a\uF03Ab", "a:b"},  // a host colon inside the name is no separator
  };
  for (const auto& row : rows) {
    std::uint16_t attr = 0;
    // The name is already on show when the dialog opens, so cancelling at once is enough to read
    // it.
    windows.queueDialog("Attr", {DialogAction::Cancel()});
    FileAttributesDialog(context, row.path, attr);
    EXPECT_EQ(Opened("Attr").text(105), row.shown) << row.path;
  }
}

// Boxes: 101 archive, 102 system, 103 hidden, 104 read-only; 106 "Zurücksetzen".
TEST_F(AttributeDialogsTest, AttrResetRestoresTheFileAndOtherBitsSurvive) {
  // The directory bit and 0x0100 have no box in the dialog; they have to pass through OK
  // unchanged.
  std::uint16_t attr = kAttrDirectory | kAttrArchive | 0x0100;
  // The first two clicks turn archive off and read-only on, the reset undoes both, and only the
  // click on hidden after it reaches attr. afterAction is indexed by script step, so [1] is the
  // state before the reset and [2] the state after it.
  windows.queueDialog("Attr",
                      {DialogAction::Click(101), DialogAction::Click(104), DialogAction::Click(106),
                       DialogAction::Click(103), DialogAction::Ok()});
  EXPECT_TRUE(FileAttributesDialog(context, "C:\\x", attr));
  const DialogRecord& record = *windows.lastDialog("Attr");
  EXPECT_TRUE(record.opened.checked(101));
  EXPECT_FALSE(record.afterAction[1].checked(101));
  EXPECT_TRUE(record.afterAction[2].checked(101)) << "Zurücksetzen";
  EXPECT_FALSE(record.afterAction[2].checked(104));
  EXPECT_EQ(attr, kAttrDirectory | kAttrArchive | kAttrHidden | 0x0100);

  windows.queueDialog("Attr", {DialogAction::Click(104), DialogAction::Cancel()});
  EXPECT_FALSE(FileAttributesDialog(context, "C:\\x", attr));
  EXPECT_EQ(attr, kAttrDirectory | kAttrArchive | kAttrHidden | 0x0100);
}

}  // namespace
}  // namespace fenrik
