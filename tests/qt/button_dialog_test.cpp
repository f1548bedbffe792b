// The whole program on real widgets: a right click on an action button opens "Button
// konfigurieren" on that button, every text of the dialog fits its field, OK stores the
// record, the button shows its new caption and the configuration file is saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "app/program.h"
#include "config/config_codec.h"
#include "dialogs/action_button_dialog.h"
#include "platform/host/host_file_system.h"
#include "platform/qt/qt_template_dialog.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_program.h"
#include "qt/qt_test_support.h"
#include "support/common_temp_dir.h"
#include "support/fixed_system_info.h"

namespace fenrik {
namespace {

using testing_qt::PumpUntil;
using testing_qt::RecordingEvents;
using testing_qt::WhenModalShown;

// Item numbers by which itemWidget() finds the caption field and the list of types in the dialog.
constexpr int kCaptionField = 100;
constexpr int kTypeList = 101;

// A button as a user would configure one: every field in use, long but ordinary texts.
ConfigFile Configuration() {
  ConfigFile record;
  // The bank has to exist before the buttons below can be reached through it.
  record.banks.slots[0].bank.emplace();
  record.banks.slots[0].name = "Eins";
  ActionButton& button = record.banks.slots[0].bank->actionButtons[1][3];
  button.caption = "Packen";
  // The dialog shows this code as "Programmaufruf", and it must still be 18 after OK.
  button.actionCode = 18;
  button.commandTemplate = "C:\\bin\\zip -r %2";
  button.promptTitle = "Archivname";
  button.andText = "'PK";
  button.testText = "'PK";
  button.extensions = "ZIP JAR";
  button.passAllFiles = 1;
  // This button starts the configuration mode. Button [2][2] is left unset, because a test needs
  // an empty one.
  ActionButton& configure = record.banks.slots[0].bank->actionButtons[0][0];
  configure.caption = "Config";
  configure.actionCode = 1;
  // Both panes start on drive C, which the fixture maps to its temporary directory.
  record.panes[0].path = "C:\\";
  record.panes[1].path = "C:\\";
  return record;
}

// Where a text is cut on screen, the dialog fails the user; nothing here may need more room
// than its widget has.
std::vector<std::string> TextsThatDoNotFit(QWidget* dialog) {
  // Has to run while the dialog is on screen: before that its widgets do not count as visible, and
  // all of them would be skipped.
  std::vector<std::string> cut;
  for (QWidget* widget : dialog->findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    QString text;
    // Used as a flag, not a width: 1 when the text fits, 0 when it is cut.
    int room = 0;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
      room = label->contentsRect().width() >= label->sizeHint().width() ? 1 : 0;
    } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
      // A push button's size hint has a minimum width of the style's; the text is what counts.
      text = push->text();
      // The margin is counted once on each side of the text. With a margin of 6, a text 60 pixels
      // wide needs a button of at least 72.
      const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin);
      room = push->fontMetrics().horizontalAdvance(text) + 2 * margin <= push->width() ? 1 : 0;
    } else if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
      // Check boxes and radio buttons get here. QPushButton is also a QAbstractButton, so its
      // branch must stay ahead of this one, or push buttons would be measured by their size hint.
      text = box->text();
      room = box->width() >= box->sizeHint().width() ? 1 : 0;
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      text = edit->text();
      QStyleOptionFrame frame;
      frame.initFrom(edit);
      // The style gives the area inside the frame. Of an inner width of 104 pixels, the text may
      // use 100.
      const QRect inner = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
      room = edit->fontMetrics().horizontalAdvance(text) <= inner.width() - 4 ? 1 : 0;
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      text = list->currentText();
      // The width of a scroll bar serves as that of the drop-down arrow. A list 120 pixels wide
      // with an extent of 16 leaves 96 for the text.
      const int arrow = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      room = list->fontMetrics().horizontalAdvance(text) <= list->width() - arrow - 8 ? 1 : 0;
    } else {
      continue;
    }
    // An empty text cannot be cut, so it is not reported however narrow its widget is.
    if (room == 0 && !text.isEmpty()) cut.push_back(text.toStdString());
  }
  return cut;
}

