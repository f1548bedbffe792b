#include "platform/qt/qt_paint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace fenrik {

PaintPacer::PaintPacer(int intervalMs) : intervalMs_(intervalMs) {
  releaseTimer_.setSingleShot(true);
  connect(&releaseTimer_, &QTimer::timeout, this, [this] {
    // Due now, even when the timer fires within a pump that started holding.
    holding_ = false;
    release();
  });
  QCoreApplication::instance()->installEventFilter(this);
}

PaintPacer::~PaintPacer() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(this);
    release();  // the posted requests outlive the pacer
  }
}

bool PaintPacer::paintDue() const {
  return !sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= intervalMs_;
}

bool PaintPacer::beginPump() {
  const bool outer = holding_;
  if (paintDue()) {
    release();
    holding_ = false;
  } else {
    holding_ = true;
  }
  return outer;
}

void PaintPacer::endPump(bool outer) { holding_ = outer && !paintDue(); }

void PaintPacer::release() {
  releaseTimer_.stop();
  std::vector<QPointer<QWidget>> windows;
  windows.swap(held_);
  for (const QPointer<QWidget>& window : windows) {
    // The window's repaint manager still counts the held request as sent and asks for no new
    // one: this request is what makes it paint the collected changes.
    if (window) {
      QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
  }
}

bool PaintPacer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::UpdateRequest) return false;
  if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!holding_) {
    sinceRepaint_.start();  // this window paints now: the interval starts again
    return false;
  }
  if (std::find(held_.begin(), held_.end(), window) == held_.end()) held_.emplace_back(window);
  if (!releaseTimer_.isActive()) {
    const qint64 left = sinceRepaint_.isValid() ? intervalMs_ - sinceRepaint_.elapsed() : 0;
    releaseTimer_.start(static_cast<int>(std::max<qint64>(left, 0)));
  }
  return true;
}

}  // namespace fenrik
