// Dialogs built from templates: geometry in dialog units, the items, the keys that end them,
// radio groups, drop-down lists, modeless dialogs, message boxes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include "commands/trash_command.h"
#include "config/action_names.h"
#include "dialogs/message_dialogs.h"
#include "templates/dialog_templates.h"
#include "platform/qt/qt_boxes.h"
#include "platform/qt/qt_template_dialog.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::PumpUntil;
using testing_qt::RecordingEvents;
using testing_qt::WhenModalShown;
using Kind = DialogItemKind;

// The ids are the handles by which a test reaches an item's widget, so each must stay distinct
// within Sample(). The group box there carries -1 instead, and the check of positions skips
// negative ids.
constexpr int kEdit = 100;
constexpr int kCheck = 101;
constexpr int kRadioA = 102;
constexpr int kRadioB = 103;
constexpr int kRadioC = 104;
constexpr int kDropDown = 105;
constexpr int kLabel = 106;
constexpr int kOther = 107;

// The order and the flags of the items carry meaning. Tab goes through the items with
// kStyleTabStop in list order, and a radio group runs from a kStyleGroupStart item up to the next
// one. So kRadioB, with no flags, belongs to kRadioA, while kRadioC starts a group of its own.
// Moving a line or a flag changes what the tests of Tab, arrows and clicks expect.
DialogTemplate Sample() {
  DialogTemplate t{"Probe", "Fenrik Probe", {18, 18, 160, 120}, {}};
  t.items = {
      {kLabel, Kind::StaticLeft, "Name:", {7, 9, 30, 8}, kStyleNone},
      {kEdit, Kind::Edit, "", {40, 7, 110, 12}, kStyleGroupStart | kStyleTabStop},
      {kCheck, Kind::CheckBox, "Versteckte", {7, 24, 80, 10}, kStyleGroupStart | kStyleTabStop},
      {kRadioA, Kind::RadioButton, "Name", {7, 38, 60, 10}, kStyleGroupStart | kStyleTabStop},
      {kRadioB, Kind::RadioButton, "Typ", {7, 50, 60, 10}, kStyleNone},
      {kRadioC, Kind::RadioButton, "Allein", {80, 38, 60, 10}, kStyleGroupStart | kStyleTabStop},
      {kDropDown,
       Kind::DropDownList,
       "",
       {80, 50, 70, 12},
       kStyleGroupStart | kStyleTabStop | kStyleSorted},
      {-1, Kind::GroupBox, "Ordnung", {3, 32, 150, 32}, kStyleNone},
      {kOther, Kind::PushButton, "Mehr", {7, 80, 40, 14}, kStyleGroupStart | kStyleTabStop},
      {kIdCancel, Kind::PushButton, "Abbruch", {53, 101, 50, 14}, kStyleGroupStart | kStyleTabStop},
      {kIdOk,
       Kind::PushButton,
       "OK",
       {106, 101, 50, 14},
       kStyleGroupStart | kStyleTabStop | kStyleDefault},
  };
  return t;
}

// Ends on OK and Cancel like every dialog of the program; runs a hook in onInit and keeps
// what it saw.
class RecordingProcedure : public DialogProcedure {
 public:
  // The handle is stored before the hook runs, so the hook and the test can both use it. For a
  // modeless dialog it is set by the time openModeless returns.
  void onInit(DialogItems& items) override {
    handle = items.dialogHandle();
    if (init) init(items);
  }
  // The id is recorded first, then the hook runs, and only then is the dialog ended, so the list
  // also holds the command that closed it. The id itself becomes the result of runModal. In a
  // modeless dialog the endDialog call has no effect, and the dialog stays open after OK or
  // Cancel.
  void onCommand(DialogItems& items, int id) override {
    commands.push_back(id);
    if (command) command(items, id);
    if (id == kIdOk || id == kIdCancel) items.endDialog(id);
  }
  // Both hooks may stay empty. They are tested before each call, because calling an empty
  // std::function throws.
  std::function<void(DialogItems&)> init;
  std::function<void(DialogItems&, int)> command;
  std::vector<int> commands;
  Handle handle = kNoHandle;
};

