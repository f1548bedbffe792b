#include "platform/qt/qt_input_tracker.h"

#include <dlfcn.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <optional>

namespace fenrik {
namespace {

int FunctionKeyNumber(int key) {
  return key >= Qt::Key_F1 && key <= Qt::Key_F12 ? key - Qt::Key_F1 + 1 : 0;
}

// The X11 indicator query, resolved from the libX11 the xcb platform plugin has loaded. The
// prototypes are Xlib's own (XInternAtom, XkbGetNamedIndicator with XkbUseCoreKbd).
std::optional<bool> X11CapsLockIndicator() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return std::nullopt;
  using InternAtom = unsigned long (*)(Display*, const char*, int);
  using GetNamedIndicator = int (*)(Display*, unsigned long, int*, int*, void*, int*);
  static const auto internAtom = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "XInternAtom"));
  static const auto getNamedIndicator =
      reinterpret_cast<GetNamedIndicator>(dlsym(RTLD_DEFAULT, "XkbGetNamedIndicator"));
  if (internAtom == nullptr || getNamedIndicator == nullptr) return std::nullopt;
  static const unsigned long capsAtom = internAtom(x11->display(), "Caps Lock", 0);
  int index = 0;
  int state = 0;
  int real = 0;
  if (capsAtom == 0) return std::nullopt;
  if (getNamedIndicator(x11->display(), capsAtom, &index, &state, nullptr, &real) == 0) {
    return std::nullopt;
  }
  return state != 0;
}

}  // namespace

InputTracker::InputTracker() { qApp->installEventFilter(this); }

InputTracker::~InputTracker() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

InputState InputTracker::capture(bool askServer) const {
  InputState state;
  const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
  state.functionKeys = functionKeys_;
  state.shift = modifiers.testFlag(Qt::ShiftModifier);
  state.ctrl = modifiers.testFlag(Qt::ControlModifier);
  state.capsLockHeld = capsLockHeld_;
  state.capsLockToggled =
      askServer ? X11CapsLockIndicator().value_or(capsLockToggled_) : capsLockToggled_;
  state.rightButton = QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
  return state;
}

bool InputTracker::eventFilter(QObject* watched, QEvent* event) {
  // A key event climbs from the focus widget to its parents and passes here once for each of
  // them; setting and clearing bits keeps that harmless.
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool press = type == QEvent::KeyPress;
    if (const int number = FunctionKeyNumber(key->key()); number != 0) {
      if (press) {
        functionKeys_ |= FunctionKeyBit(number);
      } else if (!key->isAutoRepeat()) {
        functionKeys_ &= static_cast<std::uint16_t>(~FunctionKeyBit(number));
      }
    } else if (key->key() == Qt::Key_CapsLock && !key->isAutoRepeat()) {
      if (press && !capsLockHeld_) capsLockToggled_ = !capsLockToggled_;
      capsLockHeld_ = press;
    }
  } else if (type == QEvent::ApplicationDeactivate) {
    // Releases that happen in another program's window never reach us.
    functionKeys_ = 0;
    capsLockHeld_ = false;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace fenrik
