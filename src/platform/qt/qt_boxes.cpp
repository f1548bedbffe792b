#include "platform/qt/qt_boxes.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <optional>

#include "platform/qt/qt_font_mapping.h"
#include "platform/qt/qt_text.h"

namespace fenrik {

MessageResult ShowMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons, MessageIcon icon) {
  QMessageBox box(owner);
  box.setObjectName(QStringLiteral("FenrikMessageBox"));
  box.setWindowTitle(ToQString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(NewlinesFromCrLf(text));
  box.setIcon(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon);

  struct Choice {
    const char* text;
    QMessageBox::ButtonRole role;
    MessageResult result;
  };
  std::vector<Choice> choices;
  switch (buttons) {
    case MessageButtons::Ok:
      choices = {{"OK", QMessageBox::AcceptRole, MessageResult::Ok}};
      break;
    case MessageButtons::RetryCancel:
      choices = {{"Wiederholen", QMessageBox::AcceptRole, MessageResult::Retry},
                 {"Abbrechen", QMessageBox::RejectRole, MessageResult::Cancel}};
      break;
    case MessageButtons::RetrySkipCancel:
      // One role for all four: the box keeps them in this order, whatever the style's layout
      // does with roles, so Tab goes from Wiederholen to Überspringen as they read.
      choices = {{"Wiederholen", QMessageBox::ActionRole, MessageResult::Retry},
                 {"Überspringen", QMessageBox::ActionRole, MessageResult::Skip},
                 {"Alle überspringen", QMessageBox::ActionRole, MessageResult::SkipAll},
                 {"Abbrechen", QMessageBox::ActionRole, MessageResult::Cancel}};
      break;
    case MessageButtons::YesNo:
      choices = {{"Ja", QMessageBox::YesRole, MessageResult::Yes},
                 {"Nein", QMessageBox::NoRole, MessageResult::No}};
      break;
  }
  std::vector<QPushButton*> made;
  for (const Choice& choice : choices) {
    made.push_back(box.addButton(QString::fromUtf8(choice.text), choice.role));
  }
  // The first button is the default; Escape and the close box take the last (OK alone, Cancel
  // or No), the answer that changes nothing.
  box.setDefaultButton(made.front());
  box.setEscapeButton(made.back());
  box.exec();
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (box.clickedButton() == made[i]) return choices[i].result;
  }
  return choices.back().result;
}

