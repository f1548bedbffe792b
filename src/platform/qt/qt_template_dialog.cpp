#include "platform/qt/qt_template_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_navigation.h"
#include "platform/qt/qt_text.h"

namespace fenrik {
namespace {

// MulDiv's rounding, which is how dialog units always became pixels.
int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

constexpr int kIconSize = 32;

constexpr int kAlphabetLetters = 52;

// Lines an open drop-down list shows: a scrolling one a screenful of the dialog, one without a
// scroll bar all of its entries (the screen's height still bounds it).
constexpr int kScrolledListLines = 10;
constexpr int kUnscrolledListLines = 1000;

// Check boxes and radio buttons answer a click anywhere in their rectangle, not only on the
// mark and the text: the rectangle is what the template gave them.
template <typename Button>
class WholeRectButton : public Button {
 public:
  using Button::Button;

 protected:
  bool hitButton(const QPoint& position) const override { return this->rect().contains(position); }
};

Qt::Alignment StaticAlignment(DialogItemKind kind) {
  switch (kind) {
    case DialogItemKind::StaticCenter:
      return Qt::AlignHCenter | Qt::AlignTop;
    case DialogItemKind::StaticRight:
      return Qt::AlignRight | Qt::AlignTop;
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}

// How far capitals with accents (the dots of "Ü") reach above the font's ascent. A label one
// line high would cut them off; it is given that much room above its rectangle instead, so
// the text stays where the template puts it.
int AccentOverhang(const QFont& font) {
  const QFontMetrics metrics(font);
  return std::max(0, -metrics.tightBoundingRect(QStringLiteral("ÄÖÜÂÊÎ")).top() - metrics.ascent());
}

bool IsStatic(DialogItemKind kind) {
  return kind == DialogItemKind::StaticLeft || kind == DialogItemKind::StaticCenter ||
         kind == DialogItemKind::StaticRight;
}

}  // namespace

int TitleWidth(const QString& title) {
  // Title bars draw in a bold face about the size of the application font; the frame's icon
  // and up to three buttons take some eight text heights beside it.
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
          metrics.height()};
}

// An x unit is a quarter of alphabetWidth / 52 pixels.
QRect DialogUnitsToPixels(const DialogRect& units, const DialogBaseUnits& base) {
  constexpr int kXDivisor = 4 * kAlphabetLetters;
  return {Scale(units.x, base.alphabetWidth, kXDivisor), Scale(units.y, base.height, 8),
          Scale(units.width, base.alphabetWidth, kXDivisor), Scale(units.height, base.height, 8)};
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialog, QWidget* owner, QPoint position,
                               Handle handle, DialogProcedure& procedure, bool modal)
    : QDialog(owner), handle_(handle), procedure_(&procedure), modal_(modal) {
  setObjectName(ToQString(dialog.name));
  setWindowTitle(ToQString(dialog.caption));
  // A dialog frame: title and close box, no minimise or maximise box, and a size the user
  // cannot change.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setSizeGripEnabled(false);
  const DialogBaseUnits base = BaseUnitsOf(font());
  const QRect client = DialogUnitsToPixels(dialog.rect, base);
  // A window manager cuts a title that does not fit between the frame's icon and buttons
  // ("Fenrik-I... rmation"): the dialog is widened for it, its items kept in the middle.
  const int width = std::max(client.width(), TitleWidth(windowTitle()));
  shift_ = (width - client.width()) / 2;
  setFixedSize(width, client.height());
  move(position);

  int group = 0;
  for (const DialogItemTemplate& item : dialog.items) {
    if (item.style & kStyleGroupStart) group = static_cast<int>(items_.size());
    buildItem(item, base, group);
  }
  // Outlines lie under the items they surround, whatever their place in the template.
  for (const Item& item : items_) {
    if (item.kind == DialogItemKind::GroupBox || item.kind == DialogItemKind::Frame) {
      item.widget->lower();
    }
  }
  auto* navigator = new KeyNavigator(this, [this] {
    std::vector<NavigationEntry> entries;
    for (const Item& item : items_) {
      entries.push_back(
          {item.widget, (item.style & kStyleGroupStart) != 0, (item.style & kStyleTabStop) != 0});
    }
    return entries;
  });
  for (const Item& item : items_) item.widget->installEventFilter(navigator);
  installEventFilter(navigator);
}

void TemplateDialog::buildItem(const DialogItemTemplate& item, const DialogBaseUnits& base,
                               int group) {
  const QRect rect = DialogUnitsToPixels(item.rect, base);
  const QString text = ToQString(item.text);
  Item entry{item.id, item.kind, item.style, nullptr, group};
  const int index = static_cast<int>(items_.size());
  switch (item.kind) {
    case DialogItemKind::PushButton: {
      auto* button = new QPushButton(text, this);
      // Enter on a focused button chooses it; elsewhere Enter goes to the default button.
      button->setAutoDefault(true);
      button->setDefault((item.style & kStyleDefault) != 0);
      connect(button, &QPushButton::clicked, this, [this, id = item.id] { command(id); });
      entry.widget = button;
      break;
    }
    case DialogItemKind::CheckBox: {
      auto* box = new WholeRectButton<QCheckBox>(text, this);
      connect(box, &QCheckBox::clicked, this, [this, id = item.id] { command(id); });
      entry.widget = box;
      break;
    }
    case DialogItemKind::RadioButton: {
      auto* radio = new WholeRectButton<QRadioButton>(text, this);
      radio->setAutoExclusive(false);
      connect(radio, &QRadioButton::clicked, this,
              [this, index] { radioClicked(items_[static_cast<std::size_t>(index)]); });
      entry.widget = radio;
      break;
    }
    case DialogItemKind::Edit: {
      auto* edit = new QLineEdit(text, this);
      // textEdited, not textChanged: setItemText by the procedure is not the user's change.
      connect(edit, &QLineEdit::textEdited, this, [this, id = item.id] {
        if (procedure_ != nullptr) procedure_->onEditChange(*this, id);
      });
      entry.widget = edit;
      break;
    }
    case DialogItemKind::StaticLeft:
    case DialogItemKind::StaticCenter:
    case DialogItemKind::StaticRight: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      label->setText(NewlinesFromCrLf(item.text));
      label->setAlignment(StaticAlignment(item.kind));
      label->setWordWrap(true);
      if (item.style & kStyleBorder) label->setFrameStyle(QFrame::Box | QFrame::Plain);
      entry.widget = label;
      break;
    }
    case DialogItemKind::DropDownList: {
      auto* combo = new QComboBox(this);
      combo->setEditable(false);
      combo->setInsertPolicy(QComboBox::NoInsert);
      connect(combo, &QComboBox::activated, this, [this, id = item.id] {
        if (procedure_ != nullptr) procedure_->onSelectionChange(*this, id);
      });
      // A list with a scroll bar opens to a few lines and scrolls; one without must show every
      // entry at once, or the mouse could not reach the last ones.
      const bool scrolls = (item.style & kStyleVScroll) != 0;
      combo->setMaxVisibleItems(scrolls ? kScrolledListLines : kUnscrolledListLines);
      combo->view()->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
      entry.widget = combo;
      break;
    }
    case DialogItemKind::GroupBox: {
      auto* box = new QGroupBox(text, this);
      box->setFocusPolicy(Qt::NoFocus);
      entry.widget = box;
      break;
    }
    case DialogItemKind::Icon: {
      auto* icon = new QLabel(this);
      icon->setPixmap(FenrikIconPixmap(kIconSize));
      entry.widget = icon;
      break;
    }
    case DialogItemKind::Bar: {
      auto* bar = new QFrame(this);
      bar->setAutoFillBackground(true);
      QPalette colours = bar->palette();
      colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
      bar->setPalette(colours);
      entry.widget = bar;
      break;
    }
    case DialogItemKind::Frame: {
      auto* frame = new QFrame(this);
      frame->setFrameStyle(QFrame::Box | QFrame::Plain);
      QPalette colours = frame->palette();
      colours.setColor(QPalette::WindowText, Qt::black);
      frame->setPalette(colours);
      entry.widget = frame;
      break;
    }
  }
  QRect placed = rect.translated(shift_, 0);
  if (item.kind == DialogItemKind::Icon) {
    placed.setSize({kIconSize, kIconSize});  // an icon item takes the icon's own size
  }
  if (IsStatic(item.kind)) {
    entry.topOverhang = AccentOverhang(entry.widget->font());
    entry.widget->setContentsMargins(0, entry.topOverhang, 0, 0);
    placed.adjust(0, -entry.topOverhang, 0, 0);
  }
  entry.widget->setGeometry(placed);
  if (item.style & kStyleDisabled) entry.widget->setEnabled(false);
  if (item.style & kStyleHidden) entry.widget->setVisible(false);
  items_.push_back(entry);
}

