#include "platform/qt/qt_window_system.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "platform/qt/qt_blocked_close.h"
#include "platform/qt/qt_boxes.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_font_mapping.h"
#include "platform/qt/qt_icon.h"
#include "platform/qt/qt_input_drop.h"
#include "platform/qt/qt_input_tracker.h"
#include "platform/qt/qt_viewer_window.h"
#include "platform/qt/qt_line_list.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_navigation.h"
#include "platform/qt/qt_paint_pacer.h"
#include "platform/qt/qt_template_dialog.h"
#include "platform/qt/qt_text.h"

// Sections: construction and the handle table; main window; controls; lists; dialogs; boxes;
// fonts and cursor; the message loop.

namespace fenrik {
namespace {

const char* const kHandleProperty = "fenrikHandle";

// The least time between two repaints of a window by pump: ten frames a second, quick enough
// for progress texts to look live (a counter that changes more often cannot be read anyway),
// slow enough that a walk pumping at every entry spends its time on the entries: a repaint of
// the progress window costs a few milliseconds, at 25 frames a second a twentieth of the
// walk's processor.
constexpr int kPumpPaintIntervalMs = 100;

// How long paintNow waits for the window to be shown, and in what steps.
constexpr int kExposeWaitMs = 1000;
constexpr int kExposeSliceMs = 20;

QRect ToQRect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

PixelRect ScreenRectOf(const QWidget* widget) {
  if (widget->isWindow()) {
    const QRect frame = widget->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
  }
  const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
  return {topLeft.x(), topLeft.y(), widget->width(), widget->height()};
}

std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The time from construction to destruction is a wait for the user; within another one it
// adds nothing.
class QtWindowSystem::UserWait {
 public:
  explicit UserWait(QtWindowSystem& windows) : windows_(windows) {
    if (windows_.userWaitDepth_++ == 0) windows_.userWaitBegan_ = SteadyMilliseconds();
  }
  ~UserWait() {
    if (--windows_.userWaitDepth_ == 0) {
      windows_.userWaitFinished_ += SteadyMilliseconds() - windows_.userWaitBegan_;
      // The last modal window has gone: a close request it blocked is carried out now.
      windows_.closeKeeper_->deliverSoon();
    }
  }
  UserWait(const UserWait&) = delete;
  UserWait& operator=(const UserWait&) = delete;