QString FileDialogFilter(const FileFilter& filter) {
  QStringList patterns;
  for (QString pattern : ToQString(filter.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    pattern = pattern.trimmed();
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    if (!pattern.isEmpty()) patterns.push_back(pattern);
  }
  if (patterns.isEmpty()) patterns.push_back(QStringLiteral("*"));
  return ToQString(filter.description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
         QLatin1Char(')');
}

namespace {

// Hides the files the user may not run while a type that lists programs only is chosen;
// directories stay, so that the user can still go anywhere.
class ExecutablesOnly final : public QSortFilterProxyModel {
 public:
  void setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (!active_) return true;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }

 private:
  bool active_ = false;
};

}  // namespace

std::optional<std::string> ShowOpenFileDialog(QWidget* owner, std::string_view title,
                                              const std::vector<FileFilter>& filters,
                                              std::string_view initialName, std::size_t maxChars) {
  QFileDialog dialog(owner, ToQString(title));
  dialog.setObjectName(QStringLiteral("FenrikFileDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::ReadOnly, false);
  // Type lists are matched without regard to case, as names on the old drives were.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  QStringList nameFilters;
  QStringList programFilters;
  for (const FileFilter& filter : filters) {
    nameFilters.push_back(FileDialogFilter(filter));
    if (filter.executablesOnly) programFilters.push_back(nameFilters.back());
  }
  // The proxy works on Qt's own dialog only, which is the one this program shows.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* executables = new ExecutablesOnly;
  dialog.setProxyModel(executables);  // the dialog owns it from here
  QObject::connect(&dialog, &QFileDialog::filterSelected, executables,
                   [executables, programFilters](const QString& chosen) {
                     executables->setActive(programFilters.contains(chosen));
                   });
  if (!nameFilters.isEmpty()) {
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.front());
    executables->setActive(programFilters.contains(nameFilters.front()));
  }
  const QString initial = ToQString(initialName);
  if (!initial.isEmpty()) {
    const QFileInfo start(initial);
    if (start.isDir()) {
      dialog.setDirectory(start.absoluteFilePath());
    } else {
      if (initial.contains(QLatin1Char('/'))) dialog.setDirectory(start.absolutePath());
      dialog.selectFile(start.fileName());
    }
  }
  while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const QString chosen = QDir::cleanPath(dialog.selectedFiles().front());
    if (CodePointCount(chosen) <= maxChars) return ToUtf8(chosen);
    ShowMessageBox(&dialog,
                   "Der Pfad ist zu lang (höchstens " + std::to_string(maxChars) +
                       " Zeichen):\r\n" + ToUtf8(chosen),
                   "Fehler", MessageButtons::Ok, MessageIcon::Stop);
  }
  return std::nullopt;
}

namespace {

// QFontDialog looks the current font's style up by its translated name among the untranslated
// style names of the font files; under Qt's German translation it misses and quietly picks the
// first style (a bold font comes back as "Oblique"). The dialog therefore runs untranslated and
// gets its German labels here.
void GermanFontDialogLabels(QFontDialog& dialog) {
  struct Label {
    const char* english;
    const char* german;
  };
  static const Label kLabels[] = {
      {"&Font", "&Schriftart"},
      {"Font st&yle", "Schrifts&til"},
      {"&Size", "&Größe"},
      {"Wr&iting System", "Schrifts&ystem"},
      {"Sample", "Beispiel"},
      {"Effects", "Effekte"},
      {"Cancel", "Abbrechen"},
      {"&Cancel", "&Abbrechen"},
      {"OK", "OK"},
      {"&OK", "&OK"},
  };
  const auto german = [](const QString& text) -> std::optional<QString> {
    for (const Label& label : kLabels) {
      if (text == QLatin1String(label.english)) return QString::fromUtf8(label.german);
    }
    return std::nullopt;
  };
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (auto text = german(label->text())) label->setText(*text);
  }
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
    if (auto text = german(box->title())) box->setTitle(*text);
  }
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (auto text = german(button->text())) button->setText(*text);
  }
  dialog.setWindowTitle(QStringLiteral("Schriftart wählen"));
}

class RelabelAfter : public QObject {
 public:
  explicit RelabelAfter(QFontDialog& dialog) : dialog_(dialog) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange) {
      QTimer::singleShot(0, &dialog_, [dialog = &dialog_] { GermanFontDialogLabels(*dialog); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QFontDialog& dialog_;
};

// The font with the family the system draws it in. The dialog selects its list entries by
// family name: a font named by an alias ("Sans Serif", the application font without a desktop
// theme) or by its pitch alone (the lists' fixed font) matches none, and the dialog showed no
// family and an empty sample.
QFont DrawnFont(const QFont& font) {
  QFont drawn = font;
  drawn.setFamilies({QFontInfo(font).family()});
  return drawn;
}

}  // namespace

bool ShowFontDialog(QWidget* owner, LogFont& font, const QFont& systemFont) {
  QFontDialog dialog(DrawnFont(IsUnset(font) ? systemFont : FontFromLogFont(font, systemFont)),
                     owner);
  dialog.setObjectName(QStringLiteral("FenrikFontDialog"));
  // The dialog sets its own texts again when shown or retranslated; ours follow right after.
  RelabelAfter relabel(dialog);
  dialog.installEventFilter(&relabel);
  GermanFontDialogLabels(dialog);
  dialog.setOption(QFontDialog::DontUseNativeDialog, true);
  dialog.setOption(QFontDialog::ScalableFonts, true);
  dialog.setOption(QFontDialog::NonScalableFonts, true);
  // Effects (underline, strike-out) are not offered; the box that holds them goes.
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
    if (!box->findChildren<QCheckBox*>().isEmpty()) box->hide();
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  QFont chosen = dialog.selectedFont();
  chosen.setUnderline(font.underline != 0);
  chosen.setStrikeOut(font.strikeOut != 0);
  font = LogFontFromFont(chosen, font);
  return true;
}

}  // namespace fenrik
