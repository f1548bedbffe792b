// Paces the repaints that pump() hands out.
//
// A walk over marked entries changes the progress window, the list and the status field and
// pumps at every entry, thousands of times a second. Qt repaints a window once per pass over
// the queue however many changes it collected, so pumping that often would lay out and draw
// the list's visible lines and the window's texts at every entry. Within a pump, a window's
// repaint request that comes sooner than one interval after the last repaint is held back and
// delivered once the interval is over: from the next pump, or from whichever loop runs when the
// interval ends, so a held window is never left unpainted. Keys and clicks are never held;
// expose handling, which does not go through repaint requests, is not touched either.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace fenrik {

class PaintPacer : public QObject {
 public:
  // intervalMs: the least time between two repaints of a window by pump.
  explicit PaintPacer(int intervalMs);
  ~PaintPacer() override;
  PaintPacer(const PaintPacer&) = delete;
  PaintPacer& operator=(const PaintPacer&) = delete;

  // Around one pump: begin decides whether the repaints may pass or are held and returns the
  // state of an enclosing pump, which end restores. Repaint requests outside a pump pass.
  bool beginPump();
  void endPump(bool outer);
  // Whether the interval since the last repaint of a window is over.
  bool paintDue() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void release();

  int intervalMs_;
  QElapsedTimer sinceRepaint_;  // since a window last painted
  QTimer releaseTimer_;
  std::vector<QPointer<QWidget>> held_;
  bool holding_ = false;
};

}  // namespace fenrik