// The caption must match exactly, so "Ja" does not find "Ja, alle". The result is nullptr when no
// button has the text.
QPushButton* ButtonNamed(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

class DialogTest : public ::testing::Test {
 protected:
  // QApplication::focusWidget() reports a widget only while a window of the program is active, and
  // many tests here read it. The wait makes sure of that, and a failed ASSERT in SetUp keeps the
  // test body from running.
  void SetUp() override {
    main = ws.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
    QApplication::setActiveWindow(ws.widget(main));
    ASSERT_TRUE(QTest::qWaitForWindowActive(ws.widget(main)));
  }
  RecordingEvents events;  // outlives the window, as the app's sink does
  QtWindowSystem ws;
  Handle main = kNoHandle;
  // googletest builds a new fixture for each test, so a test starts from an unchanged template. As
  // a member it also outlives every dialog opened from its address in the test body.
  DialogTemplate sample = Sample();
};

// The base keeps the width of all 52 letters and not their average, so that no fraction is lost
// before the conversion. In the last check the text has 22 characters, which at four units each
// gives the 88 units. The tolerance of 30 pixels allows for proportional fonts, whose letters
// differ in width.
TEST(DialogUnits, BaseUnitsAreTheAlphabetAndTheHeight) {
  const QFont font = QApplication::font();
  const QFontMetrics metrics(font);
  const DialogBaseUnits base = BaseUnitsOf(font);
  EXPECT_EQ(base.height, metrics.height());
  EXPECT_EQ(base.alphabetWidth, metrics.horizontalAdvance(QStringLiteral(
                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
  // Twenty average characters of text take about eighty units.
  EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("Nach Dateiname, zuerst")),
              DialogUnitsToPixels({0, 0, 88, 8}, base).width(), 30);
}

// A horizontal unit is a quarter of the average letter width, so pixels are units * alphabetWidth
// / (52 * 4). A vertical unit is an eighth of the height. Position and size are each converted and
// rounded on their own.
TEST(DialogUnits, ConvertWithTheExactAverageRounded) {
  struct Case {
    const char* name;
    DialogBaseUnits base;
    DialogRect units;
    QRect pixels;
  };
  // In the first case 18 * 364 / 208 is 31.5 and becomes 32, while 160 units give exactly 280. In
  // the last case 78 * 385 / 208 is 144.4 and becomes 144. An average cut to 7 would give 136.5
  // there, hence the 137 in the note. Its height of 10 units is 10 * 14 / 8 = 17.5, which becomes
  // 18.
  const Case cases[] = {
      {"a whole average of 7", {7 * 52, 16}, {18, 18, 160, 120}, {32, 36, 280, 240}},
      {"halves round up", {7 * 52, 16}, {1, 1, 3, 5}, {2, 2, 5, 10}},
      {"nothing", {7 * 52, 16}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      // An average of 7.4 pixels keeps its fraction: 78 units are 144 pixels, not 137.
      {"the fraction counts", {385, 14}, {4, 5, 78, 10}, {7, 9, 144, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DialogUnitsToPixels(c.units, c.base), c.pixels);
  }
}

// runModal does not return until the dialog has ended, so the look at the live widgets is arranged
// beforehand with WhenModalShown. The widgets are gone afterwards. What the later checks need is
// therefore copied into maps while the dialog is up.
TEST_F(DialogTest, ItemsSitAtConvertedPositionsAndOkEndsWithOne) {
  const DialogBaseUnits metrics = BaseUnitsOf(QApplication::font());
  RecordingProcedure procedure;
  std::map<int, PixelRect> seen;
  Handle focused = kNoHandle;
  bool editFocusedAtInit = false;
  procedure.init = [&](DialogItems& items) {
    for (const DialogItemTemplate& item : sample.items) seen[item.id] = items.itemRect(item.id);
    // This is the handle of the dialog itself. It is kept so that the test can check after the run
    // that it no longer leads to a widget.
    focused = items.dialogHandle();
    editFocusedAtInit = qobject_cast<QLineEdit*>(ws.widget(focused)->focusWidget()) != nullptr;
  };
  QPoint dialogOrigin;
  std::map<int, QRect> geometry;
  WhenModalShown([&](QWidget* dialog) {
    dialogOrigin = dialog->mapToGlobal(QPoint(0, 0));
    for (const DialogItemTemplate& item : sample.items) {
      if (QWidget* widget = static_cast<TemplateDialog*>(dialog)->itemWidget(item.id)) {
        // A label's text area is its template rectangle; the widget may reach above it
        // (room for accents), by its top margin.
        const int above = qobject_cast<QLabel*>(widget) ? widget->contentsMargins().top() : 0;
        // Only the top edge moves down by the margin and the bottom stays, so the rectangle also
        // loses that much height. What remains is comparable with the converted template
        // rectangle.
        geometry[item.id] = widget->geometry().adjusted(0, above, 0, 0);
      }
    }
    EXPECT_EQ(dialog->windowTitle(), "Fenrik Probe");
    // The template's position counts from the owner's client area.
    const QPoint client = ws.widget(main)->mapToGlobal(QPoint(0, 0));
    // The position is that of the outer frame, but the size checked below is that of the area
    // inside the frame. Swapping the two would make the result depend on the thickness of the
    // title bar and borders.
    EXPECT_EQ(dialog->frameGeometry().topLeft(),
              client + DialogUnitsToPixels(sample.rect, metrics).topLeft());
    EXPECT_EQ(dialog->size(), DialogUnitsToPixels(sample.rect, metrics).size());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<TemplateDialog*>(dialog)->itemWidget(kEdit))
        << "the first tab stop has the focus";
    QTest::mouseClick(ButtonNamed(dialog, "OK"), Qt::LeftButton);
  });
  EXPECT_EQ(ws.runModal(&sample, main, procedure), kIdOk);
  // One click must give exactly one command, so a button that reported twice would fail here even
  // though the result were right.
  EXPECT_EQ(procedure.commands, (std::vector<int>{kIdOk}));
  EXPECT_NE(focused, kNoHandle);
  EXPECT_EQ(ws.widget(focused), nullptr) << "the dialog is gone";

  // An id whose widget was not found has no entry in the map. operator[] then yields an empty
  // QRect, which differs from the converted rectangle, so a missing widget fails here too.
  for (const DialogItemTemplate& item : sample.items) {
    if (item.id < 0) continue;
    SCOPED_TRACE(item.id);
    EXPECT_EQ(geometry[item.id], DialogUnitsToPixels(item.rect, metrics));
  }
  // The screen rectangles given in onInit are the same places, seen from the screen.
  const QRect ok = DialogUnitsToPixels({106, 101, 50, 14}, metrics);
  // The rectangles from onInit are in screen coordinates. Taking the difference of two items
  // cancels the dialog's own position. Both x values are converted separately, since converting
  // the 99 units between them at once could round differently by a pixel.
  EXPECT_EQ(seen[kIdOk].width, ok.width());
  EXPECT_EQ(seen[kIdOk].x - seen[kLabel].x,
            ok.x() - DialogUnitsToPixels({7, 9, 30, 8}, metrics).x());
  EXPECT_TRUE(editFocusedAtInit) << "onInit finds the focus on the first tab stop";
}

// Each way of ending runs the same template in a fresh modal dialog with a fresh procedure. The
// command list must hold the one id that was also returned, which shows that keys and the close
// box go through onCommand and do not end the dialog behind its back.
TEST_F(DialogTest, KeysAndCloseBoxEndTheDialog) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> act;
    int result;
  };
  const Case cases[] = {
      {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, kIdCancel},
      {"close box", [](QWidget* d) { d->close(); }, kIdCancel},
      {"Enter in the edit is the default button",
       [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, kIdOk},
      {"Enter on a focused button is that button",
       [](QWidget* d) {
         QPushButton* cancel = ButtonNamed(d, "Abbruch");
         // The focus has to be on the button before Return is sent. With the focus in the edit, as
         // in the case above, the same key means the default button OK.
         cancel->setFocus();
         QTest::keyClick(cancel, Qt::Key_Return);
       },
       kIdCancel},
      {"Abbruch clicked",
       [](QWidget* d) { QTest::mouseClick(ButtonNamed(d, "Abbruch"), Qt::LeftButton); }, kIdCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingProcedure procedure;
    WhenModalShown(c.act);
    EXPECT_EQ(ws.runModal(&sample, main, procedure), c.result);
    EXPECT_EQ(procedure.commands, (std::vector<int>{c.result}));
  }
}

TEST_F(DialogTest, ProcedureDecidesWhetherCancelEnds) {
  // This procedure refuses Escape and ends only on its own button.
  struct Refusing : DialogProcedure {
    void onInit(DialogItems&) override {}
    // The end value need not be an item id: runModal hands back the 42 exactly as it was given to
    // endDialog.
    void onCommand(DialogItems& items, int id) override {
      commands.push_back(id);
      if (id == kOther) items.endDialog(42);
    }
    std::vector<int> commands;
  } refusing;
  // Escape and close() each send kIdCancel, hence the two equal entries in the expected list. As
  // the procedure ends nothing on that id, the dialog must still be visible before the last click.
  WhenModalShown([&](QWidget* dialog) {
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(ButtonNamed(dialog, "Mehr"), Qt::LeftButton);
  });
  EXPECT_EQ(ws.runModal(&sample, main, refusing), 42);
  EXPECT_EQ(refusing.commands, (std::vector<int>{kIdCancel, kIdCancel, kOther}));
}

TEST_F(DialogTest, TabMovesAmongTabStopsArrowsWithinTheRadioGroup) {
  RecordingProcedure procedure;
  std::vector<QString> visited;
  auto describe = [](QWidget* widget) -> QString {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (qobject_cast<QLineEdit*>(widget)) return "edit";
    if (qobject_cast<QComboBox*>(widget)) return "dropdown";
    return "?";
  };
  WhenModalShown([&](QWidget* dialog) {
    auto* d = static_cast<TemplateDialog*>(dialog);
    // The focused widget is noted before each Tab, so seven rounds give the first seven tab stops.
    // The seventh Tab moves on to OK, the eighth stop, which is not noted. The focus widget is
    // asked for anew each time because the key has moved it.
    for (int i = 0; i < 7; ++i) {
      visited.push_back(describe(QApplication::focusWidget()));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Arrows inside the first radio group choose its buttons in turn.
    d->itemWidget(kRadioA)->setFocus();
    // Down on "Name" goes to "Typ", checks it and clears "Name". Down again comes back to "Name"
    // and does not go on to "Allein", because that button starts another group.
    QTest::keyClick(d->itemWidget(kRadioA), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d->itemWidget(kRadioB));
    EXPECT_TRUE(d->isItemChecked(kRadioB));
    EXPECT_FALSE(d->isItemChecked(kRadioA));
    QTest::keyClick(d->itemWidget(kRadioB), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), d->itemWidget(kRadioA)) << "wraps in the group";
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  ws.runModal(&sample, main, procedure);
  const std::vector<QString> expected = {"edit",     "Versteckte", "Name",   "Allein",
                                         "dropdown", "Mehr",       "Abbruch"};
  EXPECT_EQ(visited, expected);
  // Neither Tab nor setFocus on a radio button reports a command. Only the two arrow moves do,
  // each with the button it chose, followed by the Escape.
  EXPECT_EQ(procedure.commands, (std::vector<int>{kRadioB, kRadioA, kIdCancel}));
}

TEST_F(DialogTest, ItemsReadAndWriteThroughTheProcedure) {
  RecordingProcedure procedure;
  // Changes made through DialogItems are silent: the command list at the end begins with the first
  // mouse click. A procedure can thus fill its items without being called back for them.
  procedure.init = [&](DialogItems& items) {
    items.setItemText(kEdit, "Größe");
    // QLineEdit::setMaxLength cuts a text that is already too long, which would leave "Grö" here.
    // The limit of a dialog item binds typing only, so all five characters must survive.
    items.limitItemText(kEdit, 3);
    // The line break goes in as \r\n and is read back the same way, while the label widget itself
    // holds a plain \n. Both forms are checked below, so the conversion must work in both
    // directions.
    items.setItemText(kLabel, "Zeile 1\r\nZeile 2");
    items.checkItem(kCheck, true);
    items.checkItem(kRadioA, true);
    items.checkItem(kRadioB, true);  // by program, the other stays checked
    items.resetDropDown(kDropDown);
    // The entries are added out of order on purpose, because the list has kStyleSorted. They come
    // out as alpha, Mitte, Zeta, which ignores case: by character codes "alpha" would stand last.
    // The number belongs to the entry and not to its row, so 3 still selects "Mitte" in row 1.
    items.addDropDownEntry(kDropDown, "Zeta", 1);
    items.addDropDownEntry(kDropDown, "alpha", 2);
    items.addDropDownEntry(kDropDown, "Mitte", 3);
    items.focusAndSelectAll(kEdit);
  };
  WhenModalShown([&](QWidget* dialog) {
    auto* d = static_cast<TemplateDialog*>(dialog);
    EXPECT_EQ(d->itemText(kEdit, 255), "Größe") << "set text is not cut by the limit";
    EXPECT_EQ(d->itemText(kEdit, 2), "Gr");
    EXPECT_EQ(d->itemText(kLabel, 255), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(static_cast<QLabel*>(d->itemWidget(kLabel))->text(), "Zeile 1\nZeile 2");
    EXPECT_TRUE(d->isItemChecked(kCheck));
    EXPECT_TRUE(d->isItemChecked(kRadioA));
    EXPECT_TRUE(d->isItemChecked(kRadioB));
    EXPECT_FALSE(d->isItemChecked(kLabel));

    // Typing stops at the limit; the edit had its text selected, so typing replaces it.
    auto* edit = static_cast<QLineEdit*>(d->itemWidget(kEdit));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QString::fromUtf8("Größe"));
    // The first letter replaces the selected "Größe", two more fill the limit of 3, and d, e and f
    // are dropped.
    QTest::keyClicks(edit, "abcdef");
    EXPECT_EQ(d->itemText(kEdit, 255), "abc");

    auto* combo = static_cast<QComboBox*>(d->itemWidget(kDropDown));
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "alpha");
    EXPECT_EQ(combo->itemText(1), "Mitte");
    EXPECT_EQ(combo->itemText(2), "Zeta");
    EXPECT_EQ(d->selectedDropDownData(kDropDown), -1) << "adding selects nothing";
    d->selectDropDownByData(kDropDown, 3);
    EXPECT_EQ(d->selectedDropDownData(kDropDown), 3);
    EXPECT_EQ(d->itemText(kDropDown, 255), "Mitte");
    // A number that no entry carries clears the selection and does not leave "Mitte" chosen.
    // Reading the data then gives -1, the same value as before anything was selected.
    d->selectDropDownByData(kDropDown, 77);
    EXPECT_EQ(d->selectedDropDownData(kDropDown), -1);

    // The user's click on a radio button clears the rest of its group only.
    d->checkItem(kRadioC, true);
    QTest::mouseClick(d->itemWidget(kRadioB), Qt::LeftButton);
    EXPECT_TRUE(d->isItemChecked(kRadioB));
    EXPECT_FALSE(d->isItemChecked(kRadioA));
    EXPECT_TRUE(d->isItemChecked(kRadioC));
    // The repeated click changes no state but is still reported, which is why kRadioB stands twice
    // in the expected commands.
    QTest::mouseClick(d->itemWidget(kRadioB), Qt::LeftButton);
    EXPECT_TRUE(d->isItemChecked(kRadioB)) << "a second click leaves it on";
    QTest::mouseClick(d->itemWidget(kCheck), Qt::LeftButton);
    EXPECT_FALSE(d->isItemChecked(kCheck));

    d->showItem(kOther, false);
    EXPECT_FALSE(d->itemWidget(kOther)->isVisible());
    const PixelRect before = d->itemRect(kOther);
    // The new size is in pixels and not in dialog units, and the upper left corner stays where it
    // was.
    d->resizeItem(kOther, 10, 5);
    const PixelRect after = d->itemRect(kOther);
    EXPECT_EQ(after, (PixelRect{before.x, before.y, 10, 5}));
    d->moveDialog(50, 60);
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(50, 60));
    // endDialog adds no command of its own. The click that follows supplies the single kIdOk at
    // the end of the expected list.
    d->endDialog(kIdOk);
    QTest::mouseClick(ButtonNamed(dialog, "OK"), Qt::LeftButton);
  });
  EXPECT_EQ(ws.runModal(&sample, main, procedure), kIdOk);
  EXPECT_EQ(procedure.commands, (std::vector<int>{kRadioB, kRadioB, kCheck, kIdOk}));
}

// With no template a modal run gives -1 and a modeless one gives kNoHandle. A dialog ended within
// onInit returns its value without waiting for input, so no WhenModalShown is needed here.
TEST_F(DialogTest, MissingTemplateAndEndInInit) {
  RecordingProcedure procedure;
  EXPECT_EQ(ws.runModal(nullptr, main, procedure), -1);
  procedure.init = [](DialogItems& items) { items.endDialog(5); };
  EXPECT_EQ(ws.runModal(&sample, main, procedure), 5) << "ended before it was shown";
  EXPECT_EQ(ws.openModeless(nullptr, main, procedure), kNoHandle);
}

TEST_F(DialogTest, ModelessDialogIsShownAtOnceAndReportsItsClicks) {
  // The procedure is passed by reference and called for later clicks, so it has to live until the
  // modeless dialog is closed.
  RecordingProcedure procedure;
  const Handle dialog = ws.openModeless(&sample, main, procedure);
  ASSERT_NE(dialog, kNoHandle);
  EXPECT_EQ(procedure.handle, dialog);
  QWidget* widget = ws.widget(dialog);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isVisible());
  DialogItems* items = ws.modelessItems(dialog);
  ASSERT_NE(items, nullptr);
  items->setItemText(kLabel, "Kopiere");
  items->endDialog(1);  // nothing for a modeless dialog

  auto* more = static_cast<TemplateDialog*>(widget)->itemWidget(kOther);
  QTest::mouseClick(more, Qt::LeftButton);
  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_EQ(procedure.commands, (std::vector<int>{kOther, kIdCancel}));
  EXPECT_TRUE(widget->isVisible()) << "a modeless dialog closes only by closeModeless";

  // Closing makes the handle invalid at once, for the items as well as for the widget. The
  // pointers taken from it earlier must not be used from here on.
  ws.closeModeless(dialog);
  EXPECT_EQ(ws.modelessItems(dialog), nullptr);
  EXPECT_EQ(ws.widget(dialog), nullptr);
  // Objects given to deleteLater wait for an event loop, and none runs in this test. Sending the
  // deferred deletes by hand frees them before the fixture is torn down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every kind of item and every style bit a template can carry shows as its widget.
TEST_F(DialogTest, EveryItemKindAndStyleIsRendered) {
  DialogTemplate all{"Alles", "Fenrik Alles", {18, 18, 200, 150}, {}};
  // Each control with these flags starts its own group, so the radio button is alone in its group
  // and every such item is a tab stop.
  constexpr std::uint32_t kStop = kStyleGroupStart | kStyleTabStop;
  all.items = {
      {10, Kind::PushButton, "Knopf", {4, 4, 40, 14}, kStop | kStyleDefault},
      {11, Kind::CheckBox, "Kasten", {4, 20, 60, 10}, kStop},
      {12, Kind::RadioButton, "Rund", {4, 32, 60, 10}, kStop},
      {13, Kind::Edit, "", {4, 44, 60, 12}, kStop | kStyleNumber},
      {14, Kind::StaticLeft, "Links", {70, 4, 40, 8}, kStyleNone},
      {15, Kind::StaticCenter, "Mitte", {70, 14, 40, 8}, kStyleBorder},
      {16, Kind::StaticRight, "Rechts", {70, 24, 40, 8}, kStyleNone},
      {17, Kind::DropDownList, "", {70, 34, 60, 12}, kStop | kStyleSorted | kStyleVScroll},
      {18, Kind::DropDownList, "", {70, 50, 60, 12}, kStop},
      {19, Kind::GroupBox, "Gruppe", {4, 60, 80, 30}, kStyleNone},
      {20, Kind::Icon, "FenrikIcon", {120, 60, 20, 20}, kStyleNone},
      {21, Kind::Bar, "", {5, 95, 100, 8}, kStyleNone},
      {22, Kind::Frame, "", {4, 94, 102, 10}, kStyleNone},
      {23, Kind::PushButton, "Versteckt", {4, 110, 40, 14}, kStop | kStyleHidden},
      {24, Kind::PushButton, "Grau", {50, 110, 40, 14}, kStop | kStyleDisabled},
  };
  RecordingProcedure procedure;
  // A modeless dialog returns control while it is visible, so the widgets can be checked right
  // here in the test body, without a hook.
  const Handle open = ws.openModeless(&all, main, procedure);
  ASSERT_NE(open, kNoHandle);
  auto* d = static_cast<TemplateDialog*>(ws.widget(open));
  auto widget = [d](int id) { return d->itemWidget(id); };

  EXPECT_TRUE(qobject_cast<QPushButton*>(widget(10))->isDefault());
  EXPECT_NE(qobject_cast<QCheckBox*>(widget(11)), nullptr);
  EXPECT_NE(qobject_cast<QRadioButton*>(widget(12)), nullptr);
  const struct {
    int id;
    Qt::Alignment horizontal;
    bool framed;
  } statics[] = {
      {14, Qt::AlignLeft, false}, {15, Qt::AlignHCenter, true}, {16, Qt::AlignRight, false}};
  for (const auto& s : statics) {
    SCOPED_TRACE(s.id);
    auto* label = qobject_cast<QLabel*>(widget(s.id));
    ASSERT_NE(label, nullptr);
    // The mask removes the vertical part of the alignment, which this test leaves open.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, s.horizontal);
    EXPECT_EQ(label->frameShape() != QFrame::NoFrame, s.framed);
  }
  auto* scrolled = qobject_cast<QComboBox*>(widget(17));
  auto* plain = qobject_cast<QComboBox*>(widget(18));
  ASSERT_NE(scrolled, nullptr);
  ASSERT_NE(plain, nullptr);
  // kStyleVScroll is the only difference in flags that matters here. With it the list may be
  // shorter than its entries and scrolls. Without it there is no scroll bar, so the visible rows
  // must reach kActionCount or the last entries could not be seen.
  EXPECT_EQ(scrolled->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(plain->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_LT(scrolled->maxVisibleItems(), kActionCount) << "the actions of a button scroll";
  EXPECT_GE(plain->maxVisibleItems(), kActionCount)
      << "a list without a scroll bar shows every entry";
  EXPECT_EQ(qobject_cast<QGroupBox*>(widget(19))->title(), "Gruppe");
  auto* icon = qobject_cast<QLabel*>(widget(20));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  auto* bar = qobject_cast<QFrame*>(widget(21));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->autoFillBackground());
  auto* frame = qobject_cast<QFrame*>(widget(22));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frameShape(), QFrame::Box);
  // The dialog itself is visible, so an invisible child can only come from its own kStyleHidden.
  EXPECT_FALSE(widget(23)->isVisible());
  EXPECT_FALSE(widget(24)->isEnabled());

  // A number field takes whatever is typed: judging it is the dialog procedure's business, so
  // its message about "7a" can appear at all.
  auto* number = qobject_cast<QLineEdit*>(widget(13));
  ASSERT_NE(number, nullptr);
  // The limit of 5 is longer than each of the typed samples, so a character that goes missing was
  // refused by the field and not cut by the limit.
  d->limitItemText(13, 5);
  for (const char* typed : {"7a", "7.5", "-0", " 12"}) {
    SCOPED_TRACE(typed);
    number->clear();
    number->setFocus();
    QTest::keyClicks(number, typed);
    EXPECT_EQ(d->itemText(13, 255), typed);
  }
  ws.closeModeless(open);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The width a button's caption has to be drawn in, by the style's own measure.
int CaptionRoom(QAbstractButton* button) {
  // initFrom copies the state, font and size of the real button, so the style measures this button
  // and not a generic one. A check box or radio button needs its own sub-element, since part of
  // its width goes to the indicator. A button is at most one of the two, so the order of the casts
  // does not matter.
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
  return button->style()->subElementRect(contents, &option, button).width();
}

// Widgets of other kinds give an empty string. The caller looks only for items with a text, so
// those widgets can never match.
QString ShownText(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
  return {};
}

// The widget of a template item that no id names: the one with its text at its place.
QWidget* WidgetShowing(TemplateDialog* dialog, const DialogTemplate& shown,
                       const DialogItemTemplate& item) {
  const DialogBaseUnits base = BaseUnitsOf(dialog->font());
  // A dialog widened for its title has its items moved right by half the extra width.
  const int shift = (dialog->width() - DialogUnitsToPixels(shown.rect, base).width()) / 2;
  // The rectangle is converted first and then shifted in pixels. If a dialog of 200 pixels was
  // widened to 240, an item at 30 is looked for at 50.
  const QPoint place = DialogUnitsToPixels(item.rect, base).topLeft() + QPoint(shift, 0);
  // Only direct children have a geometry that counts from the dialog, and the inner parts of
  // compound widgets must not be taken for items. Text and place must both agree, because a text
  // alone need not be unique.
  for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // A label may reach above its rectangle (room for accents); its text starts at the place.
    const int above = qobject_cast<QLabel*>(child) ? child->contentsMargins().top() : 0;
    const QPoint textAt = child->geometry().topLeft() + QPoint(0, above);
    if (ShownText(child) == QString::fromStdString(item.text) && textAt == place) {
      return child;
    }
  }
  return nullptr;
}

// Every fixed text of the program's dialogs is seen whole in the system font: no caption or
// label is clipped by its rectangle.
TEST_F(DialogTest, TemplateTextsFitTheirItems) {
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    RecordingProcedure procedure;
    const Handle open = ws.openModeless(&dialog, main, procedure);
    ASSERT_NE(open, kNoHandle);
    auto* d = static_cast<TemplateDialog*>(ws.widget(open));
    for (const DialogItemTemplate& item : dialog.items) {
      // An icon item shows a picture, so its text is never drawn and has no width to check.
      if (item.text.empty() || item.kind == Kind::Icon) continue;
      SCOPED_TRACE(dialog.name + " \"" + item.text + "\"");
      QWidget* widget = WidgetShowing(d, dialog, item);
      ASSERT_NE(widget, nullptr);
      const int needed = widget->fontMetrics().horizontalAdvance(QString::fromStdString(item.text));
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        EXPECT_LE(needed, CaptionRoom(button));
      } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        EXPECT_LE(needed, label->contentsRect().width());
        EXPECT_LE(widget->fontMetrics().height(), label->contentsRect().height());
        // The dots of "Ü" reach above the ascent; the label must not cut them off.
        const QRect ink = widget->fontMetrics().tightBoundingRect(QString::fromStdString(item.text));
        // The ink rectangle counts from the baseline with up as negative, so -top is how far the
        // text rises. The room above the baseline is the ascent plus the label's top margin. With
        // an ascent of 12 and a margin of 2, ink may rise 14 pixels.
        EXPECT_LE(-ink.top(), widget->fontMetrics().ascent() + label->contentsRect().top());
      } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        EXPECT_LE(needed, box->width());
      }
    }
    ws.closeModeless(open);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every dialog has a dialog frame: a title and a close box, no minimise or maximise box, a
// size the user cannot change, and width enough for the title ("Fenrik-Information" would be
// cut in the Info dialog's own width); a widened dialog keeps its items in the middle.
TEST_F(DialogTest, DialogFramesAreFixedAndWideEnoughForTheirTitles) {
  // This is the Info dialog's size straight from its template, before any widening. The end of the
  // test compares the real width with it.
  const QRect infoUnits = DialogUnitsToPixels(FindDialogTemplate("Info")->rect,
                                              BaseUnitsOf(QApplication::font()));
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.name);
    RecordingProcedure procedure;
    const Handle open = ws.openModeless(&dialog, main, procedure);
    ASSERT_NE(open, kNoHandle);
    QWidget* d = ws.widget(open);
    const Qt::WindowFlags flags = d->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "only the hints below";
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The flags are tested together, so either of the two boxes alone makes this fail.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_GE(d->width(), TitleWidth(d->windowTitle()));
    ws.closeModeless(open);
  }
  RecordingProcedure procedure;
  const Handle info = ws.openModeless(FindDialogTemplate("Info"), main, procedure);
  QWidget* d = ws.widget(info);
  // Without this premise the centre check below would prove nothing, since the button would not
  // have been shifted at all. The tolerance of 2 there absorbs the rounding of halves.
  ASSERT_GT(d->width(), infoUnits.width()) << "widened for its title";
  const QPushButton* ok = ButtonNamed(d, "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_NEAR(ok->geometry().center().x(), d->width() / 2, 2) << "the OK button stays centred";
  ws.closeModeless(info);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DialogTest, MessageBoxesHaveGermanButtonsAndBreakLines) {
  struct Case {
    const char* name;
    MessageButtons buttons;
    const char* click;  // nullptr: Escape
    std::vector<QString> texts;
    MessageResult result;
  };
  const Case cases[] = {
      {"OK", MessageButtons::Ok, "OK", {"OK"}, MessageResult::Ok},
      {"OK by Escape", MessageButtons::Ok, nullptr, {"OK"}, MessageResult::Ok},
      {"Retry",
       MessageButtons::RetryCancel,
       "Wiederholen",
       {"Wiederholen", "Abbrechen"},
       MessageResult::Retry},
      {"Cancel by Escape",
       MessageButtons::RetryCancel,
       nullptr,
       {"Wiederholen", "Abbrechen"},
       MessageResult::Cancel},
      {"Skip",
       MessageButtons::RetrySkipCancel,
       "Überspringen",
       {"Wiederholen", "Überspringen", "Alle überspringen", "Abbrechen"},
       MessageResult::Skip},
      {"Skip all",
       MessageButtons::RetrySkipCancel,
       "Alle überspringen",
       {"Wiederholen", "Überspringen", "Alle überspringen", "Abbrechen"},
       MessageResult::SkipAll},
      {"Cancel by Escape, with the skips",
       MessageButtons::RetrySkipCancel,
       nullptr,
       {"Wiederholen", "Überspringen", "Alle überspringen", "Abbrechen"},
       MessageResult::Cancel},
      {"Yes", MessageButtons::YesNo, "Ja", {"Ja", "Nein"}, MessageResult::Yes},
      {"No", MessageButtons::YesNo, "Nein", {"Ja", "Nein"}, MessageResult::No},
  };
  // The message goes in with \r\n and must appear in the box with \n. Escape gives Ok where OK is
  // the only button, and Cancel wherever Cancel is offered, also beside the two skips.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenModalShown([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Fehler");
      EXPECT_EQ(box->text(), "Unzulässige Eingabe: 45\nMinimum: 1\nMaximum: 31");
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      std::vector<QString> texts;
      for (QAbstractButton* button : box->buttons()) texts.push_back(button->text());
      // Qt arranges the buttons of a message box by the desktop's habits, so both lists are sorted
      // and only the set of captions is compared.
      std::sort(texts.begin(), texts.end());
      std::vector<QString> expected = c.texts;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(texts, expected);
      if (c.click != nullptr) {
        QTest::mouseClick(ButtonNamed(box, QString::fromUtf8(c.click)), Qt::LeftButton);
      } else {
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    EXPECT_EQ(ws.messageBox(main, "Unzulässige Eingabe: 45\r\nMinimum: 1\r\nMaximum: 31", "Fehler",
                            c.buttons, MessageIcon::Stop),
              c.result);
  }
}

