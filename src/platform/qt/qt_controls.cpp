/*
 * Turns Qt's mouse, key and focus events into calls of the functions given to the constructors.
 * Left clicks, Space and Enter reach the button's callback through Qt's clicked signal; a right
 * click bypasses that signal, with its state kept between press and release.
 */
#include "platform/qt/qt_controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace fenrik {

ControlButton::ControlButton(QWidget* parent, std::function<void(bool)> clicked)
    : QPushButton(parent), clicked_(std::move(clicked)) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { clicked_(false); });
}

void ControlButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QPushButton::mousePressEvent(event);
    return;
  }
  rightPressed_ = true;
  // Read before setDown(true) overwrites it; otherwise the release would always leave the button
  // pushed in.
  downBeforeRight_ = isDown();
  setDown(true);
  event->accept();
}

void ControlButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QPushButton::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  // A release whose press this button never saw is no click.
  if (!rightPressed_) return;
  rightPressed_ = false;
  // The pushed-in look the program gave the button (setPushed) survives the click.
  setDown(downBeforeRight_);
  // Letting go outside the button cancels the click, though the look is restored either way.
  if (hitButton(event->position().toPoint())) clicked_(true);
}

void ControlButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    event->accept();
    // Emits clicked, so the callback gets false as for a left click.
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

ControlEdit::ControlEdit(QWidget* parent, std::function<void()> lostFocus,
                         std::function<void()> entered)
    : QLineEdit(parent), lostFocus_(std::move(lostFocus)), entered_(std::move(entered)) {}

void ControlEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    event->accept();
    // QLineEdit never sees this key, so its returnPressed and editingFinished signals stay silent
    // for it.
    entered_();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void ControlEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A menu or completer popping up takes the focus only for a moment.
  if (event->reason() != Qt::PopupFocusReason) lostFocus_();
}

}  // namespace fenrik
