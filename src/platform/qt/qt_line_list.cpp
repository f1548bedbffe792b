#include "platform/qt/qt_line_list.h"

#include <QApplication>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>
#include <utility>

#include "platform/line_patch.h"
#include "platform/qt/qt_list_scroll_style.h"
#include "platform/qt/qt_text.h"

namespace fenrik {

// ---- LineModel ----

void LineModel::replaceLines(std::vector<std::string> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void LineModel::patchLines(const LinePatch& patch, std::vector<char>& marks) {
  beginResetModel();
  ApplyLinePatch(lines_, marks, patch);
  endResetModel();
}

void LineModel::setLine(int line, std::string text) {
  if (line < 0 || line >= lineCount()) return;
  lines_[static_cast<std::size_t>(line)] = std::move(text);
  // The marks are kept by the view and not here, so a line keeps its selection when its text
  // changes.
  const QModelIndex changed = index(line);
  Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

int LineModel::rowCount(const QModelIndex& parent) const {
  // In a flat list only the invalid root index has children; a valid parent is itself a line and
  // has none.
  return parent.isValid() ? 0 : lineCount();
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lineCount()) return {};
  return ToQString(lines_[static_cast<std::size_t>(index.row())]);
}

// ---- LineDelegate ----

QSize LineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // A line is as high as the font's cell, as list boxes always were.
  return {extent_, option.fontMetrics.height()};
}

// ---- LineScrollBar ----

LineScrollBar::Look LineScrollBar::CurrentLook() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum()};
}

void LineScrollBar::sliderChange(SliderChange change) {
  // Only the value may leave the look as it is; every other change repaints.
  if (change == SliderValueChange && paintedOnce_ && !isSliderDown() &&
      CurrentLook() == painted_) {
    return;
  }
  QScrollBar::sliderChange(change);
}

void LineScrollBar::paintEvent(QPaintEvent* event) {
  painted_ = CurrentLook();
  paintedOnce_ = true;
  QScrollBar::paintEvent(event);
}

// ---- LineListView ----

LineListView::LineListView(QWidget* parent, std::function<void(Notification)> notify)
    : QListView(parent),
      model_(new LineModel(this)),
      delegate_(new LineDelegate(this)),
      notify_(std::move(notify)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  setHorizontalScrollBar(new LineScrollBar(Qt::Horizontal, this));
  setVerticalScrollBar(new LineScrollBar(Qt::Vertical, this));
  auto* barStyle = new ListScrollBarStyle;
  barStyle->setParent(this);
  horizontalScrollBar()->setStyle(barStyle);
  verticalScrollBar()->setStyle(barStyle);
  horizontalScrollBar()->installEventFilter(this);
  verticalScrollBar()->installEventFilter(this);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &LineListView::userSelectionChanged);
}

void LineListView::userSelectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
  if (quiet_) return;
  // Only lines whose mark really changes are reported, in runs, so that the program can keep
  // its counters without reading every mark.
  const auto apply = [this](const QItemSelection& ranges, char value) {
    for (const QItemSelectionRange& range : ranges) {
      // Ranges are clipped to marks_, so a row outside it is skipped instead of being written past
      // the end.
      const int last = std::min(range.bottom(), static_cast<int>(marks_.size()) - 1);
      for (int row = std::max(range.top(), 0); row <= last; ++row) {
        char& mark = marks_[static_cast<std::size_t>(row)];
        if (mark == value) continue;
        mark = value;
        // A row extends the last run only if it follows directly and has the same new value:
        // selecting 3, 4, 5 and 7 gives the runs 3-5 and 7-7.
        if (!changes_.empty() && changes_.back().last == row - 1 &&
            changes_.back().selected == (value != 0)) {
          changes_.back().last = row;
        } else {
          changes_.push_back({row, row, value != 0});
        }
      }
    }
  };
  apply(deselected, 0);
  apply(selected, 1);
  // This is sent even if no mark differed, so takeChanges() may then return an empty vector.
  notify_(Notification::LbnSelChange);
}