// The questions the trash asks are seen whole in the question box: a block that breaks its
// lines holds every line, a line that does not break is as wide as its text.
TEST_F(DialogTest, TheTrashQuestionsAreSeenWhole) {
  DialogContext context(ws, main);
  // The lookup is the program's own, so the real templates are measured and not a sample.
  context.findTemplate = [](std::string_view name) { return FindDialogTemplate(name); };
  const struct {
    std::string_view first, middle, last;
  } questions[] = {
      {kTrashQuestion, "", ""},
      {"\r\nDie Datei", "Bericht über das Jahr 2026.txt", kTrashReadOnlyQuestion},
  };
  for (const auto& question : questions) {
    SCOPED_TRACE(std::string(question.first) + std::string(question.last));
    // Empty labels are skipped, so the count shows that something was measured. Without it a box
    // with no text at all would pass.
    int seen = 0;
    WhenModalShown([&](QWidget* d) {
      for (const QLabel* label : d->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        ++seen;
        SCOPED_TRACE(label->text().toStdString());
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        if (label->wordWrap()) {
          // The height of 1 << 20 pixels is as good as unlimited. Only the width of the label
          // constrains the text, and the resulting height is what the wrapped lines really need.
          const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                    Qt::TextWordWrap, label->text());
          EXPECT_LE(needed.height(), room.height());
        } else {
          EXPECT_LE(metrics.horizontalAdvance(label->text()), room.width());
        }
      }
      QTest::keyClick(d, Qt::Key_Escape);
    });
    AskDialog(context, question.first, question.middle, question.last, false);
    EXPECT_GT(seen, 0);
  }
}

