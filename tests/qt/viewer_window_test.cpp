// The viewer window on the real widgets: it paints the content's page for its size, passes the
// keys on, searches with the box Ctrl+F opens, and closes with Escape, taking its content with
// it.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_viewer_window.h"
#include "platform/qt/qt_window_system.h"
#include "qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::PumpUntil;

// A content that records what the window asked of it.
class RecordingContent final : public ViewerContent {
 public:
  // The window owns the content and destroys it, so the test cannot ask the content itself whether
  // it is gone. The flag lies outside and must outlive the content.
  explicit RecordingContent(bool* destroyed) : destroyed_(destroyed) {}
  ~RecordingContent() override { *destroyed_ = true; }
  // The title carries the number of keys received so far. It therefore shows whether the window
  // fetched a new page after the keys: (0) at first, (8) after eight of them.
  ViewerPage Page(int rows, int columns) override {
    pageSizes.emplace_back(rows, columns);
    ViewerPage page;
    page.lines.push_back({"erste Zeile", 6, 5});
    page.title = "Fenrik Anzeige: test (" + std::to_string(keys.size()) + ")";
    return page;
  }
  void Key(ViewerKey key, int, int) override { keys.push_back(key); }
  FindResult Find(std::string_view query, int, int, const FindProgress& progress,
                  std::string&) override {
    queries.emplace_back(query);
    // The progress callback may be empty, and calling an empty std::function would throw.
    if (progress) progress(0, 1);
    return FindResult::Found;
  }
  std::vector<std::pair<int, int>> pageSizes;
  std::vector<ViewerKey> keys;
  std::vector<std::string> queries;

 private:
  bool* destroyed_;
};

TEST(ViewerWindowTest, PaintsKeysSearchesAndClosesWithEscape) {
  QtWindowSystem windows;  // the program's application-wide filters are in place, as in use
  bool destroyed = false;
  auto content = std::make_unique<RecordingContent>(&destroyed);
  // The content moves into the window on the next line, so this plain pointer is valid only while
  // the window lives. It is not used after Escape.
  RecordingContent* seen = content.get();
  // The window deletes itself on closing, so it is made with new and watched by a QPointer, which
  // turns null at the deletion.
  QPointer<QtViewerWindow> window = new QtViewerWindow(nullptr, std::move(content));
  bool painted = false;
  window->setPaintedHook([&painted] { painted = true; });
  window->show();
  ASSERT_TRUE(PumpUntil([&] { return painted; }));
  ASSERT_FALSE(seen->pageSizes.empty());
  EXPECT_EQ(seen->pageSizes.back(), std::make_pair(window->rows(), window->columns()));
  EXPECT_GE(window->rows(), 20);
  EXPECT_GE(window->columns(), 80);
  EXPECT_EQ(window->windowTitle(), "Fenrik Anzeige: test (0)");

  const std::vector<std::pair<int, ViewerKey>> keys = {
      {Qt::Key_PageDown, ViewerKey::PageDown}, {Qt::Key_PageUp, ViewerKey::PageUp},
      {Qt::Key_Home, ViewerKey::Home},         {Qt::Key_End, ViewerKey::End},
      {Qt::Key_Down, ViewerKey::LineDown},     {Qt::Key_F4, ViewerKey::ToggleHex},
      {Qt::Key_F8, ViewerKey::ToggleEncoding}, {Qt::Key_F2, ViewerKey::ToggleWrap},
  };
  for (const auto& [qtKey, key] : keys) QTest::keyClick(window.data(), static_cast<Qt::Key>(qtKey));
  std::vector<ViewerKey> expected;
  for (const auto& [qtKey, key] : keys) expected.push_back(key);
  EXPECT_EQ(seen->keys, expected);
  // The first paint has already set the flag. It must be cleared before waiting, or the wait would
  // end at once and the title could still be the old one.
  painted = false;
  ASSERT_TRUE(PumpUntil([&] { return painted; })) << "a key paints the window again";
  EXPECT_EQ(window->windowTitle(), "Fenrik Anzeige: test (8)");

  // The wheel scrolls by lines, as many a notch as the desktop says; a touchpad's parts of a
  // notch add up.
  const auto turn = [&window](int delta) {
    const QPointF at(10, 10);
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.data(), &wheel);
  };
  const int perNotch = std::max(1, QApplication::wheelScrollLines());
  seen->keys.clear();
  // 120 is one notch. The first turn is a whole notch down, the two halves add up to one notch up.
  // With 3 lines a notch that makes 3 LineDown and 3 LineUp, 6 keys in all.
  turn(-120);
  turn(60);
  turn(60);
  EXPECT_EQ(seen->keys.size(), static_cast<std::size_t>(2 * perNotch));
  EXPECT_EQ(std::count(seen->keys.begin(), seen->keys.end(), ViewerKey::LineDown), perNotch);
  EXPECT_EQ(std::count(seen->keys.begin(), seen->keys.end(), ViewerKey::LineUp), perNotch);

  // The search box is modal and holds up keyClick until it closes, so the answer has to be queued
  // before Ctrl+F is sent. F3 later repeats the query without any such help.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->setTextValue("Suchtext");
    box->accept();
  });
  QTest::keyClick(window.data(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(seen->queries, std::vector<std::string>{"Suchtext"});
  QTest::keyClick(window.data(), Qt::Key_F3);
  EXPECT_EQ(seen->queries, (std::vector<std::string>{"Suchtext", "Suchtext"})) << "F3 goes on";

  QTest::keyClick(window.data(), Qt::Key_Escape);
  ASSERT_TRUE(PumpUntil([&] { return window.isNull(); })) << "Escape closes and deletes it";
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace fenrik