// Starts the program on a configuration file in a temporary directory that also serves as drive C.
// The file must be written before StartedProgram runs, since the tests expect its buttons on
// screen. The tests then click real widgets, found through the handles in program_->shell, and
// compare the screen, the record in memory and the saved file.
class ButtonDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.WriteFile("Fenrik.CFG", EncodeConfigFile(Configuration()));
    files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
    program_ = testing_qt::StartedProgram(ws_, *files_, system_);
    QWidget* window = ws_.widget(program_->shell.mainWindow);
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    // The tests type into dialogs, so the window has to be active before they begin.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when program_ may still be null. The window goes
    // before the fonts, so that its controls are gone when the fonts are deleted.
    if (program_ && program_->shell.mainWindow != kNoHandle) {
      ws_.destroyWindow(program_->shell.mainWindow);
    }
    if (program_) DeleteFonts(*program_);
  }

  TempDir temp_;
  std::unique_ptr<HostFileSystem> files_;
  QtWindowSystem ws_;
  FixedSystemInfo system_;
  // Declared last and so destroyed first, while the window system, the files and the system
  // information it was started with still exist.
  std::unique_ptr<Program> program_;
};

TEST_F(ButtonDialogTest, RightClickConfiguresTheButtonAndSavesTheFile) {
  auto* button =
      qobject_cast<QPushButton*>(ws_.widget(program_->shell.controls.actionButtons[1][3]));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Packen");
  const std::string savedBefore = temp_.ReadFile("Fenrik.CFG");

  std::vector<std::string> cut;
  QString title;
  QString typeShown;
  WhenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    // Measured before anything is typed, so the check covers the long texts of the configured
    // record.
    cut = TextsThatDoNotFit(modal);
    auto* dialog = static_cast<TemplateDialog*>(modal);
    typeShown = qobject_cast<QComboBox*>(dialog->itemWidget(kTypeList))->currentText();
    auto* caption = qobject_cast<QLineEdit*>(dialog->itemWidget(kCaptionField));
    caption->setFocus();
    // With everything selected, the typed text replaces "Packen" instead of being added to it.
    caption->selectAll();
    QTest::keyClicks(caption, QString::fromUtf8("Zip-Archiv"));
    QTest::keyClick(modal, Qt::Key_Return);  // the default button, OK
  });
  // The handler does its work during this click, so the lines below already see the dialog closed
  // and the record stored.
  QTest::mouseClick(button, Qt::RightButton);

  EXPECT_EQ(title, "Button konfigurieren");
  EXPECT_EQ(typeShown, "Programmaufruf");
  EXPECT_TRUE(cut.empty()) << "cut: " << ::testing::PrintToString(cut);
  const ActionButton& record = CurrentBank(*program_)->actionButtons[1][3];
  EXPECT_EQ(record.caption, "Zip-Archiv");
  EXPECT_EQ(record.actionCode, 18);
  EXPECT_EQ(button->text(), "Zip-Archiv");
  const std::string saved = temp_.ReadFile("Fenrik.CFG");
  EXPECT_NE(saved, savedBefore);
  // That the bytes differ does not show what was saved. Decoding them proves that the new caption
  // reached the file and that the command, which was not edited, survived.
  const ConfigReadResult read = DecodeConfigFile(saved);
  ASSERT_EQ(read.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(read.file.banks.slots[0].bank->actionButtons[1][3].caption, "Zip-Archiv");
  EXPECT_EQ(read.file.banks.slots[0].bank->actionButtons[1][3].commandTemplate,
            "C:\\bin\\zip -r %2");
}