TEST_F(DialogTest, TheOverwriteQuestionOffersAnswersForTheRestOfTheWalk) {
  DialogContext context(ws, main);
  context.findTemplate = [](std::string_view name) { return FindDialogTemplate(name); };
  // From "Nein", where the focus starts, one Tab reaches "Ja" and three reach "Ja, alle". Changing
  // the tab order of the template breaks these cases. Escape answers for this one file only: it
  // gives No, not NoAll.
  const struct {
    const char* name;
    std::function<void(QWidget*)> act;
    OverwriteAnswer answer;
  } cases[] = {
      {"Ja", [](QWidget* d) { QTest::mouseClick(ButtonNamed(d, "Ja"), Qt::LeftButton); },
       OverwriteAnswer::Yes},
      {"Ja, alle",
       [](QWidget* d) { QTest::mouseClick(ButtonNamed(d, "Ja, alle"), Qt::LeftButton); },
       OverwriteAnswer::YesAll},
      {"Nein", [](QWidget* d) { QTest::mouseClick(ButtonNamed(d, "Nein"), Qt::LeftButton); },
       OverwriteAnswer::No},
      {"Nein, alle",
       [](QWidget* d) { QTest::mouseClick(ButtonNamed(d, "Nein, alle"), Qt::LeftButton); },
       OverwriteAnswer::NoAll},
      {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, OverwriteAnswer::No},
      {"Enter at once: Nein has the keyboard, as in the question it extends",
       [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
       OverwriteAnswer::No},
      {"Tab and Enter: Ja",
       [](QWidget*) {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       OverwriteAnswer::Yes},
      {"Tab three times and Enter: Ja, alle",
       [](QWidget*) {
         // The focus widget is fetched again for each Tab, because the key before has moved the
         // focus and a kept pointer would send all three to "Nein".
         for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       OverwriteAnswer::YesAll},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WhenModalShown([&](QWidget* d) {
      std::vector<QString> texts;
      for (const QLabel* label : d->findChildren<QLabel*>()) texts.push_back(label->text());
      EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("BRIEF.TXT")), texts.end());
      c.act(d);
    });
    EXPECT_EQ(AskOverwrite(context, "BRIEF.TXT"), c.answer);
  }
}

// Patterns separated by semicolons become separated by spaces, as Qt expects. "*.*" turns into
// "*", since taken literally it would leave out names without a dot. An empty pattern also means
// all files.
TEST(FileDialogFilters, BecomeQtNameFilters) {
  struct Case {
    FileFilter filter;
    const char* expected;
  };
  const Case cases[] = {
      {{"Programme", "*.COM;*.EXE"}, "Programme (*.COM *.EXE)"},
      {{"PIF-Dateien", "*.PIF"}, "PIF-Dateien (*.PIF)"},
      {{"Alle Dateien", "*.*"}, "Alle Dateien (*)"},
      {{"Leer", ""}, "Leer (*)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileDialogFilter(c.filter), c.expected);
}

}  // namespace
}  // namespace fenrik
