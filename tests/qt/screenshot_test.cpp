// Pictures of the real widgets for a person to look at: the main window with the program's
// layout and every dialog of the template table, saved as PNG files into the directory
// named by FENRIK_SCREENSHOT_DIR (else the test program's own directory in the build tree).
// The checks only make sure the pictures were taken.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "config/layout_metrics.h"
#include "templates/dialog_templates.h"
#include "panes/entry_line.h"
#include "panes/entry_order.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::RecordingEvents;

// Joins name to the directory without creating it, so a directory that doesn't exist shows up as a
// failed save. An unset variable and an empty one both come back empty from qgetenv and choose the
// program's directory, which Qt knows only once the QApplication exists.
QString ShotPath(const char* name) {
  const QByteArray dir = qgetenv("FENRIK_SCREENSHOT_DIR");
  return QDir(dir.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(dir))
      .filePath(QString::fromLatin1(name));
}

bool Save(QWidget* widget, const char* name) {
  // Pending show, layout and paint events are handled first, so that the picture holds the
  // widget's current state. grab() then renders the widget with its children into a pixmap, which
  // needs no visible screen.
  QCoreApplication::processEvents();
  const QString path = ShotPath(name);
  const bool saved = widget->grab().save(path, "PNG");
  std::printf("[ screenshot: %s ]\n", path.toLocal8Bit().constData());
  return saved;
}

// All entries share the day and the hour; only minute tells their times apart, so it has to stay
// within 0 to 59.
DirEntry Entry(const char* name, std::int64_t size, std::uint8_t attr, int minute) {
  DirEntry entry;
  SetEntryName(entry, name);
  entry.size = size;
  entry.attr = attr;
  entry.time = PackDosDateTime({2025, 3, 12, 14, minute, 0});
  return entry;
}

// The lines as a pane formats them, in the columns the names call for, so that the picture
// shows whether the columns line up. Returns the longest line's length.
std::size_t PaneLines(const std::vector<DirEntry>& entries, std::vector<std::string>& lines) {
  // The widths are measured over all entries before the first line is formatted, because every
  // line has to use the same ones to line up.
  const ColumnWidths widths = MeasureColumns(entries);
  std::size_t longest = 0;
  std::string line;
  for (const DirEntry& entry : entries) {
    longest = std::max(longest, AppendEntryLine(line, entry, kDefaultDisplayOrder, widths));
    lines.push_back(line);
  }
  return longest;
}

// Names as /usr/bin holds them: long, with several dots, with and without an extension.
std::vector<DirEntry> UsrBinEntries() {
  const char* const names[] = {"2to3-3.11", "x86_64-linux-gnu-gcc-12", "[", "apt-get",
                               "bash", "c++filt", "dpkg-architecture", "git-upload-pack",
                               "gpg-agent", "ld.gold", "libreoffice", "ls", "pdftotext",
                               "perl5.36.0", "python3.11", "run-parts", "systemd-analyze",
                               "update-alternatives", "x-terminal-emulator", "zipdetails"};
  std::vector<DirEntry> entries;
  int minute = 0;
  for (const char* name : names) {
    // The size grows with the position so that the size column gets numbers of different length:
    // 1000 for the first name, 8919 for the second, 151461 for the twentieth.
    entries.push_back(Entry(name, 1000 + 7919 * minute, kAttrArchive, minute));
    ++minute;
  }
  // This entry has to stay the last one: the test leaves the last line out when it compares widths
  // and expects it alone to be wider.
  entries.push_back(Entry("a-name-of-more-than-forty-characters-pushes-its-line", 42, 0, 59));
  return entries;
}

