// The system's own boxes: message boxes with German buttons, the file-open dialog and the font
// dialog.
#pragma once

#include <QFont>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

class QWidget;

namespace fenrik {

MessageResult ShowMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                             MessageButtons buttons, MessageIcon icon);

// A type list entry as QFileDialog reads it: "Programme (*.COM *.EXE)". "*.*" means every name,
// with or without a dot, so it becomes "*".
QString FileDialogFilter(const FileFilter& filter);

std::optional<std::string> ShowOpenFileDialog(QWidget* owner, std::string_view title,
                                              const std::vector<FileFilter>& filters,
                                              std::string_view initialName, std::size_t maxChars);

// Run it without Qt's translations installed (see the .cpp); its labels are German anyway.
bool ShowFontDialog(QWidget* owner, LogFont& font, const QFont& systemFont);

}  // namespace fenrik