// "Config" stands pushed in and the status line says what to do until a button has been
// configured; there the Typ chosen by keyboard names the empty button after its action.
TEST_F(ButtonDialogTest, TheConfigurationModeIsVisibleAndATypNamesAnEmptyButton) {
  auto* config =
      qobject_cast<QPushButton*>(ws_.widget(program_->shell.controls.actionButtons[0][0]));
  auto* empty =
      qobject_cast<QPushButton*>(ws_.widget(program_->shell.controls.actionButtons[2][2]));
  auto* status = qobject_cast<QLabel*>(ws_.widget(program_->shell.controls.infoFields[0]));
  ASSERT_NE(config, nullptr);
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(status, nullptr);
  // The usual text of the status line, which must come back once the mode has ended.
  const QString counts = status->text();
  QTest::mouseClick(config, Qt::LeftButton);
  // mouseClick presses and releases, so an ordinary button would be up again by now. Staying down
  // marks the mode.
  EXPECT_TRUE(config->isDown());
  EXPECT_EQ(status->text().toStdString(), "Button anklicken, um ihn einzustellen");

  QString nameAfterChoice;
  WhenModalShown([&](QWidget* modal) {
    auto* dialog = static_cast<TemplateDialog*>(modal);
    auto* types = qobject_cast<QComboBox*>(dialog->itemWidget(kTypeList));
    auto* caption = qobject_cast<QLineEdit*>(dialog->itemWidget(kCaptionField));
    types->setFocus();
    // The list gathers the letters typed in quick succession and selects the entry that begins
    // with them, here "Touch".
    QTest::keyClicks(types, QStringLiteral("Tou"));  // the user types to choose
    // Read before Return is pressed, which shows that the choice itself fills in the caption and
    // not OK.
    nameAfterChoice = caption->text();
    QTest::keyClick(modal, Qt::Key_Return);
  });
  // In the configuration mode a left click is enough to open the dialog on the clicked button.
  QTest::mouseClick(empty, Qt::LeftButton);
  EXPECT_EQ(nameAfterChoice.toStdString(), "Touch");
  EXPECT_EQ(empty->text().toStdString(), "Touch");
  EXPECT_EQ(CurrentBank(*program_)->actionButtons[2][2].actionCode, 8);
  // The mode covers a single button: after OK "Config" is up again.
  EXPECT_FALSE(config->isDown());
  EXPECT_EQ(status->text(), counts);
}

// "Programme" lists the files the user may run (and every directory); the other types list
// everything their patterns take.
TEST(ProgramFileDialog, TheProgramTypeListsExecutablesOnly) {
  TempDir temp;
  temp.WriteFile("werkzeug");
  temp.WriteFile("text.txt");
  temp.WriteFile("lauf.sh");
  temp.MakeDirectory("ordner");
  // The name has no extension, so only the execute permission can mark this file as a program.
  ASSERT_EQ(chmod(temp.Path("werkzeug").c_str(), 0755), 0);
  RecordingEvents events;
  QtWindowSystem ws;
  const Handle main = ws.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
  QApplication::setActiveWindow(ws.widget(main));
  ASSERT_TRUE(QTest::qWaitForWindowActive(ws.widget(main)));

  std::vector<std::vector<std::string>> listed;
  WhenModalShown([&](QWidget* modal) {
    // Object names that Qt gives to the parts of its own file dialog. A native dialog of the
    // platform would not have them.
    auto* view = modal->findChild<QListView*>(QStringLiteral("listView"));
    auto* types = modal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(types, nullptr);
    const auto names = [view] {
      std::vector<std::string> shown;
      // Rows are counted below the view's root, which is the directory being shown. The names are
      // sorted so that the order in the view does not matter.
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row) {
        shown.push_back(view->model()->index(row, 0, root).data().toString().toStdString());
      }
      std::sort(shown.begin(), shown.end());
      return shown;
    };
    for (const int type : {0, 1, 2}) {
      if (type != 0) {
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);  // the user picks the next type
      }
      const std::size_t expected = type == 0 ? 2 : type == 1 ? 2 : 4;
      // Qt reads directories in the background, so the list may not be filled yet when the dialog
      // appears. The names themselves are compared after the dialog has closed.
      PumpUntil([&] { return names().size() == expected; });
      listed.push_back(names());
    }
    qobject_cast<QDialog*>(modal)->reject();
  });
  // The start path decides which directory is listed. The result is not needed, as the handler
  // rejects the dialog.
  ws.openFileDialog(main, "Programm auswählen", ProgramFileFilters(), temp.Path("werkzeug"),
                    kCommandTemplateLimit);
  // Stops here if the handler did not get through all the types, since the lines below index the
  // lists.
  ASSERT_EQ(listed.size(), 3u);
  // "ordner" is in each list because directories pass every type. "lauf.sh" is missing here, as it
  // lacks the execute permission, and appears under the second type by its pattern.
  EXPECT_EQ(listed[0], (std::vector<std::string>{"ordner", "werkzeug"}));
  EXPECT_EQ(listed[1], (std::vector<std::string>{"lauf.sh", "ordner"}));
  EXPECT_EQ(listed[2], (std::vector<std::string>{"lauf.sh", "ordner", "text.txt", "werkzeug"}));
  ws.destroyWindow(main);
}

}  // namespace
}  // namespace fenrik
