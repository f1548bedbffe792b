/*
 * Shows a ViewerContent page by page in a top-level window and turns keys and wheel turns into
 * calls on it. The scroll position lives in the content: a handled key changes it there and
 * requests a repaint, and paintEvent then fetches the page anew for the current size. A search
 * runs synchronously in FindAgain, whose progress callback lets events through. The key, wheel and
 * close handlers can therefore be entered while Find is still on the stack, and they test
 * searching_ first.
 */
#include "platform/qt/qt_viewer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "platform/qt/qt_boxes.h"
#include "platform/qt/qt_text.h"

namespace fenrik {

namespace {

constexpr int kMargin = 4;
// A search lets the window's events through this often, so Escape can stop it.
constexpr int kSearchPumpMs = 50;

// An empty result means the key is not the viewer's, and keyPressEvent hands it to QWidget.
std::optional<ViewerKey> KeyOf(const QKeyEvent& event) {
  const bool control = (event.modifiers() & Qt::ControlModifier) != 0;
  switch (event.key()) {
    case Qt::Key_Up: return ViewerKey::LineUp;
    case Qt::Key_Down: return ViewerKey::LineDown;
    case Qt::Key_PageUp: return ViewerKey::PageUp;
    case Qt::Key_PageDown:
    case Qt::Key_Space: return ViewerKey::PageDown;
    case Qt::Key_Home: return ViewerKey::Home;
    case Qt::Key_End: return ViewerKey::End;
    case Qt::Key_Left: return ViewerKey::Left;
    case Qt::Key_Right: return ViewerKey::Right;
    case Qt::Key_F4: return ViewerKey::ToggleHex;
    case Qt::Key_F8: return ViewerKey::ToggleEncoding;
    case Qt::Key_F2: return ViewerKey::ToggleWrap;
    default: break;
  }
  if (control && event.key() == Qt::Key_Home) return ViewerKey::Home;
  return std::nullopt;
}

}  // namespace

QtViewerWindow::QtViewerWindow(QWidget* parent, std::unique_ptr<ViewerContent> content)
    : QWidget(parent, Qt::Window), content_(std::move(content)) {
  // An accepted close deletes the window, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  // Qt no longer clears the background, so paintEvent must fill the whole area itself or old
  // pixels stay visible.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetrics metrics(font());
  // Room for 100 characters and 36 lines, of which rows() leaves 35 to the content, unless the
  // clipping to the screen below makes the window smaller.
  const int width = 2 * kMargin + metrics.horizontalAdvance(QLatin1Char('M')) * 100;
  const int height = 2 * kMargin + metrics.lineSpacing() * 36;
  QRect area(0, 0, width, height);
  if (const QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen()) {
    area = area.intersected(screen->availableGeometry().adjusted(0, 0, -40, -60));
  }
  resize(area.size());
  ShowTitle(content_->Page(rows(), columns()));
}

QtViewerWindow::~QtViewerWindow() = default;

int QtViewerWindow::rows() const {
  // For a height of 100 and a line spacing of 20 this is 92 / 20 = 4 lines, less the status line:
  // 3. A tiny window still reports one row, so the content is never asked for an empty page.
  const QFontMetrics metrics(font());
  // The last line is the status line.
  return std::max(1, (height() - 2 * kMargin) / metrics.lineSpacing() - 1);
}

int QtViewerWindow::columns() const {
  const QFontMetrics metrics(font());
  return std::max(1, (width() - 2 * kMargin) / std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))));
}

void QtViewerWindow::ShowTitle(const ViewerPage& page) { setWindowTitle(ToQString(page.title)); }

void QtViewerWindow::paintEvent(QPaintEvent* event) {
  static_cast<void>(event);
  const ViewerPage page = content_->Page(rows(), columns());
  QPainter painter(this);
  const QPalette colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Base));
  const QFontMetrics metrics(font());
  const int lineHeight = metrics.lineSpacing();
  int y = kMargin;
  for (const ViewerLine& line : page.lines) {
    const QString text = ToQString(line.text);
    if (line.markStart >= 0 && line.markLength > 0) {
      // Marks are counted in code points, but QString is cut in UTF-16 units. In an emoji followed
      // by "abc", a mark at 1 of length 2 gives from 2 and to 4, which is "ab".
      const qsizetype from = Utf16Offset(text, static_cast<std::size_t>(line.markStart));
      const qsizetype to =
          Utf16Offset(text, static_cast<std::size_t>(line.markStart + line.markLength));
      const int x = kMargin + metrics.horizontalAdvance(text.left(from));
      const int w = metrics.horizontalAdvance(text.mid(from, to - from));
      // Drawn before the text, which would otherwise be covered.
      painter.fillRect(x, y, w, lineHeight, colours.color(QPalette::Highlight));
    }
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(kMargin, y + metrics.ascent(), text);
    y += lineHeight;
  }
  // Measured from the bottom edge, so the status line stays put when the page has few lines. The
  // filled band starts one pixel above it and ends exactly at the window's lower edge.
  const int statusY = height() - kMargin - lineHeight;
  painter.fillRect(0, statusY - 1, width(), lineHeight + kMargin + 1,
                   colours.color(QPalette::Window));
  painter.setPen(colours.color(QPalette::WindowText));
  painter.drawText(kMargin, statusY + metrics.ascent(), ToQString(page.status));
  painter.end();
  ShowTitle(page);
  if (painted_) painted_();
}

