// Pictures of the real widgets for a person to look at: the main window with the program's
// layout and a few dialogs from the template table, saved as PNG files into the directory
// named by FENRIK_SCREENSHOT_DIR (else the test program's own directory in the build tree).
// The checks only make sure the pictures were taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include "dialogs/dialog_templates.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::RecordingEvents;

QString ShotPath(const char* name) {
  const QByteArray dir = qgetenv("FENRIK_SCREENSHOT_DIR");
  return QDir(dir.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(dir))
      .filePath(QString::fromLatin1(name));
}

bool Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = ShotPath(name);
  const bool saved = widget->grab().save(path, "PNG");
  std::printf("[ screenshot: %s ]\n", path.toLocal8Bit().constData());
  return saved;
}

// The program's layout with the default gaps, in whole pixels: enough to see the controls in
// their places, not the layout code itself.
void BuildMainWindow(QtWindowSystem& ws, Handle main) {
  const PixelRect client = ws.clientRect(main);
  const int t = ws.textMetrics(kSystemFont).height;
  const int w = client.width;
  const int actionWidth = (w - 10 - 9) / 10;
  const int pathWidth = (w - 10 - 19) / 20;
  const int parentWidth = (w - 50 - 5 * actionWidth - 2 * pathWidth) / 2;
  const int half = (w - 15) / 2;
  const int topH = t + 5, editH = t + 8, buttonH = t + 5, infoH = t + 3;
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
    const Handle made =
        button(top[i], i == 0 ? kControlGroupStart : kControlNone, {x, y, widths[i], topH});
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
  std::vector<std::string> lines = {"[..]", "[QUELLEN]", "[DOKU]"};
  for (int i = 0; i < 40; ++i) {
    lines.push_back("BERICHT" + std::to_string(i) + ".TXT      " + std::to_string(1024 + i * 377) +
                    "  12.03.25  14:0" + std::to_string(i % 10));
  }
  ws.setListLines(left, lines);
  ws.setListLines(
      right, {"[..]", "ALT.ZIP      88211  01.02.24  09:15", "GRÜN.BMP     3072  05.05.25  17:40"});
  ws.setLineSelected(left, 4, true);
  ws.setLineSelected(left, 5, true);
  ws.setCurrentLine(left, 5);
  y += listH + 5;
  x = 5;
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
  y += 4;
  const std::uint32_t infoStyle =
      kControlBorder | kControlGroupStart | kControlNoTabStop | kControlCentered;
  ws.createControl(main, ControlClass::Static, "2 von 43 Dateien, 2.431 Bytes", infoStyle,
                   {5, y, half, infoH});
  ws.createControl(main, ControlClass::Static, "3 Dateien, 91.283 Bytes", infoStyle,
                   {10 + half, y, half, infoH});
}

// Fills in the texts the real procedures would give the information and progress windows.
class Silent : public DialogProcedure {
 public:
  explicit Silent(std::string_view name) : name_(name) {}
  void onInit(DialogItems& items) override {
    if (name_ == "Info") items.setItemText(104, "Fenrik Version 1.3");
    if (name_ != "BusyInfo") return;
    items.setItemText(100, "Kopiere Dateien");
    items.setItemText(101, "von C:\\WORK\\PROJEKTE");
    items.setItemText(102, "nach D:\\ARCHIV");
    items.setItemText(103, "BERICHT7.TXT");
    items.setItemText(104, "12.345 von 81.920 Bytes");
  }
  void onCommand(DialogItems&, int) override {}

 private:
  std::string_view name_;
};

TEST(Screenshot, MainWindowAndDialogs) {
  RecordingEvents events;
  QtWindowSystem ws;
  const Handle main = ws.createMainWindow("Fenrik Version 1.3", {10, 10, 600, 400}, events);
  ASSERT_NE(main, kNoHandle);
  BuildMainWindow(ws, main);
  EXPECT_TRUE(Save(ws.widget(main), "fenrik_main_window.png"));

  for (const char* name : {"Info", "BusyInfo", "SortKrit", "Fonts"}) {
    Silent procedure(name);
    const DialogTemplate* dialog = FindDialogTemplate(name);
    if (dialog == nullptr) continue;  // the table may not hold it yet
    const Handle open = ws.openModeless(dialog, main, procedure);
    ASSERT_NE(open, kNoHandle);
    if (std::string_view(name) == "BusyInfo") {
      ws.modelessItems(open)->resizeItem(107, 120, ws.modelessItems(open)->itemRect(107).height);
      ws.modelessItems(open)->resizeItem(108, 40, ws.modelessItems(open)->itemRect(108).height);
    }
    const std::string file = "fenrik_dialog_" + std::string(name) + ".png";
    EXPECT_TRUE(Save(ws.widget(open), file.c_str()));
    ws.closeModeless(open);
  }
  EXPECT_TRUE(FenrikIconPixmap(64).save(ShotPath("fenrik_icon.png"), "PNG"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace fenrik
