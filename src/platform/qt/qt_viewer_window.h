// The viewer window: a plain widget that paints the page its content gives for its size, in
// the fixed-pitch system font, with the content's status line at the bottom, and passes the
// keys on; the mouse wheel scrolls by lines. Ctrl+F asks for a search text, F3 searches on; Escape closes the window, which then
// deletes itself and its content.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "platform/viewer_content.h"

namespace fenrik {

class QtViewerWindow final : public QWidget {
 public:
  // A window of its own (parent: its owner, closed with it; may be null).
  QtViewerWindow(QWidget* parent, std::unique_ptr<ViewerContent> content);
  ~QtViewerWindow() override;

  // Called after every paint: for the benchmark of the first page.
  void setPaintedHook(std::function<void()> hook) { painted_ = std::move(hook); }
  // The page size the window gives its content.
  int rows() const;
  int columns() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void AskAndFind();
  void FindAgain();
  void ShowTitle(const ViewerPage& page);

  std::unique_ptr<ViewerContent> content_;
  std::function<void()> painted_;
  std::string query_;
  bool searching_ = false;
  bool cancelSearch_ = false;
  bool closeAfterSearch_ = false;
  int wheelRest_ = 0;  // eighths of a degree turned and not yet scrolled (a fine-grained wheel)
};

}  // namespace fenrik
