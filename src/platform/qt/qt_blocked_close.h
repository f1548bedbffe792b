// Keeps a close request for the main window that arrives while a modal dialog or message box
// blocks the window.
//
// Qt drops such a request without a trace (a blocked window gets no close event), so a user who
// closed the window while the information dialog, a question or an error message was up would
// find the program still open. The keeper watches the display's client messages for the
// window's WM_DELETE_WINDOW, remembers one that came while something modal was shown, and hands
// it to the window, as an ordinary close, once nothing modal is left.
// Only the X11 (xcb) platform is watched; elsewhere nothing is kept.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

namespace fenrik {

class BlockedCloseKeeper : public QAbstractNativeEventFilter {
 public:
  BlockedCloseKeeper();  // installs itself on the application
  ~BlockedCloseKeeper() override;
  BlockedCloseKeeper(const BlockedCloseKeeper&) = delete;
  BlockedCloseKeeper& operator=(const BlockedCloseKeeper&) = delete;

  // The window whose blocked close requests are kept (the main window).
  void watch(QWidget* window);
  // Closes the window when a request is kept and no modal window is shown. Does nothing
  // otherwise.
  void deliverWhenUnblocked();
  // When a request is kept: deliverWhenUnblocked from the loop's next pass, so the close comes
  // after the caller (the end of a modal dialog) has returned. Call it when a modal window ends.
  void deliverSoon();
  // Drops a kept request: the window got a close of its own.
  void forget() { kept_ = false; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
  bool kept_ = false;
  QObject timerContext_;  // a delivery still pending goes with the keeper
};

}  // namespace fenrik