 private:
  QtWindowSystem& windows_;
};

// ---- Construction and the handle table ----

struct QtWindowSystem::Window {
  WindowKind kind = WindowKind::Control;
  ControlClass controlClass = ControlClass::Static;
  std::uint32_t style = 0;
  QPointer<QWidget> widget;
};

struct QtWindowSystem::Widgets {
  std::map<Handle, Window> windows;
  QPointer<MainWindowWidget> main;
  std::map<FontHandle, QFont> fonts;
};

QtWindowSystem::QtWindowSystem()
    : input_(std::make_unique<InputTracker>()),
      inputDrop_(std::make_unique<InputDrop>(*input_)),
      pacer_(std::make_unique<PaintPacer>(kPumpPaintIntervalMs)),
      closeKeeper_(std::make_unique<BlockedCloseKeeper>()),
      translator_(std::make_unique<QTranslator>()),
      widgets_(std::make_unique<Widgets>()) {
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QGuiApplication::setWindowIcon(FenrikIcon());  // every window of the program, boxes included
  // Without Qt's translations installed the system dialogs stay English; nothing else changes.
  if (translator_->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator_.get());
  }
}

void QtWindowSystem::watchDescriptor(int descriptor, std::function<void()> ready) {
  if (activations_ == 0) retired_.clear();
  if (descriptor < 0) return;
  if (const auto found = watched_.find(descriptor); found != watched_.end()) {
    found->second->setEnabled(false);
    retired_.push_back(std::move(found->second));
    watched_.erase(found);
  }
  if (!ready) return;
  auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  // The connection owns ready: it lives as long as the notifier, also while a retired one's
  // activation ends.
  QObject::connect(notifier.get(), &QSocketNotifier::activated,
                   [this, ready = std::move(ready)] {
                     ++activations_;
                     ready();
                     --activations_;
                   });
  watched_.emplace(descriptor, std::move(notifier));
}

void QtWindowSystem::startSingleShot(int milliseconds, std::function<void()> due) {
  if (!timers_) timers_ = std::make_unique<QObject>();
  QTimer::singleShot(std::max(milliseconds, 0), timers_.get(), std::move(due));
}

QtWindowSystem::~QtWindowSystem() {
  timers_.reset();
  watched_.clear();
  retired_.clear();
  events_ = nullptr;  // tearing down the widgets reports nothing (an edit loses its focus)
  if (waitCursor_) QGuiApplication::restoreOverrideCursor();
  for (auto& [handle, window] : widgets_->windows) {
    if (auto* dialog = dynamic_cast<TemplateDialog*>(window.widget.data())) {
      dialog->detachProcedure();
    }
  }
  if (widgets_->main) widgets_->main->silence();
  delete widgets_->main.data();
  for (auto& [handle, window] : widgets_->windows) {
    if (window.kind == WindowKind::Modeless && window.widget) delete window.widget.data();
  }
  QCoreApplication::removeTranslator(translator_.get());
}

QWidget* QtWindowSystem::widget(Handle handle) const {
  const Window* window = find(handle);
  return window != nullptr ? window->widget.data() : nullptr;
}

const QtWindowSystem::Window* QtWindowSystem::find(Handle handle) const {
  const auto found = widgets_->windows.find(handle);
  if (found == widgets_->windows.end() || found->second.widget.isNull()) return nullptr;
  return &found->second;
}

QWidget* QtWindowSystem::controlWidget(Handle handle, ControlClass kind) const {
  const Window* window = find(handle);
  if (window == nullptr || window->kind != WindowKind::Control || window->controlClass != kind) {
    return nullptr;
  }
  return window->widget.data();
}

LineListView* QtWindowSystem::list(Handle handle) const {
  return static_cast<LineListView*>(controlWidget(handle, ControlClass::ListBox));
}

QWidget* QtWindowSystem::ownerWidget(Handle owner) const {
  QWidget* widget = this->widget(owner);
  return widget != nullptr ? widget->window() : nullptr;
}

void QtWindowSystem::discard(Handle handle) {
  const auto found = widgets_->windows.find(handle);
  if (found == widgets_->windows.end()) return;
  QPointer<QWidget> widget = found->second.widget;
  widgets_->windows.erase(found);
  controlOrder_.erase(std::remove(controlOrder_.begin(), controlOrder_.end(), handle),
                      controlOrder_.end());
  if (widget) {
    widget->hide();
    widget->deleteLater();
  }
}

void QtWindowSystem::notify(Handle control, Notification notification, bool rightButton) {
  if (events_ == nullptr || find(control) == nullptr) return;
  if (notification == Notification::EnKillFocus) ++killFocusReports_;
  // A cursor key changes the selection many times a second, and the program reads no key
  // state of a selection change: only a click or a double click asks the X server for Caps
  // Lock (a round trip that cost more than the rest of the key).
  const bool askServer =
      notification == Notification::BnClicked || notification == Notification::LbnDblClk;
  InputState input = input_->capture(askServer);
  input.rightButton = input.rightButton || rightButton;
  events_->onCommand(control, notification, input);
}

// ---- Main window ----

Handle QtWindowSystem::createMainWindow(std::string_view caption, PixelRect rect,
                                        WindowEvents& events) {
  if (widgets_->main) return kNoHandle;  // there is one main window
  const Handle handle = next_++;
  events_ = &events;
  auto* window = new MainWindowWidget(
      [this](int width, int height) {
        if (events_ != nullptr) events_->onSize(width, height);
      },
      [this] {
        closeKeeper_->forget();  // this close is the one kept, or makes a kept one needless
        if (events_ != nullptr) events_->onClose();
      });
  window->setWindowTitle(ToQString(caption));
  window->setWindowIcon(FenrikIcon());
  window->setProperty(kHandleProperty, handle);
  navigator_ = new KeyNavigator(window, [this] {
    std::vector<NavigationEntry> entries;
    for (const Handle control : controlOrder_) {
      const Window* entry = find(control);
      if (entry == nullptr) continue;
      const bool groupStart = (entry->style & kControlGroupStart) != 0;
      entries.push_back(
          {entry->widget.data(), groupStart, groupStart && !(entry->style & kControlNoTabStop)});
    }
    return entries;
  });
  // Tab on the window itself (no control focused yet) goes to the first tab stop.
  window->installEventFilter(navigator_);
  widgets_->main = window;
  closeKeeper_->watch(window);
  main_ = handle;
  widgets_->windows[handle] = Window{WindowKind::Main, ControlClass::Static, 0, window};
  // Coming back to the window from another program: what the program cannot hear of may have
  // changed meanwhile.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive && events_ != nullptr) events_->onActivate();
                   });
  window->placeFrame(rect);
  window->show();
  if (startMaximized_) window->maximizeWhenFramed();
  window->activateWindow();
  return handle;
}

