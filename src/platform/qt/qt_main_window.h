// The top-level window "FenrikWin": a plain white widget whose children the core places
// itself. Its rectangle and minimum size are given frame included; the frame is known only
// once the window is on screen, so both are fitted again when it becomes known.
#pragma once

#include <QSize>
#include <QWidget>
#include <functional>

#include "platform/window_system.h"

namespace fenrik {

class MainWindowWidget : public QWidget {
 public:
  MainWindowWidget(std::function<void(int, int)> resized, std::function<void()> closeAsked);

  // Places the window so that its frame covers rect (screen pixels).
  void placeFrame(const PixelRect& rect);
  void setMinimumFrameSize(QSize size);
  // The rectangle (frame included) the window has, or returns to, when it is neither
  // maximised nor minimised.
  PixelRect normalFrame() const;
  // Maximises the window as soon as it stands framed at its rectangle: a window manager then
  // knows that rectangle, with the frame it draws, as the place to return to. Maximised
  // before, the window would return with the frame of the maximised state. Without a frame
  // after half a second, it is maximised all the same.
  void maximizeWhenFramed();
  // Stops every report to the core (the window is being torn down).
  void silence() { silenced_ = true; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QMargins frameMargins() const;
  void fitToFrame();

  std::function<void(int, int)> resized_;
  std::function<void()> closeAsked_;
  PixelRect frameRect_;
  bool framePending_ = false;
  QSize minimumFrame_;
  bool silenced_ = false;
  bool maximizeWhenFramed_ = false;
  PixelRect lastNormal_;  // the frame last seen while the window was in its normal state
};

}  // namespace fenrik