void QtViewerWindow::keyPressEvent(QKeyEvent* event) {
  // These keys arrive through processEvents in FindAgain. All but Escape are swallowed, so that
  // nothing moves the content or starts a second search while Find is working on it.
  if (searching_) {
    if (event->key() == Qt::Key_Escape) cancelSearch_ = true;
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_F) {
    AskAndFind();
    return;
  }
  if (event->key() == Qt::Key_F3 || event->key() == Qt::Key_F7) {
    // F3 repeats the last query and asks only when there is none; F7 asks each time.
    if (query_.empty() || event->key() == Qt::Key_F7) {
      AskAndFind();
    } else {
      FindAgain();
    }
    return;
  }
  if (const std::optional<ViewerKey> key = KeyOf(*event)) {
    content_->Key(*key, rows(), columns());
    update();
    return;
  }
  QWidget::keyPressEvent(event);
}

void QtViewerWindow::wheelEvent(QWheelEvent* event) {
  if (searching_) return;
  // A notch is 120; touchpads send parts of one, which add up.
  wheelRest_ += event->angleDelta().y();
  // Two turns of 90 give no notch with 90 left over, then 180: one notch with 60 left. Division
  // and remainder both round towards zero, so turning the other way adds up alike.
  const int notches = wheelRest_ / 120;
  wheelRest_ %= 120;
  if (notches == 0) return;
  const ViewerKey key = notches > 0 ? ViewerKey::LineUp : ViewerKey::LineDown;
  const int lines = std::abs(notches) * std::max(1, QApplication::wheelScrollLines());
  for (int i = 0; i < lines; ++i) content_->Key(key, rows(), columns());
  update();
  event->accept();
}

void QtViewerWindow::closeEvent(QCloseEvent* event) {
  // A search runs inside a key handler; the window goes once it has stopped.
  if (searching_) {
    // The progress callback now answers false. Once Find has returned, FindAgain calls close()
    // again, and that second close event is let through.
    cancelSearch_ = true;
    closeAfterSearch_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void QtViewerWindow::AskAndFind() {
  QInputDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Suchen"));
  dialog.setLabelText(QStringLiteral("Text, oder Bytes in Hex mit # davor (#41 42 0A):"));
  dialog.setTextValue(ToQString(query_));
  dialog.setOkButtonText(QStringLiteral("Suchen"));
  dialog.setCancelButtonText(QStringLiteral("Abbruch"));
  // Cancelling keeps the old query, so F3 can still repeat it.
  if (dialog.exec() != QDialog::Accepted) return;
  query_ = dialog.textValue().toStdString();
  FindAgain();
}

// Runs Find to its end before returning. The flags are set first because the handlers entered
// during the search depend on them.
void QtViewerWindow::FindAgain() {
  searching_ = true;
  cancelSearch_ = false;
  QElapsedTimer sincePump;
  sincePump.start();
  const QString title = windowTitle();
  const FindProgress progress = [&](std::uint64_t done, std::uint64_t total) {
    // Find may report progress as often as it likes: between two pumps a call costs little more
    // than reading the clock.
    if (sincePump.elapsed() >= kSearchPumpMs) {
      // An empty total counts as finished, which also avoids dividing by zero; 1 of 3 shows as 33.
      const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
      setWindowTitle(QStringLiteral("Suche … %1 % (Esc bricht ab)").arg(percent));
      // May run this window's own handlers, which set cancelSearch_; the return below passes that
      // on to Find at once.
      QApplication::processEvents();
      sincePump.restart();
    }
    return !cancelSearch_;
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string message;
  const FindResult result = content_->Find(query_, rows(), columns(), progress, message);
  QApplication::restoreOverrideCursor();
  // Must be cleared before close(), or closeEvent would postpone the close once more.
  searching_ = false;
  if (closeAfterSearch_) {
    close();
    return;
  }
  // Takes the percentage out of the title; the repaint requested next sets the title of the page
  // then shown.
  setWindowTitle(title);
  update();
  // Other results, such as a hit, need no box: the repaint shows where the content now stands.
  if (result == FindResult::BadQuery || result == FindResult::NotFound ||
      result == FindResult::ReadError) {
    ShowMessageBox(this, message, "Fenrik-Information", MessageButtons::Ok, MessageIcon::None);
  }
}

}  // namespace fenrik