void TemplateDialog::initialise() {
  std::vector<NavigationSlot> stops;
  for (const Item& item : items_) {
    const bool focusable = !(item.style & (kStyleDisabled | kStyleHidden)) &&
                           item.widget->focusPolicy() != Qt::NoFocus;
    stops.push_back(
        {(item.style & kStyleGroupStart) != 0, (item.style & kStyleTabStop) != 0, focusable});
  }
  const int first = NextTabStop(stops, -1, true);
  if (first >= 0) {
    QWidget* widget = items_[static_cast<std::size_t>(first)].widget;
    widget->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
  }
  if (procedure_ != nullptr) procedure_->onInit(*this);
}

const TemplateDialog::Item* TemplateDialog::find(int id) const {
  for (const Item& item : items_) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

QWidget* TemplateDialog::itemWidget(int id) const {
  const Item* item = find(id);
  return item != nullptr ? item->widget : nullptr;
}

QComboBox* TemplateDialog::dropDown(int id) const {
  return qobject_cast<QComboBox*>(itemWidget(id));
}

void TemplateDialog::command(int id) {
  if (procedure_ == nullptr) return;
  procedure_->onCommand(*this, id);
  if (modal_ && endResult_) done(*endResult_);
}

void TemplateDialog::radioClicked(const Item& clicked) {
  // A click always leaves the clicked button on, and it alone in its group.
  for (const Item& item : items_) {
    if (item.kind != DialogItemKind::RadioButton || item.group != clicked.group) continue;
    static_cast<QRadioButton*>(item.widget)->setChecked(item.widget == clicked.widget);
  }
  command(clicked.id);
}

void TemplateDialog::reject() { command(kIdCancel); }

void TemplateDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  command(kIdCancel);
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  // A focused push button has taken its own Enter already; the rest goes to the default
  // button, or to OK in a dialog without one.
  event->accept();
  for (const Item& item : items_) {
    if (item.kind == DialogItemKind::PushButton && (item.style & kStyleDefault)) {
      if (item.widget->isEnabled() && item.widget->isVisible()) command(item.id);
      return;
    }
  }
  command(kIdOk);
}

