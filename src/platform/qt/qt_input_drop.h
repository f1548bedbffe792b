// Drops the user's input aimed at one window while a started program runs.
//
// The wait for a started program must not hold the user's keys and clicks and replay them
// when the program has ended: a click on "Lösche" made meanwhile would delete afterwards,
// long after the user gave up on it. While active, every key, mouse and wheel event for the
// window or one of its controls is dropped (only a button's release passes, which starts
// nothing), at the window (so that a click does not even move the keyboard focus) and at the
// widget (events sent to a widget directly). Key events are
// shown to an observer first, so that it still sees which keys are held. Repaints and
// everything else pass, and so does input for the program's other windows (the progress
// window of a walk, whose buttons only take note of a wish).
//
// A close request for the window is not dropped but kept: it is delivered by the first loop
// that runs once the wait is over, so that a logout during the wait still ends the program.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace fenrik {

class InputDrop : public QObject {
 public:
  // observer sees the key events that are dropped (its eventFilter is called with them).
  explicit InputDrop(QObject& observer);
  ~InputDrop() override;
  InputDrop(const InputDrop&) = delete;
  InputDrop& operator=(const InputDrop&) = delete;

  // Drops the window's input until end(). A close request kept from an earlier wait stays
  // kept meanwhile.
  void begin(QWidget* window);
  void end();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool aimedAtWindow(QObject* watched) const;

  QObject& observer_;
  QPointer<QWidget> window_;
  bool active_ = false;
  bool closeKept_ = false;
  QTimer deliverClose_;  // started at end() while a close request is kept
};

}  // namespace fenrik
