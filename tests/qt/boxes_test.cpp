// The file-open dialog, the font dialog and the cursor, driven on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "platform/qt/qt_font_mapping.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::RecordingEvents;
using testing_qt::WhenModalShown;

// Each test gets a new window system with an active main window to own the dialogs, and a
// temporary directory with a few files. The dialog calls return only once their modal is closed,
// so a test first hands WhenModalShown a handler that inspects and closes the modal, and then
// makes the call. Results the handler stores in captured locals are checked after the call.
class BoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = ws.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
    QApplication::setActiveWindow(ws.widget(main));
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no dialog is opened over a
    // window that never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ws.widget(main)));
    ASSERT_TRUE(directory.isValid());
    for (const char* name : {"PROG.EXE", "lauf.com", "notiz.txt"}) {
      QFile file(directory.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  // Declared before ws, so that it is destroyed after the window system whose main window was
  // given it.
  RecordingEvents events;
  QtWindowSystem ws;
  Handle main = kNoHandle;
  QTemporaryDir directory;
  // Patterns in the DOS manner, separated by semicolons. The dialog has to show them in Qt's form,
  // with spaces between them and "*.*" as "*".
  const std::vector<FileFilter> filters = {{"Programme", "*.COM;*.EXE"}, {"Alle Dateien", "*.*"}};
};

// The handler accepts without choosing anything, so getting start back shows that the dialog had
// already selected the name it was opened with.
TEST_F(BoxesTest, FileDialogStartsAtTheNameAndAnswersTheFullPath) {
  const std::string start = directory.filePath("PROG.EXE").toStdString();
  WhenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Programm wählen");
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Programme (*.COM *.EXE)", "Alle Dateien (*)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "Programme (*.COM *.EXE)");
    EXPECT_EQ(dialog->directory().absolutePath(), directory.path());
    bool german = false;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      german |= button->text() == "Abbrechen";
    }
    EXPECT_TRUE(german) << "Qt's own dialogs speak German";
    // QFileDialog makes accept() protected. Through QDialog it is public, and the virtual call
    // still reaches QFileDialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(ws.openFileDialog(main, "Programm wählen", filters, start, 126), start);
}

TEST_F(BoxesTest, FileDialogCancelAndTooLongPaths) {
  WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(ws.openFileDialog(main, "Wahl", filters, "", 126), std::nullopt);

  // A path longer than the caller's room is refused with a message; the dialog comes back.
  const std::string start = directory.filePath("PROG.EXE").toStdString();
  std::string shown;
  // Three modals follow one another: the file dialog is accepted, the message box closed by
  // Escape, and the file dialog that comes back rejected, which ends the call with nullopt. Each
  // handler arms the next one.
  WhenModalShown([&](QWidget* modal) {
    qobject_cast<QDialog*>(modal)->accept();
    WhenModalShown([&](QWidget* box) {
      shown = qobject_cast<QMessageBox*>(box)->text().toStdString();
      QTest::keyClick(box, Qt::Key_Escape);
      WhenModalShown([](QWidget* again) { qobject_cast<QDialog*>(again)->reject(); });
    });
  });
  // "/PROG.EXE" alone takes 9 characters, so a directory path of two or more already exceeds the
  // 10 allowed.
  EXPECT_EQ(ws.openFileDialog(main, "Wahl", filters, start, 10), std::nullopt);
  EXPECT_NE(shown.find("höchstens 10 Zeichen"), std::string::npos) << shown;
}

TEST_F(BoxesTest, FontDialogReplacesTheDescriptionOnlyWhenConfirmed) {
  LogFont font;
  font.height = -13;
  font.weight = 400;
  // Set although the dialog does not offer it, to show at the end that a confirmed choice keeps
  // it.
  font.underline = 1;
  // The low two bits are 2 here, so the 1 expected after the last choice must come from the chosen
  // face.
  font.pitchAndFamily = 0x22;
  // The 11 bytes are the name without its terminator. Reading faceName as a C string needs a zero
  // byte after them.
  std::memcpy(font.faceName.data(), "DejaVu Sans", 11);
  const LogFont before = font;

  // Starts as true so that the check below also fails if the handler never gets to look at the
  // boxes.
  bool effectsShown = true;
  WhenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFontDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    effectsShown = false;
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) effectsShown |= box->isVisible();
    dialog->reject();
  });
  EXPECT_FALSE(ws.chooseFont(main, font));
  EXPECT_EQ(font, before);
  EXPECT_FALSE(effectsShown) << "underline and strike-out are not offered";

  // Confirming at once keeps the font, bold included.
  LogFont bold = font;
  bold.weight = 700;
  WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
  EXPECT_TRUE(ws.chooseFont(main, bold));
  EXPECT_EQ(bold.weight, 700);
  EXPECT_EQ(bold.height, -13);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bold.faceName.data())), "DejaVu Sans");

  WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<QFontDialog*>(modal);
    bool german = false;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      german |= button->text() == "Abbrechen";
    }
    // The streamed lambda runs only when the expectation fails, and then lists the captions that
    // were found.
    EXPECT_TRUE(german) << [&] {
      std::string texts;
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        texts += button->text().toStdString() + "|";
      }
      return texts;
    }();
    // Differs from the old font in family, size and weight, so each of these must be carried back
    // into the LogFont.
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPixelSize(20);
    chosen.setBold(true);
    dialog->setCurrentFont(chosen);
    dialog->accept();
  });
  EXPECT_TRUE(ws.chooseFont(main, font));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(font.faceName.data())), "DejaVu Sans Mono");
  EXPECT_EQ(font.weight, 700);
  EXPECT_LT(font.height, 0);
  EXPECT_EQ(font.pitchAndFamily & 0x03, 1) << "a fixed-pitch face";
  EXPECT_EQ(font.underline, 1) << "effects stay as they were";
}

// The dialog opens on the font the controls show, with its family found in the list and the
// sample drawn: also for the application font, which Qt names by an alias, and for the lists'
// fixed font, which is described by its pitch alone.
TEST_F(BoxesTest, FontDialogOpensOnTheFontAsDrawn) {
  LogFont fixed;
  fixed.pitchAndFamily = 0x01;
  const struct {
    const char* label;
    LogFont font;
  } rows[] = {{"system font", LogFont{}}, {"fixed pitch alone", fixed}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    // QFontInfo names the family really used for drawing, where QFont::family() would only repeat
    // the one asked for, such as an alias.
    const QString drawn =
        QFontInfo(IsUnset(row.font) ? QApplication::font()
                                    : FontFromLogFont(row.font, QApplication::font()))
            .family();
    QString family;
    QString sample;
    WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      family = dialog->currentFont().family();
      for (QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
        // Only the sample's group box counts. With another title nothing is collected, and the
        // check for an empty sample fails.
        if (box->title() != "Beispiel") continue;
        for (QLineEdit* edit : box->findChildren<QLineEdit*>()) sample += edit->text();
      }
      dialog->reject();
    });
    LogFont font = row.font;
    EXPECT_FALSE(ws.chooseFont(main, font));
    EXPECT_EQ(family.toStdString(), drawn.toStdString());
    EXPECT_FALSE(sample.isEmpty()) << "the sample shows text";
  }
}

TEST_F(BoxesTest, WaitCursorCoversTheProgramUntilArrow) {
  // Qt keeps override cursors on a stack. If each Wait pushed one, a single Arrow would leave the
  // other in place.
  ws.setCursor(CursorShape::Wait);
  ws.setCursor(CursorShape::Wait);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ws.setCursor(CursorShape::Arrow);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one Arrow undoes any number of Waits";
}

}  // namespace
}  // namespace fenrik