Handle QtWindowSystem::createMainWindowAt(std::string_view caption,
                                          const WindowPlacement& placement, WindowEvents& events) {
  startMaximized_ = placement.maximized;
  const Handle handle = createMainWindow(caption, placement.normal, events);
  startMaximized_ = false;
  return handle;
}

WindowPlacement QtWindowSystem::placement(Handle window) const {
  if (window == kNoHandle || window != main_ || !widgets_->main) return {};
  return {widgets_->main->normalFrame(), widgets_->main->isMaximized()};
}

void QtWindowSystem::maximize(Handle window) {
  if (window != kNoHandle && window == main_ && widgets_->main) widgets_->main->showMaximized();
}

std::vector<PixelRect> QtWindowSystem::screenAreas() const {
  std::vector<PixelRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->geometry();
    areas.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  return areas;
}

PixelRect QtWindowSystem::clientRect(Handle window) const {
  const QWidget* widget = this->widget(window);
  if (widget == nullptr) return {};
  return {0, 0, widget->width(), widget->height()};
}

PixelRect QtWindowSystem::screenRect(Handle window) const {
  const QWidget* widget = this->widget(window);
  return widget != nullptr ? ScreenRectOf(widget) : PixelRect{};
}

void QtWindowSystem::setMinimumTrackingSize(Handle window, int width, int height) {
  if (window != main_ || !widgets_->main) return;
  widgets_->main->setMinimumFrameSize(QSize(width, height));
}

void QtWindowSystem::destroyWindow(Handle window) {
  const Window* entry = find(window);
  if (entry == nullptr) return;
  if (entry->kind == WindowKind::Control) {
    discard(window);
    return;
  }
  if (entry->kind != WindowKind::Main) return;  // dialogs end through their own calls
  WindowEvents* events = events_;
  events->onDestroy();
  events_ = nullptr;
  if (widgets_->main) widgets_->main->silence();
  std::vector<Handle> owned;
  for (const auto& [handle, other] : widgets_->windows) {
    if (handle == main_) continue;
    if (other.kind == WindowKind::Control) owned.push_back(handle);
    if (other.kind == WindowKind::Modeless) {
      if (auto* dialog = dynamic_cast<TemplateDialog*>(other.widget.data())) {
        dialog->detachProcedure();
      }
      owned.push_back(handle);
    }
  }
  for (const Handle handle : owned) discard(handle);
  discard(main_);
  closeKeeper_->watch(nullptr);
  widgets_->main = nullptr;  // a new main window may be made while this one awaits deletion
  main_ = kNoHandle;
  navigator_ = nullptr;
}

// ---- Controls ----

