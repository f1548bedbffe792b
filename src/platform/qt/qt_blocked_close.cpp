#include "platform/qt/qt_blocked_close.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdint>

namespace fenrik {
namespace {

// The X protocol's ClientMessage event as xcb hands it over (the layout of
// xcb_client_message_event_t, fixed by the protocol), so the build needs no X headers.
constexpr std::uint8_t kClientMessage = 33;
struct ClientMessage {
  std::uint8_t responseType;
  std::uint8_t format;
  std::uint16_t sequence;
  std::uint32_t window;
  std::uint32_t type;
  std::uint32_t data32[5];
};

struct CloseAtoms {
  unsigned long protocols = 0;
  unsigned long deleteWindow = 0;
};

// WM_PROTOCOLS and WM_DELETE_WINDOW, through the libX11 the xcb platform plugin has loaded;
// zero where there is none.
CloseAtoms LookUpCloseAtoms() {
  CloseAtoms atoms;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return atoms;
  using InternAtom = unsigned long (*)(Display*, const char*, int);
  const auto internAtom = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "XInternAtom"));
  if (internAtom == nullptr) return atoms;
  atoms.protocols = internAtom(x11->display(), "WM_PROTOCOLS", 0);
  atoms.deleteWindow = internAtom(x11->display(), "WM_DELETE_WINDOW", 0);
  return atoms;
}

}  // namespace

BlockedCloseKeeper::BlockedCloseKeeper() {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseKeeper::~BlockedCloseKeeper() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

void BlockedCloseKeeper::watch(QWidget* window) {
  window_ = window;
  kept_ = false;
}

void BlockedCloseKeeper::deliverWhenUnblocked() {
  if (!kept_ || QGuiApplication::modalWindow() != nullptr) return;
  kept_ = false;
  if (window_) window_->close();  // a close sent by the program is never blocked
}

void BlockedCloseKeeper::deliverSoon() {
  if (!kept_ || !window_) return;
  QTimer::singleShot(0, &timerContext_, [this] { deliverWhenUnblocked(); });
}

bool BlockedCloseKeeper::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr*) {
  if (!window_ || eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const ClientMessage*>(message);
  if ((event->responseType & 0x7f) != kClientMessage || event->format != 32) return false;
  // Only while something modal is up: then Qt drops the request; otherwise it arrives as a
  // close event of its own.
  if (QGuiApplication::modalWindow() == nullptr) return false;
  if (window_->windowHandle() == nullptr || event->window != window_->winId()) return false;
  static const CloseAtoms atoms = LookUpCloseAtoms();
  if (atoms.protocols == 0 || event->type != atoms.protocols ||
      event->data32[0] != atoms.deleteWindow) {
    return false;
  }
  kept_ = true;
  return false;  // Qt goes on as before: the blocked window ignores the request
}

}  // namespace fenrik
