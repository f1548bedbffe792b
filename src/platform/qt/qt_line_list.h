// The list control: a QListView over a flat vector of lines.
//
// Line k is row k. A fill is one model reset; uniform row sizes come from a delegate that
// answers without looking at the text, so the view never measures 100,000 lines. The row
// width is the horizontal extent, which is how the view learns its horizontal scroll range.
//
// The marks live in a plain vector, which answers every query. QItemSelectionModel compares
// old and new selections range by range on each change, so marking scattered lines one at a
// time would cost time quadratic in their number; the program's marks are therefore handed to
// it as one selection, just before the view paints or takes input. The user's changes come
// back through its selectionChanged deltas.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace fenrik {

class LineModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void replaceLines(std::vector<std::string> lines);
  // The patch on the lines, and on marks (one per line) beside them, in one model reset.
  void patchLines(const LinePatch& patch, std::vector<char>& marks);
  void setLine(int line, std::string text);
  int lineCount() const { return static_cast<int>(lines_.size()); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> lines_;
};

class LineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setExtent(int pixels) { extent_ = pixels; }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int extent_ = 0;
};

// A list's scroll bar that repaints on a new value only when it looks different. A step of
// one line in a list of a million moves the thumb by less than a pixel; repainting the bar
// (and, as it is not opaque, the list's frame behind it) at every key cost more than the lines
// the key changed.
class LineScrollBar : public QScrollBar {
 public:
  LineScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What a value shows: the thumb and whether the bar stands at either end (the arrows).
  struct Look {
    QRect thumb;
    bool atMinimum = false;
    bool atMaximum = false;
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook() const;

  Look painted_;
  bool paintedOnce_ = false;
};

class LineListView : public QListView {
 public:
  // notify receives LbnSelChange for the user's selection changes, LbnDblClk for a double
  // click or Enter, LbnClicked for any mouse press and LbnBack for Backspace; it is not called
  // while the program itself changes the list.
  LineListView(QWidget* parent, std::function<void(Notification)> notify);

  LineModel& lines() { return *model_; }
  const LineModel& lines() const { return *model_; }

  void replaceLines(std::vector<std::string> lines);
  // See WindowSystem::patchListLines.
  void patchLines(const LinePatch& patch);
  bool isLineSelected(int line) const;
  void setLineSelected(int line, bool selected);
  std::vector<int> selectedLines() const;
  // The user's changes since the last call (see WindowSystem::takeSelectionChanges).
  std::vector<LineRun> takeChanges();
  int currentLine() const;
  void setCurrentLine(int line);
  void setHorizontalExtent(int pixels);

  // Drag and drop with other programs (and the other list). offer answers the text/uri-list a
  // drag from a line (-1: none) offers; empty starts no drag. dropped is told of a
  // text/uri-list dropped on the list, with the widget the drag began in (nullptr: another
  // program's) and whether Shift was held; it is called from the event loop after the drop has
  // ended, never from within it, and after this list's own drag has returned.
  using DragOffer = std::function<std::string(int line)>;
  using DropReport =
      std::function<void(const std::string& uriList, const QObject* source, bool shift)>;
  // takes answers whether a drop would be taken now; otherwise the list refuses it.
  using DropTaken = std::function<bool()>;
  void setDragAndDrop(DragOffer offer, DropReport dropped, DropTaken takes);

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  // A press on a scroll bar points at the list as much as one on its lines.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Only the left button selects: a right click must not throw away the user's marks (the
  // right button is held to open a directory in the other pane on a double click).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A plain press on a line waits: moved by the drag distance it starts a drag of the entries
  // (the marks stay as they are), released it is the click it always was.
  void mouseMoveEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  // End without a current line goes to the last line, as with one; Qt would take the first.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  // Runs change with the notifications held back: the program's own changes are silent.
  void quietly(const std::function<void()>& change);
  void relayoutRows();
  void userSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  // Hands the marks to the selection model when the program changed them.
  void syncSelection();
  // Hands a press held back for a possible drag to the view after all.
  void releaseHeldPress();
  void startDragFromHeldPress();
  // Whether the list takes this drag's drop: a list of files from elsewhere, while the
  // program takes drops.
  bool takesDropOf(const QDropEvent* event) const;

  // Children of the view, so they outlive it while it is torn down.
  LineModel* model_;
  LineDelegate* delegate_;
  std::function<void(Notification)> notify_;
  std::vector<char> marks_;  // one per line
  std::vector<LineRun> changes_;  // the user's, not yet taken
  bool syncPending_ = false;
  bool quiet_ = false;
  DragOffer dragOffer_;
  DropReport dropped_;
  DropTaken takes_;
  // A plain left press on a line, held back until it is a click or a drag.
  std::unique_ptr<QMouseEvent> heldPress_;
  int heldLine_ = -1;
  bool dragging_ = false;  // this list's drag runs (QDrag::exec)
  bool inDoubleClick_ = false;
  // A drop that came while this list's own drag ran: told once the drag has returned.
  std::function<void()> dropAfterDrag_;
};

}  // namespace fenrik
