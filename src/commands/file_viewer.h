// "Anzeigen": the current file of the active pane in a viewer window of its own, as text
// (UTF-8 or Windows-1252) or as hex. The document reads only what a page shows, through the
// file opened for viewing, so a file of many gigabytes opens at once.
//
// Text rows end at a line feed (a CR before it is dropped); a line longer than
// kMaxLineBytes is broken there. With wrapping on, a row also ends at the window's width;
// without, the view shifts sideways with Left and Right. Tabs go to the next multiple of 8,
// other control characters show as "·", bytes that are no UTF-8 as U+FFFD. Hex rows hold 16
// bytes with their offset and their characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "platform/file_view.h"
#include "platform/viewer_content.h"

namespace fenrik {

void ViewFileCommand(CommandContext& context);  // 58 "Anzeigen"

inline constexpr std::size_t kMaxLineBytes = 4096;

enum class ViewerEncoding : std::uint8_t { Utf8, Windows1252 };

class ViewerDocument final : public ViewerContent {
 public:
  // name is the file's name as the window shows it. The first bytes decide the start: hex when
  // they hold a NUL byte, else text, in UTF-8 when they are valid UTF-8.
  ViewerDocument(std::unique_ptr<ViewedFile> file, std::string name);
  ~ViewerDocument() override;

  ViewerPage Page(int rows, int columns) override;
  void Key(ViewerKey key, int rows, int columns) override;
  FindResult Find(std::string_view query, int rows, int columns, const FindProgress& progress,
                  std::string& message) override;

  // The state a window does not see directly; for tests.
  std::uint64_t top() const { return top_; }
  bool hex() const { return hex_; }
  bool wrap() const { return wrap_; }
  ViewerEncoding encoding() const { return encoding_; }

 private:
  struct Row;
  class ByteWindow;

  Row LayTextRow(std::uint64_t offset, int columns) const;
  Row LayHexRow(std::uint64_t offset) const;
  Row LayRow(std::uint64_t offset, int columns) const;
  std::uint64_t LineStartOf(std::uint64_t offset) const;
  std::uint64_t PreviousRowStart(std::uint64_t offset, int columns) const;
  std::uint64_t RowStartContaining(std::uint64_t offset, int columns) const;
  std::uint64_t EndTop(int rows, int columns) const;
  void Realign(int columns);
  std::string ModeText() const;

  std::unique_ptr<ViewedFile> file_;
  std::unique_ptr<ByteWindow> window_;
  std::string name_;
  std::uint64_t size_ = 0;
  std::uint64_t top_ = 0;
  int leftColumn_ = 0;
  bool hex_ = false;
  bool wrap_ = true;
  ViewerEncoding encoding_ = ViewerEncoding::Utf8;
  std::uint64_t matchStart_ = 0;
  std::uint64_t matchLength_ = 0;  // 0: no hit shown
  std::uint64_t matchTop_ = 0;     // the top that brought the hit into view
};

// The bytes of a search query: "#41 42 0a" as hex (spaces anywhere), anything else as text.
// False with a German reason for a malformed or empty query.
bool ParseFindQuery(std::string_view query, ViewerEncoding encoding, std::string& bytes,
                    bool& foldCase, std::string& reason);

}  // namespace fenrik