// The program's layout with the default gaps, in whole pixels: enough to see the controls in
// their places, not the layout code itself.
// Returns the left list.
Handle BuildMainWindow(QtWindowSystem& ws, Handle main) {
  // Each width is what remains after the margins of 5 and the gaps, divided by the number of
  // buttons. With a client width of 600, actionWidth is (600 - 19) / 10 = 58, pathWidth 28 and
  // parentWidth (600 - 50 - 290 - 56) / 2 = 102. The top row then takes 550 pixels of buttons, 40
  // of gaps and 10 of margins, exactly 600.
  const PixelRect client = ws.clientRect(main);
  const int t = ws.textMetrics(kSystemFont).height;
  const int w = client.width;
  const int actionWidth = (w - 10 - 9) / 10;
  const int pathWidth = (w - 10 - 19) / 20;
  const int parentWidth = (w - 50 - 5 * actionWidth - 2 * pathWidth) / 2;
  const int half = (w - 15) / 2;
  const int topH = t + 5, editH = t + 8, buttonH = t + 5, infoH = t + 3;
  // The list gets the height the other rows leave. The 30 + 3 are all vertical gaps and margins
  // added up: with t = 16 and a client height of 400, 400 - 33 - 84 - 21 - 19 - 24 = 219. A
  // changed gap further down has to be changed here too, or the info line misses the bottom
  // margin.
  const int listH = client.height - 30 - 3 - 3 * buttonH - buttonH - topH - infoH - editH;
  auto button = [&](const char* text, std::uint32_t style, PixelRect rect) {
    return ws.createControl(main, ControlClass::Button, text, style, rect);
  };
  int x = 5;
  int y = 5;
  const char* top[] = {"Parent", "F-", "Aktiv", "<---", "<--->", "--->", "Aktiv", "F-", "Parent"};
  const int widths[] = {parentWidth, pathWidth,   actionWidth, actionWidth, actionWidth,
                        actionWidth, actionWidth, pathWidth,   parentWidth};
  Handle active = kNoHandle;
  for (int i = 0; i < 9; ++i) {
    // Only the first button of the row starts a group; the other eight belong to it.
    const Handle made =
        button(top[i], i == 0 ? kControlGroupStart : kControlNone, {x, y, widths[i], topH});
    // Two buttons read "Aktiv"; index 2 is the left one, which is shown pressed below.
    if (i == 2) active = made;
    x += widths[i] + 5;
  }
  ws.setPushed(active, true);
  y += topH + 5;
  const std::uint32_t editStyle = kControlBorder | kControlGroupStart | kControlAutoHScroll;
  const Handle leftPath =
      ws.createControl(main, ControlClass::Edit, "", editStyle, {5, y, half, editH});
  const Handle rightPath =
      ws.createControl(main, ControlClass::Edit, "", editStyle, {10 + half, y, half, editH});
  ws.setText(leftPath, "C:\\WORK\\PROJEKTE");
  ws.setText(rightPath, "D:\\ARCHIV");
  y += editH + 5;
  const std::uint32_t listStyle = kControlBorder | kControlVScroll | kControlHScroll |
                                  kControlGroupStart | kControlNotify | kControlNoIntegralHeight |
                                  kControlExtendedSelection;
  const Handle left =
      ws.createControl(main, ControlClass::ListBox, "", listStyle, {5, y, half, listH});
  const Handle right =
      ws.createControl(main, ControlClass::ListBox, "", listStyle, {10 + half, y, half, listH});
  // The lists' font as the program makes it when none is configured.
  const FontHandle listFont = ws.createFont(FontToCreate(kFontLeftList, LogFont{}));
  ws.setFont(left, listFont);
  ws.setFont(right, listFont);
  std::vector<std::string> lines;
  const std::size_t longest = PaneLines(UsrBinEntries(), lines);
  ws.setListLines(left, lines);
  // Measured with the lists' own font, not the system font used for the row heights, since the
  // extent has to fit the text as the list draws it. Both lists share the font, so the value
  // serves for the right one as well.
  const int charWidth = ws.textMetrics(listFont).averageCharWidth;
  // Half a character is added after the longest line: 80 characters of 7 pixels give 560 + 3 =
  // 563.
  ws.setHorizontalExtent(left, static_cast<int>(longest) * charWidth + charWidth / 2);
  std::vector<std::string> rightLines;
  // Names that are hard to draw: a directory, an umlaut that takes two bytes in UTF-8, the widest
  // and the narrowest letters, which line up only in a font of fixed pitch, and a line break
  // inside a name.
  const std::size_t rightLongest = PaneLines({Entry("QUELLEN", 0, kAttrDirectory, 1),
                                              Entry("ALT.ZIP", 88211, kAttrArchive, 15),
                                              Entry("GRÜN.BMP", 3072, kAttrHidden, 40),
                                              Entry("MMMMMMMM.WWW", 7, 0, 41),
                                              Entry("iiiiiiii.lll", 7, 0, 42),
                                              Entry("new\nline.txt", 7, 0, 43)},
                                             rightLines);
  ws.setListLines(right, rightLines);
  ws.setHorizontalExtent(right, static_cast<int>(rightLongest) * charWidth + charWidth / 2);
  ws.setLineSelected(left, 4, true);
  ws.setLineSelected(left, 5, true);
  ws.setCurrentLine(left, 5);
  y += listH + 5;
  x = 5;
  // Two groups of ten, one for each list; only the first button of each has a caption. The
  // division rounds down, so a few pixels may stay free at the right: 11 at a width of 600.
  for (int i = 0; i < 20; ++i) {
    button(i == 0    ? "C:"
           : i == 10 ? "D:"
                     : "",
           (i % 10 == 0) ? kControlGroupStart : kControlNone, {x, y, pathWidth, buttonH});
    x += pathWidth + 1;
  }
  y += buttonH + 1;
  const char* captions[] = {"Config", "Kopieren", "Löschen", "Umbenennen", "Editor"};
  for (int row = 0; row < 3; ++row) {
    x = 5;
    for (int column = 0; column < 10; ++column) {
      const char* caption = row == 0 && column < 5 ? captions[column] : "";
      button(caption, column == 0 ? kControlGroupStart : kControlNone,
             {x, y, actionWidth, buttonH});
      x += actionWidth + 1;
    }
    y += buttonH + 1;
  }
  // The last button row already added 1, so this makes the usual gap of 5.
  y += 4;
  const std::uint32_t infoStyle =
      kControlBorder | kControlGroupStart | kControlNoTabStop | kControlCentered;
  ws.createControl(main, ControlClass::Static, "2 von 43 Dateien, 2.431 Bytes", infoStyle,
                   {5, y, half, infoH});
  ws.createControl(main, ControlClass::Static, "3 Dateien, 91.283 Bytes", infoStyle,
                   {10 + half, y, half, infoH});
  return left;
}