// ---- DialogItems ----

std::string TemplateDialog::itemText(int id, std::size_t maxChars) const {
  const Item* item = find(id);
  if (item == nullptr) return {};
  QString text;
  if (auto* button = qobject_cast<QAbstractButton*>(item->widget)) {
    text = button->text();
  } else if (auto* edit = qobject_cast<QLineEdit*>(item->widget)) {
    text = edit->text();
  } else if (auto* label = qobject_cast<QLabel*>(item->widget); label && IsStatic(item->kind)) {
    for (const KeptText& kept : kept_) {
      if (kept.id == id) return CutToChars(ToQString(kept.text), maxChars);
    }
    text = label->text();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  } else if (auto* box = qobject_cast<QGroupBox*>(item->widget)) {
    text = box->title();
  } else if (auto* combo = qobject_cast<QComboBox*>(item->widget)) {
    text = combo->currentText();
  }
  return CutToChars(text, maxChars);
}

void TemplateDialog::setItemText(int id, std::string_view text) {
  const Item* item = find(id);
  if (item == nullptr) return;
  if (auto* button = qobject_cast<QAbstractButton*>(item->widget)) {
    button->setText(ToQString(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(item->widget)) {
    edit->setText(ToQString(text));
  } else if (auto* label = qobject_cast<QLabel*>(item->widget); label && IsStatic(item->kind)) {
    if (!modal_ && isVisible()) {
      keepText(id, text);
    } else {
      showStaticText(*label, text);
    }
  } else if (auto* box = qobject_cast<QGroupBox*>(item->widget)) {
    box->setTitle(ToQString(text));
  }
}

void TemplateDialog::showStaticText(QLabel& label, std::string_view text) {
  // The same text again (a walk's path line within one directory) is no change to lay out.
  const QString shown = NewlinesFromCrLf(text);
  if (shown != label.text()) label.setText(shown);
}

namespace {

const QEvent::Type kApplyKeptTexts = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

void TemplateDialog::keepText(int id, std::string_view text) {
  auto kept = std::find_if(kept_.begin(), kept_.end(), [id](const KeptText& k) { return k.id == id; });
  if (kept == kept_.end()) {
    kept_.push_back({id, std::string(text)});
  } else {
    kept->text.assign(text);
  }
  if (!applyPosted_) {
    applyPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(kApplyKeptTexts));
  }
}

void TemplateDialog::applyKeptTexts() {
  applyPosted_ = false;
  std::vector<KeptText> kept;
  kept.swap(kept_);
  for (const KeptText& text : kept) {
    const Item* item = find(text.id);
    if (auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget) : nullptr) {
      showStaticText(*label, text.text);
    }
  }
}

bool TemplateDialog::event(QEvent* event) {
  if (event->type() == kApplyKeptTexts) {
    applyKeptTexts();
    return true;
  }
  return QDialog::event(event);
}

void TemplateDialog::limitItemText(int id, std::size_t maxChars) {
  if (auto* edit = qobject_cast<QLineEdit*>(itemWidget(id))) LimitTyping(*edit, maxChars);
}

void TemplateDialog::checkItem(int id, bool checked) {
  const Item* item = find(id);
  if (item == nullptr) return;
  if (auto* button = qobject_cast<QAbstractButton*>(item->widget);
      button && button->isCheckable()) {
    button->setChecked(checked);
  }
}

bool TemplateDialog::isItemChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(itemWidget(id));
  return button != nullptr && button->isCheckable() && button->isChecked();
}

