// The view, bank, search and selection actions on the real widgets: each dialog opens from its
// action in a running program, every text it shows (its own and those filled in when it
// opens) is seen whole, and "Abstände" and "Zeichensatz" lay the main window out again. Each
// dialog is also saved as a picture (see screenshot_test.cpp for where).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "commands/action_table.h"
#include "config/config_codec.h"
#include "util/dos_date.h"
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
using testing_qt::WhenModalShown;

// An unset variable and an empty one both come back as an empty byte array, so either way the
// picture lands beside the test executable.
QString ShotPath(const std::string& name) {
  const QByteArray dir = qgetenv("FENRIK_SCREENSHOT_DIR");
  return QDir(dir.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(dir))
      .filePath(QString::fromStdString(name));
}

// Asks the widget's own style for the rectangle left to the contents, so the result follows
// whatever style the test runs under. The push button is the default case; check boxes and radio
// buttons have their own sub-element, because their indicator takes part of the width.
int ButtonRoom(QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
  return button->style()->subElementRect(contents, &option, button).width();
}

// The width an edit draws its text in, as QLineEdit itself reckons it.
int EditRoom(QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  // A frameless edit must report a line width of 0, or the style would take off a frame that is
  // not drawn and the room would come out too small.
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  constexpr int kInnerMargins = 2 * 2;  // QLineEdit's horizontal margin on each side
  return contents.marginsRemoved(edit->textMargins()).width() - kInnerMargins;
}

// Every text the open dialog shows, fixed or filled in, fits its item whole.
void ExpectTextsFit(QWidget* dialog, const std::string& name) {
  // Counts the widgets really measured, so that a dialog in which nothing was found to check fails
  // instead of passing silently.
  int looked = 0;
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    // A child is visible only while its parents are shown, so this has to run while the dialog is
    // up.
    if (!child->isVisible()) continue;
    const QFontMetrics metrics = child->fontMetrics();
    if (auto* button = qobject_cast<QAbstractButton*>(child)) {
      if (button->text().isEmpty()) continue;  // a grid's radio buttons: the columns name them
      EXPECT_LE(metrics.horizontalAdvance(button->text()), ButtonRoom(button))
          << name << ": " << button->text().toStdString();
    } else if (auto* label = qobject_cast<QLabel*>(child)) {
      // The metrics measure a text as one run, so a label of several lines is split and each line
      // is held against the width on its own.
      for (const QString& line : label->text().split('\n')) {
        EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width())
            << name << ": " << line.toStdString();
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(child)) {
      EXPECT_LE(metrics.horizontalAdvance(edit->text()), EditRoom(edit))
          << name << ": " << edit->text().toStdString();
    } else if (auto* combo = qobject_cast<QComboBox*>(child)) {
      // All entries are measured, not only the current one, since any of them can be chosen.
      for (int i = 0; i < combo->count(); ++i) {
        // The arrow is reckoned as a square as high as the box: a box of 120 by 24 pixels leaves
        // 96 for the text.
        EXPECT_LE(metrics.horizontalAdvance(combo->itemText(i)), combo->width() - combo->height())
            << name << ": " << combo->itemText(i).toStdString();
      }
    } else if (auto* box = qobject_cast<QGroupBox*>(child)) {
      EXPECT_LE(metrics.horizontalAdvance(box->title()), box->width()) << name;
    } else {
      // Plain containers and other kinds of widget are passed over without being counted.
      continue;
    }
    ++looked;
  }
  EXPECT_GT(looked, 0) << name;
}