// Fills in what the real procedures would show, so the pictures hold texts of real length.
class Filled : public DialogProcedure {
 public:
  explicit Filled(std::string_view name) : name_(name) {}
  void onInit(DialogItems& items) override {
    struct Text {
      const char* dialog;
      int id;
      const char* text;
    };
    // Rows are matched by the dialog's name, so a row whose name fits no template is passed over
    // without a message.
    static const Text kTexts[] = {
        {"Info", 104, "Fenrik"},
        {"BusyInfo", 100, "Kopieren"},
        {"BusyInfo", 101, "QUELLEN\\ALT"},
        {"BusyInfo", 102, "Verzeichnis 3 von 4"},
        {"BusyInfo", 103, "Datei: BERICHT7.TXT"},
        {"BusyInfo", 104, "Datei 12 von 40"},
        {"Ask", 100, "\r\nDie Datei"},
        {"Ask", 101, "BERICHT7.TXT"},
        {"Ask", 102, "ist schreibgeschützt. Trotzdem Löschen?"},
        {"Input", 100, "Neuer Name für\r\nBERICHT7.TXT"},
        {"Input", 101, "BERICHT8.TXT"},
        {"SelBank", 100, "Name der zu löschenden Bank"},
        {"CopyPara", 100, "------ Copy-Parameter ------"},
        {"Attr", 105, "BERICHT7.TXT"},
        {"Display", 108, "NEGDZA"},
        {"ConfigButton", 100, "Editor"},
        {"ConfigButton", 102, "EDIT.EXE %1"},
        {"ConfigPfad", 100, "C:"},
        {"ConfigPfad", 101, "C:\\WORK\\PROJEKTE"},
        {"ByName", 100, "*.TXT"},
    };
    for (const Text& text : kTexts) {
      if (name_ == text.dialog) items.setItemText(text.id, text.text);
    }
    // Two dates as day, month and year, 1.1.1980 and 31.12.2026. Both dialogs take the same six
    // texts, but the ids start at 103 in SetFilter and at 102 in ByDate.
    const char* const dateFields[] = {"1", "1", "1980", "31", "12", "2026"};
    const int filterDates[] = {103, 104, 105, 106, 107, 108};
    const int selectionDates[] = {102, 103, 104, 105, 106, 107};
    for (int i = 0; i < 6; ++i) {
      if (name_ == "SetFilter") items.setItemText(filterDates[i], dateFields[i]);
      if (name_ == "ByDate") items.setItemText(selectionDates[i], dateFields[i]);
    }
    // The name is part of the loop condition, so for other dialogs the loop ends before its first
    // pass.
    for (int id = 100; id <= 106 && name_ == "Layout"; ++id) items.setItemText(id, "20");
    const int firstRadios[] = {100, 101, 103, 106, 109, 111, 112, 114, 115, 118, 121, 123};
    // Unlike the texts above, these calls go to every dialog, whatever its ids stand for: in
    // BusyInfo, item 100 gets its text and is checked as well.
    for (const int id : firstRadios) items.checkItem(id, true);
    if (name_ == "SelBank" || name_ == "ConfigButton") {
      // The entry has to be added before it can be selected, as the selection looks for its data
      // value, 0.
      items.addDropDownEntry(101, name_ == "SelBank" ? "FEN-Bank" : "Programmaufruf", 0);
      items.selectDropDownByData(101, 0);
    }
  }
  // Commands are ignored, so a dialog stays open until the test closes it.
  void onCommand(DialogItems&, int) override {}