std::vector<LineRun> LineListView::takeChanges() {
  std::vector<LineRun> taken;
  // The swap empties changes_ in the same step, so each run is handed out once.
  taken.swap(changes_);
  return taken;
}

void LineListView::syncSelection() {
  if (!syncPending_) return;
  syncPending_ = false;
  QItemSelection selection;
  const int count = static_cast<int>(marks_.size());
  for (int row = 0; row < count;) {
    if (!marks_[static_cast<std::size_t>(row)]) {
      ++row;
      continue;
    }
    // Each stretch of marked lines becomes one range: marks 0 1 1 0 1 give rows 1-2 and 4-4. The
    // outer loop resumes after the stretch, so every line is read about once.
    int last = row;
    while (last + 1 < count && marks_[static_cast<std::size_t>(last + 1)]) ++last;
    selection.append(QItemSelectionRange(model_->index(row), model_->index(last)));
    row = last + 1;
  }
  quietly([&] {
    // Clearing first keeps the model's comparison of old and new selections trivial.
    selectionModel()->clearSelection();
    if (!selection.isEmpty()) selectionModel()->select(selection, QItemSelectionModel::Select);
    // The model keeps the last selection it was given apart, as the one a Shift range
    // replaces; an empty one in its place makes the program's marks stay, as the user's do.
    selectionModel()->select(QItemSelection(), QItemSelectionModel::Select);
  });
}

bool LineListView::event(QEvent* event) {
  // Qt sends ShortcutOverride ahead of the key press, so the marks are already in place for
  // whoever handles the key first.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    syncSelection();
  }
  return QListView::event(event);
}

// Paint and mouse events go to the viewport and not to event(), so they need their own hand-over.
// Without it a click would extend or replace an outdated selection.
bool LineListView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      syncSelection();
      break;
    default:
      break;
  }
  return QListView::viewportEvent(event);
}

bool LineListView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && !quiet_ &&
      (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
    notify_(Notification::LbnClicked);
  }
  return QListView::eventFilter(watched, event);
}

void LineListView::quietly(const std::function<void()>& change) {
  // The former value is restored instead of false, so a nested call does not end the silence of
  // the outer one.
  const bool outer = quiet_;
  quiet_ = true;
  change();
  quiet_ = outer;
}

void LineListView::replaceLines(std::vector<std::string> lines) {
  // Every new line starts unmarked. Changes not yet taken are dropped, because their row numbers
  // belong to the old lines.
  marks_.assign(lines.size(), 0);
  changes_.clear();
  // The model reset below also empties the selection model, so no older marks are left to hand
  // over.
  syncPending_ = false;
  quietly([&] {
    model_->replaceLines(std::move(lines));
    scrollToTop();
    horizontalScrollBar()->setValue(0);
  });
}

void LineListView::patchLines(const LinePatch& patch) {
  const QModelIndex top = indexAt(QPoint(0, 0));
  const int scrolledX = horizontalScrollBar()->value();
  changes_.clear();
  quietly([&] {
    model_->patchLines(patch, marks_);
    syncPending_ = true;
    const int count = model_->lineCount();
    const int caret = patch.currentLine < count ? patch.currentLine : -1;
    selectionModel()->setCurrentIndex(caret < 0 ? QModelIndex() : model_->index(caret),
                                      QItemSelectionModel::NoUpdate);
    // What was at the top stays there; the caret's move (which scrolls it into view) must
    // not move it away.
    if (top.isValid() && count > 0) {
      const int first = std::min(LineAfterPatch(patch, top.row()), count - 1);
      scrollTo(model_->index(first), QAbstractItemView::PositionAtTop);
    }
    horizontalScrollBar()->setValue(scrolledX);
  });
  viewport()->update();
}

bool LineListView::isLineSelected(int line) const {
  return line >= 0 && line < static_cast<int>(marks_.size()) &&
         marks_[static_cast<std::size_t>(line)] != 0;
}

