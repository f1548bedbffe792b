/*
 * Picks the control that gets the focus after Tab or an arrow key. The filter builds a list of
 * slots from the window's entries, finds the watched control in it, and lets NextTabStop() or
 * NextInGroup() choose an index, which then leads back to the widget. Those two functions work on
 * plain slots and touch no widget.
 */
#include "platform/qt/qt_navigation.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QRadioButton>
#include <QWidget>
#include <utility>

namespace fenrik {
namespace {

int Step(int index, int count, bool forward) {
  // Adding count - 1 steps back without a negative remainder: from 0 of 5, (0 + 4) % 5 is 4. count
  // must not be zero.
  return forward ? (index + 1) % count : (index + count - 1) % count;
}

// The group of index: [first, last].
std::pair<int, int> GroupOf(const std::vector<NavigationSlot>& stops, int index) {
  // The first slot begins a group even without the flag. With starts at 0 and 3 among six slots,
  // index 4 gives {3, 5}.
  int first = index;
  while (first > 0 && !stops[static_cast<std::size_t>(first)].groupStart) --first;
  int last = index;
  const int count = static_cast<int>(stops.size());
  while (last + 1 < count && !stops[static_cast<std::size_t>(last + 1)].groupStart) ++last;
  return {first, last};
}

bool CanTakeFocus(const QWidget* widget) {
  return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

}  // namespace

int NextTabStop(const std::vector<NavigationSlot>& stops, int current, bool forward) {
  const int count = static_cast<int>(stops.size());
  if (count == 0) return -1;
  int index = current;
  // Without a current stop the search starts one step outside, so the first step lands on slot 0
  // going forward or on the last one going back.
  if (index < 0 || index >= count) index = forward ? count - 1 : 0;
  for (int tried = 0; tried < count; ++tried) {
    index = Step(index, count, forward);
    const NavigationSlot& slot = stops[static_cast<std::size_t>(index)];
    if (slot.tabStop && slot.focusable) return index;
  }
  return -1;
}

int NextInGroup(const std::vector<NavigationSlot>& stops, int current, bool forward) {
  const int count = static_cast<int>(stops.size());
  if (current < 0 || current >= count) return -1;
  const auto [first, last] = GroupOf(stops, current);
  const int size = last - first + 1;
  int offset = current - first;
  // Only the size - 1 other members are tried; if none can take the focus, current is returned.
  for (int tried = 1; tried < size; ++tried) {
    offset = Step(offset, size, forward);
    if (stops[static_cast<std::size_t>(first + offset)].focusable) return first + offset;
  }
  return current;
}

KeyNavigator::KeyNavigator(QObject* parent, std::function<std::vector<NavigationEntry>()> entries)
    : QObject(parent), entries_(std::move(entries)) {}

bool KeyNavigator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                     key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
  if (!tab && !(arrow && qobject_cast<QAbstractButton*>(watched) != nullptr)) return false;

  const std::vector<NavigationEntry> entries = entries_();
  std::vector<NavigationSlot> stops;
  int current = -1;
  for (const NavigationEntry& entry : entries) {
    if (entry.widget == watched) current = static_cast<int>(stops.size());
    // Slots are added in the order of entries, so an index into one is valid for the other.
    stops.push_back({entry.groupStart, entry.tabStop, CanTakeFocus(entry.widget)});
  }
  int target = -1;
  if (tab) {
    // Shift+Tab may arrive as Backtab or as Tab with Shift held; both go back.
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    target = NextTabStop(stops, current, forward);
  } else {
    const bool forward = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
    target = NextInGroup(stops, current, forward);
  }
  // The key is consumed even without a target, so Qt's own focus movement does not take over.
  if (target < 0) return true;
  QWidget* next = entries[static_cast<std::size_t>(target)].widget;
  next->setFocus(tab ? Qt::TabFocusReason : Qt::OtherFocusReason);
  // Arrows onto a radio button choose it, the way groups of options always worked.
  if (!tab && target != current) {
    // click() also emits clicked, which setChecked() would not, so handlers of the button run as
    // for a mouse click.
    if (auto* radio = qobject_cast<QRadioButton*>(next)) radio->click();
  }
  return true;
}

}  // namespace fenrik