class ViewActionsTest : public ::testing::Test {
 protected:
  // The configuration, the file and the directory are written first, so that they are already on
  // drive C, which is the temporary directory, when the program starts. It returns void because
  // the fatal ASSERT macros can only be used in such functions.
  void Start(const ConfigFile& record) {
    temp_.WriteFile("Fenrik.CFG", EncodeConfigFile(record));
    temp_.WriteFile("bericht.txt", "abc");
    temp_.MakeDirectory("archiv");
    files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
    program_ = testing_qt::StartedProgram(windows_, *files_, system_);
    windows_.widget(program_->shell.mainWindow)->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows_.widget(program_->shell.mainWindow)));
  }

  static ConfigFile ThreeBanks() {
    ConfigFile record;
    for (const char* name : {"Werkzeuge", "Archivierung", "Mail und Netz"}) {
      // Picks the first slot still free: nothing is set for "Werkzeuge", which gets 0, slot 0 is
      // taken for "Archivierung", which gets 1, and with both taken "Mail und Netz" gets 2.
      const std::size_t slot = record.banks.slots[0].bank ? (record.banks.slots[1].bank ? 2 : 1) : 0;
      // Filling the optional also marks the slot as taken for the next round of the loop.
      record.banks.slots[slot].bank.emplace();
      record.banks.slots[slot].name = name;
    }
    record.panes[0].path = "C:\\";
    record.panes[1].path = "C:\\";
    return record;
  }

  // Runs the action; when its dialog is up, checks and pictures it, then does what `then`
  // does (Escape when nothing is given). Returns the name of the dialog that opened.
  std::string OpenFromAction(std::uint8_t code,
                             std::function<void(TemplateDialog*)> then = nullptr) {
    // Stays empty when no template dialog came up, so a caller comparing it with a dialog name
    // sees the failure.
    std::string seen;
    // The handler is set up before the action runs, because the dialog is handled while RunAction
    // is still under way. Whatever `then` does must therefore end with the dialog closed.
    WhenModalShown([&seen, then](QWidget* modal) {
      auto* dialog = dynamic_cast<TemplateDialog*>(modal);
      if (dialog == nullptr) {
        ADD_FAILURE() << "not a template dialog";
        // An unexpected modal is closed as well, so that the action can come to its end and the
        // test can report.
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
      }
      seen = dialog->objectName().toStdString();
      ExpectTextsFit(dialog, seen);
      dialog->grab().save(ShotPath("fenrik_action_" + seen + ".png"), "PNG");
      if (then) {
        then(dialog);
      } else {
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    RunAction(program_->commandContext, code);
    // Widgets given to deleteLater are normally freed only by an event loop; sending these events
    // here clears them away before the next action.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seen;
  }

  // The position is relative to the parent widget, so it is meant for comparing the same control
  // before and after a change.
  PixelRect ControlRect(Handle control) const {
    return RectOfWidget(windows_.widget(control));
  }
  static PixelRect RectOfWidget(const QWidget* widget) {
    const QRect r = widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }

  // Members are destroyed in reverse order: the program goes first, then the system, windows and
  // files it was started with, and the directory under them last.
  TempDir temp_;
  std::unique_ptr<HostFileSystem> files_;
  QtWindowSystem windows_;
  FixedSystemInfo system_;
  std::unique_ptr<Program> program_;
};

TEST_F(ViewActionsTest, EachDialogOpensFromItsActionWithItsTextsWhole) {
  Start(ThreeBanks());
  struct Row {
    std::uint8_t code;
    const char* dialog;
  } rows[] = {
      {2, "SortKrit"},   {56, "Display"},   {34, "SetFilter"}, {40, "Layout"},
      {39, "Fonts"},     {51, "Selektiere"}, {26, "ByAttr"},   {20, "ByName"},
      {22, "ByDate"},    {32, "SelBank"},   {33, "SelBank"},   {29, "Input"},
      {27, "Input"},     {41, "Input"},
  };
  // All the rows run in one program, so each action also has to leave it fit to open the next
  // dialog. Several codes share a dialog, as 32 and 33 do, which is why the trace carries the
  // code.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(OpenFromAction(row.code), row.dialog);
  }
}

TEST_F(ViewActionsTest, DatesShowFourDigitYearsWhole) {
  system_.now = {2026, 12, 31, 12, 0, 0};
  ConfigFile record = ThreeBanks();
  // DOS times store seconds in steps of two, so 58 is the last second of a day that packs without
  // loss. Their years start at 1980, the lower year expected below.
  record.panes[0].filter.dateTo = PackDosDateTime({2026, 12, 31, 23, 59, 58});
  Start(record);
  std::string years;
  OpenFromAction(22, [&](TemplateDialog* d) {
    // Both years go into one string, so a single comparison covers the two fields; years cut to
    // two digits would read "80 26". They are read before Escape closes the dialog.
    years = d->itemText(104, 10) + " " + d->itemText(107, 10);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_EQ(years, "1980 2026");
  OpenFromAction(34, [&](TemplateDialog* d) {
    years = d->itemText(105, 10) + " " + d->itemText(108, 10);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_EQ(years, "1980 2026");
}

TEST_F(ViewActionsTest, LayoutLaysTheMainWindowOutAgain) {
  Start(ThreeBanks());
  // A reference rather than a copy, so the handles used after the dialog are the ones the shell
  // holds then.
  const MainWindowControls& c = program_->shell.controls;
  const PixelRect listBefore = ControlRect(c.lists[0]);
  const PixelRect buttonBefore = ControlRect(c.actionButtons[0][0]);
  OpenFromAction(40, [](TemplateDialog* d) {
    d->setItemText(103, "12");  // the groups' horizontal gap
    d->setItemText(104, "15");  // the buttons' extra height
    QTest::keyClick(d, Qt::Key_Return);
  });
  // The metrics are kept in fixed point, so the typed 12 is stored as 12 times kFixedOne.
  EXPECT_EQ(program_->shell.metrics.groupGapH, 12 * kFixedOne);
  // Both expected steps are the typed value less 5: 12 moves the list 7 pixels to the right, and
  // 15 makes the button 10 pixels higher.
  EXPECT_EQ(ControlRect(c.lists[0]).x, listBefore.x + 7);
  EXPECT_EQ(ControlRect(c.actionButtons[0][0]).height, buttonBefore.height + 10);

  // Escape leaves the values and the window as they are.
  const PixelRect listNow = ControlRect(c.lists[0]);
  OpenFromAction(40, [](TemplateDialog* d) {
    // A gap of 0 differs from the 12 now in force, so the list would move if Escape let the value
    // through.
    d->setItemText(103, "0");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_EQ(ControlRect(c.lists[0]), listNow);
}

TEST_F(ViewActionsTest, AFontChosenForAGroupTakesEffectAtOnce) {
  Start(ThreeBanks());
  const MainWindowControls& c = program_->shell.controls;
  // The pointer is kept across the dialog, so the new font has to reach this existing widget, not
  // a replacement for it.
  QWidget* button = windows_.widget(c.actionButtons[1][4]);
  const int heightBefore = button->height();
  QString chosenFamily;
  OpenFromAction(39, [&](TemplateDialog* d) {
    // The handler for the font dialog is set up before the click below, which opens that dialog on
    // top of this one.
    WhenModalShown([&](QWidget* modal) {
      auto* fonts = qobject_cast<QFontDialog*>(modal);
      if (fonts == nullptr) {
        ADD_FAILURE() << "no font dialog";
        QTest::keyClick(modal, Qt::Key_Escape);
        return;
      }
      EXPECT_EQ(fonts->windowTitle(), QString::fromUtf8("Schriftart wählen"));
      fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 22));
      // The family is read back from the dialog, since a machine without the requested font may
      // settle on another one.
      chosenFamily = fonts->currentFont().family();
      fonts->accept();
    });
    for (QPushButton* slot : d->findChildren<QPushButton*>()) {
      if (slot->text() == QStringLiteral("Aktions-Buttons")) QTest::mouseClick(slot, Qt::LeftButton);
    }
    // Escape after a confirmed font undoes nothing.
    QTest::keyClick(d, Qt::Key_Escape);
  });
  // Still empty if the font dialog never came up, in which case the comparisons below would mean
  // nothing.
  ASSERT_FALSE(chosenFamily.isEmpty());
  EXPECT_EQ(button->font().family(), chosenFamily);
  EXPECT_GT(button->height(), heightBefore);
  EXPECT_FALSE(IsUnset(program_->shell.fonts[kFontActionButtons].description));
  // The path buttons are the counter-check: their description stays unset and their widget keeps
  // another family, so the choice reached its own group only.
  EXPECT_TRUE(IsUnset(program_->shell.fonts[kFontPathButtons].description));
  EXPECT_NE(windows_.widget(c.pathButtons[0][0])->font().family(), chosenFamily);
}

}  // namespace
}  // namespace fenrik