 private:
  // Only a view: the string given to the constructor has to outlive the procedure. The test passes
  // the name held by the template.
  std::string_view name_;
};

TEST(Screenshot, MainWindowAndDialogs) {
  // Declared before the window system and so destroyed after it; the main window keeps its events
  // sink for as long as it exists.
  RecordingEvents events;
  QtWindowSystem ws;
  const Handle main = ws.createMainWindow("Fenrik Version 1.3", {10, 10, 600, 400}, events);
  ASSERT_NE(main, kNoHandle);
  const Handle left = BuildMainWindow(ws, main);
  EXPECT_TRUE(Save(ws.widget(main), "fenrik_main_window.png"));
  // Every /usr/bin name fits the columns, so all lines but the one too long have one length.
  std::vector<std::string> lines;
  PaneLines(UsrBinEntries(), lines);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(DisplayWidth(lines[i]), DisplayWidth(lines[0])) << lines[i];
  }
  EXPECT_GT(DisplayWidth(lines.back()), DisplayWidth(lines[0]));
  // The left list scrolled to its right end: the lines' last column must be in full view.
  auto* scrolled = dynamic_cast<QAbstractScrollArea*>(ws.widget(left));
  ASSERT_NE(scrolled, nullptr);
  // Halfway: the extensions, sizes and dates of the long names, lined up.
  scrolled->horizontalScrollBar()->setValue(scrolled->horizontalScrollBar()->maximum() / 2);
  EXPECT_TRUE(Save(ws.widget(left), "fenrik_list_scrolled_halfway.png"));
  scrolled->horizontalScrollBar()->setValue(scrolled->horizontalScrollBar()->maximum());
  EXPECT_TRUE(Save(ws.widget(left), "fenrik_list_scrolled_right.png"));

  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    const std::string& name = dialog.name;
    // Made anew for each dialog and gone at the end of the pass, which is why the dialog has to be
    // closed before that.
    Filled procedure(name);
    const Handle open = ws.openModeless(&dialog, main, procedure);
    ASSERT_NE(open, kNoHandle);
    if (name == "BusyInfo") {
      // Only the widths of items 107 and 108 are set; the height is read back and passed on
      // unchanged.
      ws.modelessItems(open)->resizeItem(107, 120, ws.modelessItems(open)->itemRect(107).height);
      ws.modelessItems(open)->resizeItem(108, 40, ws.modelessItems(open)->itemRect(108).height);
    }
    // The template's name makes the file name, for example fenrik_dialog_BusyInfo.png, so two
    // templates of one name would overwrite each other's picture.
    const std::string file = "fenrik_dialog_" + name + ".png";
    EXPECT_TRUE(Save(ws.widget(open), file.c_str()));
    ws.closeModeless(open);
  }
  EXPECT_TRUE(FenrikIconPixmap(64).save(ShotPath("fenrik_icon.png"), "PNG"));
  // Objects given to deleteLater() wait for an event loop to take control again, and none runs
  // around a test. Sending the deletions by hand, for all receivers, frees them here while the
  // window system still exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace fenrik
