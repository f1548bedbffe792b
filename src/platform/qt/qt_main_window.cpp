#include "platform/qt/qt_main_window.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace fenrik {
namespace {

constexpr int kFrameWaitMs = 500;

}  // namespace

MainWindowWidget::MainWindowWidget(std::function<void(int, int)> resized,
                                   std::function<void()> closeAsked)
    : resized_(std::move(resized)), closeAsked_(std::move(closeAsked)) {
  setObjectName(QStringLiteral("FenrikWin"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
}

QMargins MainWindowWidget::frameMargins() const {
  // There is no window handle until the native window exists; empty margins then mean "not known
  // yet".
  const QWindow* window = windowHandle();
  return window != nullptr ? window->frameMargins() : QMargins();
}

void MainWindowWidget::placeFrame(const PixelRect& rect) {
  frameRect_ = rect;
  framePending_ = true;
  fitToFrame();
}

void MainWindowWidget::setMinimumFrameSize(QSize size) {
  minimumFrame_ = size;
  fitToFrame();
}

void MainWindowWidget::maximizeWhenFramed() {
  maximizeWhenFramed_ = true;
  fitToFrame();
  // Without a window manager no frame ever comes: the window is maximised all the same.
  QTimer::singleShot(kFrameWaitMs, this, [this] {
    if (!maximizeWhenFramed_) return;
    maximizeWhenFramed_ = false;
    showMaximized();
  });
}

PixelRect MainWindowWidget::normalFrame() const {
  const auto normal = windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
  if (framePending_) return frameRect_;
  if (!normal) {
    const QRect frame = frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
  }
  // The frame of a maximised window is not the one it had (window managers drop the borders),
  // so the frame last seen in the normal state is the better answer.
  if (lastNormal_.width > 0) return lastNormal_;
  const QRect geometry = normalGeometry();
  if (!geometry.isValid()) return frameRect_;
  const QMargins margins = frameMargins();
  return {geometry.x() - margins.left(), geometry.y() - margins.top(),
          geometry.width() + margins.left() + margins.right(),
          geometry.height() + margins.top() + margins.bottom()};
}

void MainWindowWidget::fitToFrame() {
  const QMargins margins = frameMargins();
  const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
  if (minimumFrame_.isValid()) {
    const QSize minimum = (minimumFrame_ - frame).expandedTo(QSize(0, 0));
    if (minimum != minimumSize()) setMinimumSize(minimum);
  }
  if (!framePending_) return;
  // The window manager places a maximised window; the rectangle waits until it is restored.
  if (isMaximized() || isMinimized()) return;
  // Before the window manager has framed the window its margins are unknown (zero); the
  // client size is then the whole rectangle until the frame arrives.
  if (!margins.isNull() || !isVisible()) {
    if (!margins.isNull()) framePending_ = false;
    resize(std::max(frameRect_.width - frame.width(), 1),
           std::max(frameRect_.height - frame.height(), 1));
    move(frameRect_.x, frameRect_.y);
  }
  if (!framePending_ && maximizeWhenFramed_) {
    maximizeWhenFramed_ = false;
    showMaximized();
  }
}

bool MainWindowWidget::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  const QEvent::Type type = event->type();
  if (type == QEvent::Show || type == QEvent::Move || type == QEvent::PlatformSurface ||
      type == QEvent::WindowStateChange) {
    fitToFrame();
  }
  if ((type == QEvent::Move || type == QEvent::Resize) && windowState() == Qt::WindowNoState &&
      !framePending_ && isVisible()) {
    const QRect frame = frameGeometry();
    lastNormal_ = {frame.x(), frame.y(), frame.width(), frame.height()};
  }
  return handled;
}

void MainWindowWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!silenced_) resized_(event->size().width(), event->size().height());
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
  // The window stays until the core destroys it.
  event->ignore();
  if (!silenced_) closeAsked_();
}

}  // namespace fenrik