void LineListView::setLineSelected(int line, bool selected) {
  const int count = static_cast<int>(marks_.size());
  // Here -1 stands for all lines; other numbers outside the list are ignored.
  if (line < -1 || line >= count) return;
  if (line == -1) {
    std::fill(marks_.begin(), marks_.end(), selected ? 1 : 0);
  } else {
    marks_[static_cast<std::size_t>(line)] = selected ? 1 : 0;
  }
  // Further calls before the hand-over only change marks_, so marking a thousand lines asks for
  // one update. None of them is entered in changes_.
  if (!syncPending_) {
    syncPending_ = true;
    viewport()->update();  // the paint that follows hands the marks over
  }
}

std::vector<int> LineListView::selectedLines() const {
  std::vector<int> lines;
  for (std::size_t row = 0; row < marks_.size(); ++row) {
    if (marks_[row]) lines.push_back(static_cast<int>(row));
  }
  return lines;
}

int LineListView::currentLine() const {
  // The current line is held by the selection model alone and is independent of marks_, so it can
  // be read without a sync.
  const QModelIndex current = selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void LineListView::setCurrentLine(int line) {
  if (line < -1 || line >= model_->lineCount()) return;
  quietly([&] {
    const QModelIndex target = line < 0 ? QModelIndex() : model_->index(line);
    // NoUpdate moves the current line and leaves the selection as it is. An invalid target, from
    // line -1, leaves no current line.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    if (target.isValid()) scrollTo(target);
  });
}

void LineListView::setHorizontalExtent(int pixels) {
  delegate_->setExtent(pixels < 0 ? 0 : pixels);
  relayoutRows();
}

void LineListView::relayoutRows() {
  // The view keeps the size of one row for all of them; a new width or font must reach it.
  setUniformItemSizes(false);
  setUniformItemSizes(true);
  scheduleDelayedItemsLayout();
}

void LineListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!quiet_) notify_(Notification::LbnDblClk);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
    if (!quiet_) notify_(Notification::LbnBack);
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void LineListView::mousePressEvent(QMouseEvent* event) {
  // Any press counts, below the last line too, where no selection changes to tell of it.
  if (!quiet_) notify_(Notification::LbnClicked);
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  heldPress_.reset();
  const QModelIndex pressed = indexAt(event->position().toPoint());
  // With Shift or Ctrl a press and a move mark a range, as they always did.
  const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0;
  if (dragOffer_ && plain && pressed.isValid() && !quiet_ && !inDoubleClick_) {
    heldPress_.reset(event->clone());
    heldLine_ = pressed.row();
    event->accept();
    return;
  }
  QListView::mousePressEvent(event);
}

void LineListView::releaseHeldPress() {
  if (!heldPress_) return;
  const std::unique_ptr<QMouseEvent> press = std::move(heldPress_);
  QListView::mousePressEvent(press.get());
}

void LineListView::mouseMoveEvent(QMouseEvent* event) {
  if (heldPress_ && (event->buttons() & Qt::LeftButton) != 0) {
    const QPoint moved = event->position().toPoint() - heldPress_->position().toPoint();
    if (moved.manhattanLength() >= QApplication::startDragDistance()) startDragFromHeldPress();
    event->accept();
    return;
  }
  QListView::mouseMoveEvent(event);
}

void LineListView::startDragFromHeldPress() {
  const int line = heldLine_;
  const std::string offer = dragOffer_ ? dragOffer_(line) : std::string();
  if (offer.empty()) {
    releaseHeldPress();  // nothing to drag: the press marks as before
    return;
  }
  heldPress_.reset();
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/uri-list"),
                QByteArray(offer.data(), static_cast<qsizetype>(offer.size())));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  dragging_ = true;
  // Copy is the default: a program that takes the files must not think it may delete them
  // here afterwards; Shift asks the receiver to move them itself.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  dragging_ = false;
  if (dropAfterDrag_) {
    const std::function<void()> deliver = std::move(dropAfterDrag_);
    dropAfterDrag_ = nullptr;
    QTimer::singleShot(0, this, deliver);
  }
}

