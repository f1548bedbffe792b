#include "platform/qt/qt_input_drop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace fenrik {
namespace {

bool IsKey(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

// The release of a mouse button passes: a release alone starts nothing (a button clicks only
// when it saw the press), and it ends the grab of the press before the wait, a double click
// that started the program, so later mouse events go where the mouse is again.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    // A drop would copy once the program ends; refused, the other program keeps its files.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputDrop::InputDrop(QObject& observer) : observer_(observer) {
  deliverClose_.setSingleShot(true);
  deliverClose_.setInterval(0);
  connect(&deliverClose_, &QTimer::timeout, this, [this] {
    if (window_) window_->close();
  });
  QCoreApplication::instance()->installEventFilter(this);
}

InputDrop::~InputDrop() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(this);
  }
}

void InputDrop::begin(QWidget* window) {
  // A kept close request waits for the loop after the last slice of the wait: the slices
  // follow each other without any loop in between.
  if (deliverClose_.isActive()) {
    deliverClose_.stop();
    closeKept_ = true;
  }
  window_ = window;
  active_ = window != nullptr;
}

void InputDrop::end() {
  active_ = false;
  if (closeKept_ && window_) deliverClose_.start();
  closeKept_ = false;
}

bool InputDrop::aimedAtWindow(QObject* watched) const {
  if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == window_;
  if (watched->isWindowType()) return watched == window_->windowHandle();
  return false;
}

bool InputDrop::eventFilter(QObject* watched, QEvent* event) {
  if (!active_ || !window_ || !aimedAtWindow(watched)) return false;
  const QEvent::Type type = event->type();
  if (type == QEvent::Close) {
    closeKept_ = true;
    event->ignore();
    return true;
  }
  if (!IsInput(type)) return false;
  if (IsKey(type)) observer_.eventFilter(watched, event);
  return true;
}

}  // namespace fenrik
