// The key and mouse state as it was when an event happened.
//
// Qt tells the modifiers and mouse buttons of the event being delivered, but not which function
// keys are held or whether Caps Lock is held: an application-wide event filter follows key
// presses and releases for those. Caps Lock's toggle state comes from the X server's keyboard
// indicator when the program runs on X11 (looked up at run time, so the build needs no X
// libraries); elsewhere it is followed from the Caps Lock key's presses, starting as off.
#pragma once

#include <QObject>
#include <cstdint>

#include "platform/window_system.h"

namespace fenrik {

class InputTracker : public QObject {
 public:
  InputTracker();
  ~InputTracker() override;
  InputTracker(const InputTracker&) = delete;
  InputTracker& operator=(const InputTracker&) = delete;

  // The state now, inside the handler of the event that asks for it.
  // askServer: read Caps Lock from the X server's indicator (a round trip to the server)
  // rather than from the keys seen.
  InputState capture(bool askServer = true) const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::uint16_t functionKeys_ = 0;
  bool capsLockHeld_ = false;
  bool capsLockToggled_ = false;
};

}  // namespace fenrik
