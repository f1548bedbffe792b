// "Anzeigen": the current file of the active pane in a viewer window of its own, as text
// (UTF-8 or Windows-1252) or as hex. The document reads only what a page shows, through the
// file opened for viewing, so a file of many gigabytes opens at once.
//
// Text rows end at a line feed (a CR before it is dropped); a line longer than
// kMaxLineBytes is broken there, and from 64 KiB into a line on, rows also break at every
// multiple of kMaxLineBytes of the file, so that the rows around any place of a line of
// gigabytes are found from the bytes near it. With wrapping on, a row also ends at the window's width;
// without, the view shifts sideways with Left and Right. Tabs go to the next multiple of 8,
// other control characters show as "·", bytes that are no UTF-8 as U+FFFD; a wide East Asian
// character or emoji takes two columns. Hex rows hold 16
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
  std::uint64_t rowsLaid() const { return rowsLaid_; }  // text rows laid out so far

 private:
  struct Row;
  struct RowRun;
  class ByteWindow;

  Row LayTextRow(std::uint64_t offset, int columns) const;
  Row LayTextRowIn(std::uint64_t offset, std::string_view data, int columns) const;
  bool BreaksAt(std::uint64_t grid) const;
  std::uint64_t LastLineFeed(std::uint64_t from, std::uint64_t to) const;
  Row LayHexRow(std::uint64_t offset) const;
  Row LayRow(std::uint64_t offset, int columns) const;
  std::uint64_t LineStartOf(std::uint64_t offset) const;
  std::uint64_t PreviousRowStart(std::uint64_t offset, int columns) const;
  std::uint64_t RowStartContaining(std::uint64_t offset, int columns) const;
  const std::vector<std::uint64_t>& RowStartsFrom(std::uint64_t anchor, std::uint64_t until,
                                                  int columns) const;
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
  // The rows of the stretches last stepped through (RowStartsFrom), most recent first, and
  // the last end top with what it was worked out for.
  mutable std::vector<RowRun> runs_;
  struct EndTopMemo {
    bool valid = false;
    int rows = 0, columns = 0;
    bool hex = false, wrap = false;
    ViewerEncoding encoding = ViewerEncoding::Utf8;
    std::uint64_t top = 0;
  };
  mutable EndTopMemo endTop_;
  mutable std::uint64_t rowsLaid_ = 0;
  // A stretch of the file known to hold no line feed (LastLineFeed); empty at first.
  mutable std::uint64_t plainFrom_ = 0;
  mutable std::uint64_t plainTo_ = 0;
};

// The bytes of a search query: "#41 42 0a" as hex (spaces anywhere), anything else as text.
// False with a German reason for a malformed or empty query.
bool ParseFindQuery(std::string_view query, ViewerEncoding encoding, std::string& bytes,
                    bool& foldCase, std::string& reason);

}  // namespace fenrik
