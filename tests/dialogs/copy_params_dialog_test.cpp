// "CopyPara" on the program's own template: what it shows for a set, and what each choice
// stores.
#include "dialogs/copy_params_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_test_support.h"
#include "templates/dialog_templates.h"

namespace fenrik {
namespace {

using Action = DialogAction;

// The arguments run date, archive keep, archive clear, ask, skip, newer, so Set(1, 1, 0, 1, 0, 0)
// means keep the date, keep the archive bit and ask about equal names. The casts sit here so that
// the rows below can use plain 0 and 1.
CopyParamSet Set(int keepDate, int archiveKeep, int archiveClear, int ask, int skip, int newer) {
  CopyParamSet set;
  set.keepDate = static_cast<std::uint8_t>(keepDate);
  set.archiveKeep = static_cast<std::uint8_t>(archiveKeep);
  set.archiveClear = static_cast<std::uint8_t>(archiveClear);
  set.askSame = static_cast<std::uint8_t>(ask);
  set.skipSame = static_cast<std::uint8_t>(skip);
  set.newerOnly = static_cast<std::uint8_t>(newer);
  return set;
}

class CopyParamsDialogTest : public ::testing::Test {
 protected:
  CopyParamsDialogTest() {
    context.owner = windows.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
    context.findTemplate = FindDialogTemplate;
  }

  // The ids of the buttons that were checked when the dialog opened, in the order of the template.
  std::vector<int> CheckedWhenOpened() const {
    // Items are walked in template order, so an expected vector must list its ids in that order
    // too. The record is dereferenced without a null check, so the dialog must have been shown
    // before this is called.
    std::vector<int> checked;
    for (const ItemView& item : windows.lastDialog("CopyPara")->opened.items) {
      if (item.checked) checked.push_back(item.id);
    }
    return checked;
  }

  // The main window is created with these events and the context is built from the window system,
  // so both must be declared ahead of the context.
  testing::IgnoredEvents events;
  ScriptedWindowSystem windows;
  DialogContext context{windows};
};

TEST_F(CopyParamsDialogTest, ShowsTheSetUnderItsTitle) {
  CopyParamSet set;  // the defaults: keep the date and the archive bit, ask
  // The script has to be queued before the call, because the dialog takes its actions from it
  // while it runs.
  windows.queueDialog("CopyPara", {Action::Cancel()});
  CopyParamsDialog(context, "------ Copy-Parameter ------", set);
  const DialogRecord* dialog = windows.lastDialog("CopyPara");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->opened.text(kCopyTitleText), "------ Copy-Parameter ------");
  EXPECT_EQ(CheckedWhenOpened(), (std::vector<int>{kCopyKeepDate, kCopyArchiveKeep, kCopyAskSame}));
}

// Setting the archive bit and replacing equal names have no switch of their own: each is stored as
// zeros throughout its group. In the row for newer files, 1,1,0,0,1,0 becomes 0,1,0,0,0,1, because
// one click moves the choice from skip to newer and the other turns the date off.
TEST_F(CopyParamsDialogTest, EachChoiceStoresItsSwitches) {
  const struct {
    const char* name;
    CopyParamSet before;
    std::vector<Action> actions;
    CopyParamSet after;
  } rows[] = {
      {"Archiv-Bit setzen clears both archive switches", Set(1, 1, 0, 1, 0, 0),
       {Action::Click(kCopyArchiveSet), Action::Ok()}, Set(1, 0, 0, 1, 0, 0)},
      {"Archiv-Bit löschen", Set(1, 1, 0, 1, 0, 0),
       {Action::Click(kCopyArchiveClear), Action::Ok()}, Set(1, 0, 1, 1, 0, 0)},
      {"Archiv-Bit erhalten", Set(1, 0, 1, 1, 0, 0),
       {Action::Click(kCopyArchiveKeep), Action::Ok()}, Set(1, 1, 0, 1, 0, 0)},
      {"Kopieren clears all three name switches", Set(1, 1, 0, 1, 0, 0),
       {Action::Click(kCopyReplaceSame), Action::Ok()}, Set(1, 1, 0, 0, 0, 0)},
      {"Überspringen", Set(1, 1, 0, 1, 0, 0), {Action::Click(kCopySkipSame), Action::Ok()},
       Set(1, 1, 0, 0, 1, 0)},
      {"Neuere Dateien kopieren and no date", Set(1, 1, 0, 0, 1, 0),
       {Action::Click(kCopyNewerOnly), Action::Click(kCopyKeepDate), Action::Ok()},
       Set(0, 1, 0, 0, 0, 1)},
      {"Fragen", Set(0, 0, 0, 0, 0, 0), {Action::Click(kCopyAskSame), Action::Ok()},
       Set(0, 0, 0, 1, 0, 0)},
      {"Cancel keeps the set", Set(1, 1, 0, 1, 0, 0),
       {Action::Click(kCopyArchiveSet), Action::Click(kCopySkipSame), Action::Cancel()},
       Set(1, 1, 0, 1, 0, 0)},
      {"Escape keeps the set", Set(0, 0, 1, 0, 0, 1), {Action::Click(kCopyKeepDate)},
       Set(0, 0, 1, 0, 0, 1)},
  };
  // The rows share one window system, but each starts from its own copy of the set. The last
  // script stops after its click with neither OK nor Cancel, and the set must still come back
  // unchanged.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CopyParamSet set = row.before;
    windows.queueDialog("CopyPara", row.actions);
    CopyParamsDialog(context, "------ Move-Parameter ------", set);
    EXPECT_EQ(set, row.after);
  }
}

TEST_F(CopyParamsDialogTest, ASetWithSeveralSwitchesOfAGroupShowsTheOneThatCounts) {
  // Possible from a configuration file: the copy reads archiveKeep before archiveClear and
  // skipSame before newerOnly before askSame; the dialog shows that and OK stores it.
  CopyParamSet set = Set(1, 1, 1, 1, 1, 1);
  windows.queueDialog("CopyPara", {Action::Ok()});
  CopyParamsDialog(context, "", set);
  EXPECT_EQ(CheckedWhenOpened(), (std::vector<int>{kCopyKeepDate, kCopyArchiveKeep, kCopySkipSame}));
  EXPECT_EQ(set, Set(1, 1, 0, 0, 1, 0));

  // Without archiveKeep the clear switch decides the archive group, and without skipSame the newer
  // switch wins over ask. Thus 0,0,1,1,0,1 is stored as 0,0,1,0,0,1, with only the ask switch
  // dropped.
  set = Set(0, 0, 1, 1, 0, 1);
  windows.queueDialog("CopyPara", {Action::Ok()});
  CopyParamsDialog(context, "", set);
  EXPECT_EQ(CheckedWhenOpened(), (std::vector<int>{kCopyArchiveClear, kCopyNewerOnly}));
  EXPECT_EQ(set, Set(0, 0, 1, 0, 0, 1));

  set = Set(1, 1, 1, 1, 1, 1);
  windows.queueDialog("CopyPara", {Action::Cancel()});
  CopyParamsDialog(context, "", set);
  EXPECT_EQ(set, Set(1, 1, 1, 1, 1, 1)) << "Cancel stores nothing, not even the cleaned set";
}

}  // namespace
}  // namespace fenrik