QWidget* QtWindowSystem::makeControl(Handle handle, ControlClass kind, std::uint32_t style,
                                     QWidget* parent) {
  switch (kind) {
    case ControlClass::Button:
      return new ControlButton(parent, [this, handle](bool rightButton) {
        notify(handle, Notification::BnClicked, rightButton);
      });
    case ControlClass::Edit: {
      auto* edit = new ControlEdit(
          parent, [this, handle] { notify(handle, Notification::EnKillFocus, false); },
          [this, handle] { notify(handle, Notification::EnReturn, false); });
      edit->setFrame((style & kControlBorder) != 0);
      return edit;
    }
    case ControlClass::ListBox: {
      auto* view = new LineListView(parent, [this, handle, style](Notification notification) {
        if (style & kControlNotify) notify(handle, notification, false);
      });
      view->setDragAndDrop(
          [this, handle](int line) {
            return events_ != nullptr && find(handle) != nullptr ? events_->dragOffer(handle, line)
                                                                 : std::string();
          },
          [this, handle](const std::string& uriList, const QObject* source, bool shift) {
            if (events_ == nullptr || find(handle) == nullptr) return;
            Handle from = kNoHandle;
            for (const Handle control : controlOrder_) {
              if (source != nullptr && widget(control) == source) from = control;
            }
            InputState input = input_->capture(false);
            // Another program held the keyboard during its drag: the drop says what was held.
            input.shift = shift;
            events_->onDrop(handle, uriList, from, input);
          },
          [this, handle] {
            return events_ != nullptr && find(handle) != nullptr && events_->takesDrop(handle);
          });
      if (!(style & kControlBorder)) view->setFrameShape(QFrame::NoFrame);
      view->setVerticalScrollBarPolicy((style & kControlVScroll) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
      view->setHorizontalScrollBarPolicy((style & kControlHScroll) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
      view->setSelectionMode((style & kControlExtendedSelection)
                                 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
      return view;
    }
    case ControlClass::Static: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setFocusPolicy(Qt::NoFocus);
      label->setAlignment(((style & kControlCentered) ? Qt::AlignHCenter : Qt::AlignLeft) |
                          Qt::AlignTop);
      if (style & kControlBorder) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
      }
      return label;
    }
  }
  return nullptr;
}

Handle QtWindowSystem::createControl(Handle parent, ControlClass kind, std::string_view caption,
                                     std::uint32_t style, PixelRect rect) {
  if (parent != main_ || !widgets_->main) return kNoHandle;
  const Handle handle = next_++;
  QWidget* control = makeControl(handle, kind, style, widgets_->main);
  if (control == nullptr) return kNoHandle;
  control->setProperty(kHandleProperty, handle);
  control->setFont(QApplication::font());
  control->setGeometry(ToQRect(rect));
  widgets_->windows[handle] = Window{WindowKind::Control, kind, style, control};
  controlOrder_.push_back(handle);
  setText(handle, caption);
  control->installEventFilter(navigator_);
  control->show();
  return handle;
}

void QtWindowSystem::moveControl(Handle control, PixelRect rect) {
  const Window* entry = find(control);
  if (entry != nullptr && entry->kind == WindowKind::Control) {
    entry->widget->setGeometry(ToQRect(rect));
  }
}

void QtWindowSystem::setFont(Handle control, FontHandle font) {
  const Window* entry = find(control);
  if (entry != nullptr && entry->kind == WindowKind::Control) entry->widget->setFont(fontOf(font));
}

std::string QtWindowSystem::getText(Handle control, std::size_t maxChars) const {
  const Window* entry = find(control);
  if (entry == nullptr || entry->kind != WindowKind::Control) return {};
  QWidget* widget = entry->widget.data();
  switch (entry->controlClass) {
    case ControlClass::Button:
      return CutToChars(static_cast<QPushButton*>(widget)->text(), maxChars);
    case ControlClass::Edit:
      return CutToChars(static_cast<QLineEdit*>(widget)->text(), maxChars);
    case ControlClass::Static:
      return CutToChars(static_cast<QLabel*>(widget)->text(), maxChars);
    case ControlClass::ListBox:
      return {};
  }
  return {};
}

void QtWindowSystem::setText(Handle control, std::string_view text) {
  const Window* entry = find(control);
  if (entry == nullptr || entry->kind != WindowKind::Control) return;
  QWidget* widget = entry->widget.data();
  switch (entry->controlClass) {
    case ControlClass::Button:
      static_cast<QPushButton*>(widget)->setText(ToQString(text));
      break;
    case ControlClass::Edit:
      static_cast<QLineEdit*>(widget)->setText(ToQString(text));
      break;
    case ControlClass::Static: {
      // The status field gets its text at every entry of a walk, mostly the same one.
      auto* label = static_cast<QLabel*>(widget);
      const QString shown = ToQString(text);
      if (shown != label->text()) label->setText(shown);
      break;
    }
    case ControlClass::ListBox:
      break;
  }
}

void QtWindowSystem::limitText(Handle edit, std::size_t maxChars) {
  if (auto* line = static_cast<QLineEdit*>(controlWidget(edit, ControlClass::Edit))) {
    LimitTyping(*line, maxChars);
  }
}

void QtWindowSystem::setPushed(Handle button, bool pushed) {
  if (auto* widget = static_cast<QPushButton*>(controlWidget(button, ControlClass::Button))) {
    widget->setDown(pushed);
  }
}

void QtWindowSystem::invalidate(Handle window) {
  if (QWidget* widget = this->widget(window)) widget->update();
}

void QtWindowSystem::paintNow(Handle window) {
  QWidget* widget = this->widget(window);
  if (widget == nullptr || !widget->isVisible()) return;
  // A window the display has not yet shown paints nowhere; it appears a few round trips after
  // it was mapped.
  QElapsedTimer clock;
  clock.start();
  while (widget->windowHandle() != nullptr && !widget->windowHandle()->isExposed() &&
         clock.elapsed() < kExposeWaitMs) {
    processExcludingInput(kExposeSliceMs);
  }
  widget->repaint();
  processExcludingInput(0);  // hands the picture to the display
}

void QtWindowSystem::setFocus(Handle control) {
  QWidget* target = widget(control);
  if (target == nullptr) return;
  // Qt moves the real focus only inside the active window; elsewhere it just remembers the
  // focus child and sends no focus-out. The edit that had it is told either way, at once.
  QWidget* previous = target->window()->focusWidget();
  const Handle previousHandle =
      previous != nullptr ? previous->property(kHandleProperty).value<Handle>() : kNoHandle;
  const int reportsBefore = killFocusReports_;
  target->setFocus(Qt::OtherFocusReason);
  if (previousHandle != control && reportsBefore == killFocusReports_ &&
      controlWidget(previousHandle, ControlClass::Edit) != nullptr) {
    notify(previousHandle, Notification::EnKillFocus, false);
  }
}

Handle QtWindowSystem::focus() const {
  for (const QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    const QVariant handle = widget->property(kHandleProperty);
    if (handle.isValid()) {
      const Handle value = handle.value<Handle>();
      return find(value) != nullptr ? value : kNoHandle;
    }
  }
  return kNoHandle;
}

// ---- Lists ----

void QtWindowSystem::setListLines(Handle list, std::vector<std::string> lines) {
  if (LineListView* view = this->list(list)) view->replaceLines(std::move(lines));
}

int QtWindowSystem::lineCount(Handle list) const {
  const LineListView* view = this->list(list);
  return view != nullptr ? view->lines().lineCount() : 0;
}

void QtWindowSystem::setLineText(Handle list, int line, std::string_view text) {
  if (LineListView* view = this->list(list)) view->lines().setLine(line, std::string(text));
}

bool QtWindowSystem::isLineSelected(Handle list, int line) const {
  const LineListView* view = this->list(list);
  return view != nullptr && view->isLineSelected(line);
}

void QtWindowSystem::setLineSelected(Handle list, int line, bool selected) {
  if (LineListView* view = this->list(list)) view->setLineSelected(line, selected);
}

std::vector<int> QtWindowSystem::selectedLines(Handle list) const {
  const LineListView* view = this->list(list);
  return view != nullptr ? view->selectedLines() : std::vector<int>{};
}

int QtWindowSystem::currentLine(Handle list) const {
  const LineListView* view = this->list(list);
  return view != nullptr ? view->currentLine() : -1;
}

void QtWindowSystem::setCurrentLine(Handle list, int line) {
  if (LineListView* view = this->list(list)) view->setCurrentLine(line);
}

void QtWindowSystem::setHorizontalExtent(Handle list, int pixels) {
  if (LineListView* view = this->list(list)) view->setHorizontalExtent(pixels);
}

void QtWindowSystem::patchListLines(Handle list, const LinePatch& patch) {
  if (LineListView* view = this->list(list)) view->patchLines(patch);
}

std::vector<LineRun> QtWindowSystem::takeSelectionChanges(Handle list) {
  LineListView* view = this->list(list);
  return view != nullptr ? view->takeChanges() : std::vector<LineRun>{};
}

// ---- Dialogs ----

TemplateDialog* QtWindowSystem::makeDialog(const DialogTemplate& dialog, Handle owner,
                                           Handle handle, DialogProcedure& procedure, bool modal) {
  QWidget* parent = ownerWidget(owner);
  const QRect offset = DialogUnitsToPixels(dialog.rect, BaseUnitsOf(QApplication::font()));
  QPoint origin;
  if (parent != nullptr) origin = parent->mapToGlobal(QPoint(0, 0));
  auto* made =
      new TemplateDialog(dialog, parent, origin + offset.topLeft(), handle, procedure, modal);
  made->setProperty(kHandleProperty, handle);
  made->setPaintNow([pacer = pacer_.get()] { return pacer->paintDue(); });
  widgets_->windows[handle] =
      Window{modal ? WindowKind::Modal : WindowKind::Modeless, ControlClass::Static, 0, made};
  return made;
}

int QtWindowSystem::runModal(const DialogTemplate* dialog, Handle owner,
                             DialogProcedure& procedure) {
  if (dialog == nullptr) return -1;
  beforeEvents();
  const UserWait wait(*this);
  const Handle handle = next_++;
  QPointer<TemplateDialog> made = makeDialog(*dialog, owner, handle, procedure, true);
  made->setWindowModality(made->parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  made->initialise();
  int result = -1;
  if (made && made->endResult()) {
    result = *made->endResult();
  } else if (made) {
    result = made->exec();
    if (made && made->endResult()) result = *made->endResult();
  }
  widgets_->windows.erase(handle);
  delete made.data();
  return result;
}

Handle QtWindowSystem::openModeless(const DialogTemplate* dialog, Handle owner,
                                    DialogProcedure& procedure) {
  if (dialog == nullptr) return kNoHandle;
  const Handle handle = next_++;
  TemplateDialog* made = makeDialog(*dialog, owner, handle, procedure, false);
  made->initialise();
  // A window manager gives a new window the keyboard, and Qt then sent the keys typed into a
  // prompt opened just after it (a copy's "Dupliziere als") to the wrong window, where they
  // were lost. A modeless window (a walk's progress) is shown without taking the keyboard, and
  // below a modal one that is up.
  made->setAttribute(Qt::WA_ShowWithoutActivating);
  made->show();
  if (QWidget* modal = QApplication::activeModalWidget()) modal->raise();
  made->repaint();
  return handle;
}

DialogItems* QtWindowSystem::modelessItems(Handle dialog) {
  const Window* entry = find(dialog);
  if (entry == nullptr || entry->kind != WindowKind::Modeless) return nullptr;
  return static_cast<TemplateDialog*>(entry->widget.data());
}

void QtWindowSystem::closeModeless(Handle dialog) {
  const Window* entry = find(dialog);
  if (entry == nullptr || entry->kind != WindowKind::Modeless) return;
  static_cast<TemplateDialog*>(entry->widget.data())->detachProcedure();
  discard(dialog);
}

// ---- Viewer ----

bool QtWindowSystem::openViewer(Handle owner, std::unique_ptr<ViewerContent> content) {
  auto* window = new QtViewerWindow(ownerWidget(owner), std::move(content));
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

// ---- Boxes ----

MessageResult QtWindowSystem::messageBox(Handle owner, std::string_view text,
                                         std::string_view caption, MessageButtons buttons,
                                         MessageIcon icon) {
  beforeEvents();
  const UserWait wait(*this);
  return ShowMessageBox(ownerWidget(owner), text, caption, buttons, icon);
}

std::optional<std::string> QtWindowSystem::openFileDialog(Handle owner, std::string_view title,
                                                          const std::vector<FileFilter>& filters,
                                                          std::string_view initialName,
                                                          std::size_t maxChars) {
  beforeEvents();
  const UserWait wait(*this);
  return ShowOpenFileDialog(ownerWidget(owner), title, filters, initialName, maxChars);
}

bool QtWindowSystem::chooseFont(Handle owner, LogFont& font) {
  beforeEvents();
  const UserWait wait(*this);
  const bool translated = QCoreApplication::removeTranslator(translator_.get());
  const bool chosen = ShowFontDialog(ownerWidget(owner), font, QApplication::font());
  if (translated) QCoreApplication::installTranslator(translator_.get());
  return chosen;
}

std::int64_t QtWindowSystem::userWaitMilliseconds() const {
  const std::int64_t open = userWaitDepth_ > 0 ? SteadyMilliseconds() - userWaitBegan_ : 0;
  return userWaitFinished_ + open;
}

// ---- Fonts and cursor ----

QFont QtWindowSystem::fontOf(FontHandle font) const {
  const auto found = widgets_->fonts.find(font);
  return found != widgets_->fonts.end() ? found->second : QApplication::font();
}

FontHandle QtWindowSystem::createFont(const LogFont& font) {
  if (IsUnset(font)) return kSystemFont;
  const FontHandle handle = nextFont_++;
  widgets_->fonts[handle] = FontFromLogFont(font, QApplication::font());
  return handle;
}

void QtWindowSystem::destroyFont(FontHandle font) { widgets_->fonts.erase(font); }

TextMetrics QtWindowSystem::textMetrics(FontHandle font) const {
  const QFont qfont = fontOf(font);
  const QFontMetrics metrics(qfont);
  if (!IsFixedPitch(qfont)) return {metrics.height(), metrics.averageCharWidth()};
  // Lists size their horizontal extent as characters x this width, so for a fixed pitch it is
  // the advance every character has rather than Qt's average, which need not be it. The advance
  // is often fractional (7.19 px) and QFontMetrics would round it to the nearest pixel, making
  // a long line's extent short; rounded up, the extent always reaches the line's end.
  const qreal advance = QFontMetricsF(qfont).horizontalAdvance(QLatin1Char('0'));
  return {metrics.height(), std::max(1, static_cast<int>(std::ceil(advance)))};
}

void QtWindowSystem::setCursor(CursorShape shape) {
  const bool wait = shape == CursorShape::Wait;
  if (wait == waitCursor_) return;
  waitCursor_ = wait;
  if (wait) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

// ---- The message loop ----

int QtWindowSystem::runMessageLoop() {
  if (pendingQuit_) {
    const int code = *pendingQuit_;
    pendingQuit_.reset();
    return code;
  }
  QEventLoop loop;
  loops_.push_back(&loop);
  const int code = loop.exec();
  loops_.pop_back();
  return code;
}

void QtWindowSystem::postQuit(int code) {
  if (loops_.empty()) {
    pendingQuit_ = code;
  } else {
    loops_.back()->exit(code);
  }
}

namespace {

std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void QtWindowSystem::pump() {
  beforeEvents();
  const bool outer = pacer_->beginPump();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  pacer_->endPump(outer);
  pumpedAt_ = SteadyNanoseconds();
}

bool QtWindowSystem::pumpDue() const {
  constexpr std::int64_t kInterval = std::int64_t{kBusyPumpIntervalMs} * 1'000'000;
  return pumpedAt_ == 0 || SteadyNanoseconds() - pumpedAt_ >= kInterval;
}

void QtWindowSystem::pumpWhenDue() {
  if (pumpDue()) pump();
}

void QtWindowSystem::waitAndPump() {
  beforeEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtWindowSystem::pumpExcludingInput(int timeoutMs) {
  beforeEvents();
  // Unlike the start's paint, which keeps the user's first keys, the wait drops what is aimed
  // at the main window (see qt_input_drop.h): all events are handled, so nothing is left to be
  // replayed when the program has ended.
  inputDrop_->begin(widgets_->main.data());
  if (timeoutMs > 0) {
    QTimer limit;  // bounds the wait: its expiry is an event, so processEvents returns by then
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  } else {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  inputDrop_->end();
}

void QtWindowSystem::processExcludingInput(int timeoutMs) {
  beforeEvents();
  if (timeoutMs > 0) {
    // The timer only bounds the wait: its expiry is an event, so processEvents returns by then.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  } else {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // The X connection sets the input it holds back aside (a close request counts as input) and
  // offers it again only when the display sends something new: without a wake-up, a click or a
  // close that came during the wait would sit there until the mouse moves.
  if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) {
    dispatcher->wakeUp();
  }
}

}  // namespace fenrik
