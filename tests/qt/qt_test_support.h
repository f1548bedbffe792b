// Shared pieces of the Qt backend tests: a recording events sink and small waits.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/window_system.h"

namespace fenrik::testing_qt {

struct CommandRecord {
  Handle control = kNoHandle;
  Notification notification = Notification::BnClicked;
  InputState input;
};

class RecordingEvents : public WindowEvents {
 public:
  void onCommand(Handle control, Notification notification, const InputState& input) override {
    commands.push_back({control, notification, input});
  }
  void onSize(int width, int height) override { sizes.push_back({width, height}); }
  void onClose() override { ++closes; }
  void onDestroy() override { ++destroys; }
  std::string dragOffer(Handle list, int line) override {
    dragsAsked.push_back({list, line});
    return offer;
  }
  bool takesDrop(Handle) override { return takes; }
  void onDrop(Handle list, std::string_view uriList, Handle source,
              const InputState& input) override {
    drops.push_back({list, std::string(uriList), source, input});
  }

  // Only what control reported with notification.
  std::vector<CommandRecord> from(Handle control, Notification notification) const {
    std::vector<CommandRecord> found;
    for (const CommandRecord& record : commands) {
      if (record.control == control && record.notification == notification) {
        found.push_back(record);
      }
    }
    return found;
  }

  std::vector<CommandRecord> commands;
  std::vector<std::pair<int, int>> sizes;
  int closes = 0;
  int destroys = 0;
  // Drag and drop: what a drag is offered (the same for every line), the drags begun (list and
  // line) and the drops told.
  std::string offer;
  bool takes = true;  // drops are taken
  std::vector<std::pair<Handle, int>> dragsAsked;
  struct DropRecord {
    Handle list = kNoHandle;
    std::string uriList;
    Handle source = kNoHandle;
    InputState input;
  };
  std::vector<DropRecord> drops;
};

// Handles events until done() holds or timeoutMs passed; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 2000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

// Runs action on the modal dialog once it is on screen and has the keyboard; the modal loop that
// shows it is started right after this call.
inline void WhenModalShown(std::function<void(QWidget*)> action) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || !modal->isActiveWindow()) return;
    poll->stop();
    poll->deleteLater();
    action(modal);
  });
  poll->start(5);
}

inline QRect RectOf(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace fenrik::testing_qt
