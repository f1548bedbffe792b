// The main window's button and edit controls: thin Qt widgets that report what the core needs.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace fenrik {

// A push button that also reports a click with the right button (press and release over the
// button), which the core reads as "clicked with the right button held". Enter on a focused
// button clicks it, as Space does.
class ControlButton : public QPushButton {
 public:
  // clicked(rightButton) is called for every click.
  ControlButton(QWidget* parent, std::function<void(bool rightButton)> clicked);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void(bool)> clicked_;
  bool rightPressed_ = false;
  bool downBeforeRight_ = false;
};

// A line edit that reports losing the keyboard focus and Enter (which keeps the focus).
class ControlEdit : public QLineEdit {
 public:
  ControlEdit(QWidget* parent, std::function<void()> lostFocus, std::function<void()> entered);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> lostFocus_;
  std::function<void()> entered_;
};

}  // namespace fenrik