void LineListView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  releaseHeldPress();  // no drag came of it: the click it was
  QListView::mouseReleaseEvent(event);
}

void LineListView::setDragAndDrop(DragOffer offer, DropReport dropped, DropTaken takes) {
  dragOffer_ = std::move(offer);
  dropped_ = std::move(dropped);
  takes_ = std::move(takes);
  setAcceptDrops(dropped_ != nullptr);
  viewport()->setAcceptDrops(dropped_ != nullptr);
  setDropIndicatorShown(false);
}

namespace {

bool OffersUris(const QMimeData* data) {
  return data != nullptr && data->hasFormat(QStringLiteral("text/uri-list"));
}

// What the list tells the program the files come from: a copy, or a link where it offers no
// copy. A move done here is still told as a copy, so that the source deletes nothing of its
// own after the drop.
Qt::DropAction AcceptedAction(const QDropEvent* event) {
  return (event->possibleActions() & Qt::CopyAction) != 0 ? Qt::CopyAction : Qt::LinkAction;
}

// A program that offers its files only to be moved deletes them once the drop has ended, and
// the copy here runs after that: such a drop would lose them.
bool LeavesTheFiles(const QDropEvent* event) {
  return (event->possibleActions() & (Qt::CopyAction | Qt::LinkAction)) != 0;
}

}  // namespace

void LineListView::dragEnterEvent(QDragEnterEvent* event) {
  // The list's own entries dropped on it would go nowhere: the cursor says so.
  if (!takesDropOf(event)) {
    event->ignore();
    return;
  }
  event->setDropAction(AcceptedAction(event));
  event->accept();
}

void LineListView::dragMoveEvent(QDragMoveEvent* event) {
  if (!takesDropOf(event)) {
    event->ignore();
    return;
  }
  event->setDropAction(AcceptedAction(event));
  event->accept();
}

void LineListView::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

bool LineListView::takesDropOf(const QDropEvent* event) const {
  return dropped_ && OffersUris(event->mimeData()) && LeavesTheFiles(event) &&
         event->source() != this && (!takes_ || takes_());
}

void LineListView::dropEvent(QDropEvent* event) {
  if (!takesDropOf(event)) {
    event->ignore();
    return;
  }
  const QByteArray bytes = event->mimeData()->data(QStringLiteral("text/uri-list"));
  const std::string uriList(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const QObject* source = event->source();
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  event->setDropAction(AcceptedAction(event));
  event->accept();
  // The copy may take minutes and ask questions: it runs once the drop has ended, so the
  // program the files came from is not left waiting for the end of the drop meanwhile.
  std::function<void()> deliver = [this, uriList, source, shift] {
    if (dropped_) dropped_(uriList, source, shift);
  };
  auto* view = dynamic_cast<LineListView*>(event->source());
  if (view != nullptr && view->dragging_) {
    view->dropAfterDrag_ = std::move(deliver);
  } else {
    QTimer::singleShot(0, this, std::move(deliver));
  }
}

void LineListView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  releaseHeldPress();  // a press held back came before without its release
  // The view turns a double click it saw no press for into a press: that one must pass.
  const bool outer = std::exchange(inDoubleClick_, true);
  QListView::mouseDoubleClickEvent(event);
  inDoubleClick_ = outer;
  if (!quiet_) notify_(Notification::LbnDblClk);
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveEnd && !currentIndex().isValid() && model_->lineCount() > 0) {
    return model_->index(model_->lineCount() - 1);
  }
  return QListView::moveCursor(action, modifiers);
}

void LineListView::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  // The row height comes from the font, so the size the view remembered is outdated after a font
  // change.
  if (event->type() == QEvent::FontChange) relayoutRows();
}

}  // namespace fenrik
