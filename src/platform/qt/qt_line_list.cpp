#include "platform/qt/qt_line_list.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <utility>

#include "platform/qt/qt_text.h"

namespace fenrik {

// ---- LineModel ----

void LineModel::replaceLines(std::vector<std::string> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void LineModel::setLine(int line, std::string text) {
  if (line < 0 || line >= lineCount()) return;
  lines_[static_cast<std::size_t>(line)] = std::move(text);
  const QModelIndex changed = index(line);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

int LineModel::rowCount(const QModelIndex& parent) const {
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

// ---- LineListView ----

LineListView::LineListView(QWidget* parent, std::function<void(Notification)> notify)
    : QListView(parent), model_(new LineModel(this)), delegate_(new LineDelegate(this)), notify_(std::move(notify)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!quiet_) notify_(Notification::LbnSelChange);
  });
}

void LineListView::quietly(const std::function<void()>& change) {
  const bool outer = quiet_;
  quiet_ = true;
  change();
  quiet_ = outer;
}

void LineListView::replaceLines(std::vector<std::string> lines) {
  quietly([&] {
    model_->replaceLines(std::move(lines));
    scrollToTop();
    horizontalScrollBar()->setValue(0);
  });
}

bool LineListView::isLineSelected(int line) const {
  if (line < 0 || line >= model_->lineCount()) return false;
  return selectionModel()->isSelected(model_->index(line));
}

void LineListView::setLineSelected(int line, bool selected) {
  const int count = model_->lineCount();
  if (line < -1 || line >= count || count == 0) return;
  quietly([&] {
    const auto flags = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    if (line == -1) {
      selectionModel()->select(QItemSelection(model_->index(0), model_->index(count - 1)), flags);
    } else {
      selectionModel()->select(model_->index(line), flags);
    }
  });
}

std::vector<int> LineListView::selectedLines() const {
  std::vector<int> lines;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) lines.push_back(row);
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

int LineListView::currentLine() const {
  const QModelIndex current = selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void LineListView::setCurrentLine(int line) {
  if (line < -1 || line >= model_->lineCount()) return;
  quietly([&] {
    const QModelIndex target = line < 0 ? QModelIndex() : model_->index(line);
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
  QListView::keyPressEvent(event);
}

void LineListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && !quiet_) notify_(Notification::LbnDblClk);
}

void LineListView::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) relayoutRows();
}

}  // namespace fenrik
