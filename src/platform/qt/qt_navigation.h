// Keyboard movement among the controls of a window, as dialogs always did it: Tab and
// Shift+Tab go from tab stop to tab stop in creation order (wrapping), the arrow keys move
// within a group, which runs from a group start to the control before the next group start.
// Edits, lists and drop-downs keep their arrow keys; only buttons pass them on.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace fenrik {

struct NavigationSlot {
  bool groupStart = false;
  bool tabStop = false;
  bool focusable = true;  // visible, enabled and able to take the focus now
};

// The next (or previous) focusable tab stop after current (-1: none yet), or -1.
int NextTabStop(const std::vector<NavigationSlot>& stops, int current, bool forward);
// The next (or previous) focusable control of current's group, wrapping within the group;
// current itself when it is alone, -1 when current is out of range.
int NextInGroup(const std::vector<NavigationSlot>& stops, int current, bool forward);

struct NavigationEntry {
  QWidget* widget = nullptr;
  bool groupStart = false;
  bool tabStop = false;
};

// Installed on every control of a window; entries() lists them in creation order.
class KeyNavigator : public QObject {
 public:
  explicit KeyNavigator(QObject* parent, std::function<std::vector<NavigationEntry>()> entries);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<std::vector<NavigationEntry>()> entries_;
};

}  // namespace fenrik