void TemplateDialog::resetDropDown(int id) {
  if (QComboBox* combo = dropDown(id)) combo->clear();
}

void TemplateDialog::addDropDownEntry(int id, std::string_view text, std::int32_t data) {
  QComboBox* combo = dropDown(id);
  if (combo == nullptr) return;
  const QString entry = ToQString(text);
  int position = combo->count();
  if (find(id)->style & kStyleSorted) {
    position = 0;
    while (position < combo->count() &&
           QString::compare(combo->itemText(position), entry, Qt::CaseInsensitive) <= 0) {
      ++position;
    }
  }
  // QComboBox selects the first entry added to an empty list; a list box never did.
  const int before = combo->currentIndex();
  combo->insertItem(position, entry, QVariant(static_cast<int>(data)));
  if (before < 0) combo->setCurrentIndex(-1);
}

void TemplateDialog::selectDropDownByData(int id, std::int32_t data) {
  if (QComboBox* combo = dropDown(id)) {
    combo->setCurrentIndex(combo->findData(QVariant(static_cast<int>(data))));
  }
}

std::int32_t TemplateDialog::selectedDropDownData(int id) const {
  const QComboBox* combo = dropDown(id);
  if (combo == nullptr || combo->currentIndex() < 0) return -1;
  return combo->currentData().toInt();
}

void TemplateDialog::focusAndSelectAll(int id) {
  QWidget* widget = itemWidget(id);
  if (widget == nullptr) return;
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

void TemplateDialog::showItem(int id, bool visible) {
  if (QWidget* widget = itemWidget(id)) widget->setVisible(visible);
}

void TemplateDialog::resizeItem(int id, int width, int height) {
  QWidget* widget = itemWidget(id);
  if (widget == nullptr) return;
  const QRect before = widget->geometry();
  const Item* item = find(id);
  const int overhang = item != nullptr ? item->topOverhang : 0;
  const QSize size(std::max(width, 0), std::max(height, 0) + overhang);
  if (size == before.size()) return;  // a bar asked at every entry mostly stays as it is
  widget->resize(size);
  if (!isVisible()) return;
  // A progress bar moves at every entry of a walk: painting it each time would cost more than
  // the entries themselves.
  const QRect changed = before.united(widget->geometry());
  if (paintNow_ && !paintNow_()) {
    update(changed);
  } else {
    repaint(changed);
  }
}

PixelRect TemplateDialog::itemRect(int id) const {
  const Item* item = find(id);
  if (item == nullptr || item->widget == nullptr) return {};
  const QPoint topLeft = item->widget->mapToGlobal(QPoint(0, item->topOverhang));
  return {topLeft.x(), topLeft.y(), item->widget->width(),
          item->widget->height() - item->topOverhang};
}

void TemplateDialog::moveDialog(int x, int y) { move(x, y); }

void TemplateDialog::endDialog(int result) {
  if (modal_) endResult_ = result;
}

}  // namespace fenrik
