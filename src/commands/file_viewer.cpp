// Sections: the byte window; layout of rows; the document's keys and pages; search; the
// command.
#include "commands/file_viewer.h"

#include <algorithm>
#include <cstring>

#include "commands/file_step.h"
#include "panes/shown_names.h"
#include "util/char_width.h"
#include "util/path.h"
#include "util/text.h"

namespace fenrik {

// ---- The byte window ---------------------------------------------------------------------

// One stretch of the file in memory: a page asks for a few hundred kilobytes at most, so one
// window of a megabyte around the view serves every page, key and step back.
class ViewerDocument::ByteWindow {
 public:
  static constexpr std::size_t kSize = 1024 * 1024;
  static constexpr std::size_t kBefore = 256 * 1024;

  explicit ByteWindow(ViewedFile& file) : file_(file), size_(file.Size()) {}

  // The bytes from offset on, at most length, fewer at the end of the file or after a read
  // error (readError() then says so). Valid until the next call.
  std::string_view Get(std::uint64_t offset, std::size_t length) {
    if (offset >= size_) return {};
    const std::uint64_t end = std::min<std::uint64_t>(size_, offset + length);
    if (offset < start_ || end > start_ + data_.size()) Load(offset, end);
    if (offset < start_ || offset >= start_ + data_.size()) return {};
    const std::size_t from = static_cast<std::size_t>(offset - start_);
    return std::string_view(data_).substr(from, std::min<std::size_t>(length, data_.size() - from));
  }

  bool readError() const { return readError_; }

 private:
  void Load(std::uint64_t offset, std::uint64_t end) {
    const std::uint64_t start = offset - std::min<std::uint64_t>(offset, kBefore);
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(size_ - start, std::max<std::uint64_t>(kSize, end - start)));
    data_.resize(wanted);
    std::size_t got = 0;
    readError_ = file_.ReadAt(start, data_.data(), wanted, got) != 0;
    data_.resize(got);
    start_ = start;
  }

  ViewedFile& file_;
  std::uint64_t size_;
  std::uint64_t start_ = 0;
  std::string data_;
  bool readError_ = false;
};

// ---- Layout of rows ----------------------------------------------------------------------

struct ViewerDocument::Row {
  std::uint64_t next = 0;  // where the row after it starts
  ViewerLine line;
};

namespace {

constexpr char32_t kControlShown = U'\u00B7';
constexpr char32_t kReplacement = U'\uFFFD';
constexpr int kTabWidth = 8;
constexpr int kSideStep = 8;
constexpr std::size_t kHexRow = 16;
// How far back the start of a line is looked for; a longer line is cut at this distance.
constexpr std::uint64_t kBackScan = 16 * kMaxLineBytes;
constexpr std::uint64_t kNoLineFeed = ~std::uint64_t{0};

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

struct Cell {
  char32_t ch;
  bool marked;
};

// The second cell of a character two cells wide.
constexpr char32_t kWideRest = 0;

// The characters of cells [from, from + count). A wide character cut by either edge shows as a
// blank, so that every character stays in its own cells.
void AppendCells(ViewerLine& line, const std::vector<Cell>& cells, std::size_t from,
                 std::size_t count) {
  int index = 0;
  const std::size_t end = std::min(cells.size(), from + count);
  for (std::size_t i = from; i < end; ++i) {
    const bool rest = cells[i].ch == kWideRest;
    if (rest && i != from) continue;
    const bool cutRight = i + 1 == end && end < cells.size() && cells[end].ch == kWideRest;
    if (cells[i].marked) {
      if (line.markStart < 0) line.markStart = index;
      line.markLength = index + 1 - line.markStart;
    }
    AppendUtf8(line.text, rest || cutRight ? U' ' : cells[i].ch);
    ++index;
  }
}

std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ".");
  }
  return digits;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether the sample is UTF-8; a sequence cut by the sample's end counts as valid.
bool LooksLikeUtf8(std::string_view sample) {
  std::size_t position = 0;
  while (position < sample.size()) {
    const std::size_t start = position;
    if (DecodeUtf8(sample, position) >= kRawByteBase) return sample.size() - start < 4;
  }
  return true;
}

}  // namespace

ViewerDocument::Row ViewerDocument::LayTextRowIn(std::uint64_t offset, std::string_view data,
                                                 int columns) const {
  Row row;
  const std::uint64_t markEnd = matchStart_ + matchLength_;
  std::vector<Cell> cells;
  std::size_t position = 0;
  int column = 0;
  while (position < data.size() && position < kMaxLineBytes) {
    const char byte = data[position];
    if (byte == '\n') {
      ++position;
      break;
    }
    if (byte == '\r' && position + 1 < data.size() && data[position + 1] == '\n') {
      position += 2;
      break;
    }
    std::size_t next = position;
    char32_t ch = 0;
    if (encoding_ == ViewerEncoding::Utf8) {
      ch = DecodeUtf8(data, next);
      if (ch >= kRawByteBase) ch = kReplacement;
    } else {
      ch = Cp1252ToUnicode(static_cast<std::uint8_t>(byte));
      next = position + 1;
    }
    const char32_t shown = ch == U'\t' ? U' ' : IsControl(ch) ? kControlShown : ch;
    const bool wide = ch != U'\t' && CharacterWidth(shown) == 2;
    const int width = ch == U'\t' ? kTabWidth - column % kTabWidth : wide ? 2 : 1;
    if (wrap_ && column > 0 && column + width > columns) break;
    const std::uint64_t at = offset + position;
    const bool marked = matchLength_ > 0 && at >= matchStart_ && at < markEnd;
    if (wide) {
      cells.push_back({shown, marked});
      cells.push_back({kWideRest, marked});
    } else {
      for (int i = 0; i < width; ++i) cells.push_back({shown, marked});
    }
    column += width;
    position = next;
  }
  row.next = offset + std::max<std::size_t>(position, data.empty() ? 0 : 1);
  const std::size_t from = wrap_ ? 0 : static_cast<std::size_t>(leftColumn_);
  AppendCells(row.line, cells, from, static_cast<std::size_t>(std::max(columns, 0)));
  return row;
}

// Whether a row breaks at the grid point: when the line it lies in began at least the back
// scan before it. Rows far into a long line then start on the grid, so where they lie can be
// told from the bytes near them alone, and stepping back finds the same rows as going forward.
bool ViewerDocument::BreaksAt(std::uint64_t grid) const {
  if (grid < kBackScan || grid > size_) return false;
  return LastLineFeed(grid - kBackScan, grid) == kNoLineFeed;
}

// The offset of the last line feed in [from, to), or kNoLineFeed. Bytes that cannot be read
// count as none. A stretch found without one is kept: every step back in a long line asks
// about nearly the same bytes again, and only what lies outside the stretch is looked at.
std::uint64_t ViewerDocument::LastLineFeed(std::uint64_t from, std::uint64_t to) const {
  const auto scan = [this](std::uint64_t a, std::uint64_t b) {
    const std::string_view data = window_->Get(a, static_cast<std::size_t>(b - a));
    const std::size_t at = data.rfind('\n');
    return at == std::string_view::npos ? kNoLineFeed : a + at;
  };
  if (from >= to) return kNoLineFeed;
  if (plainTo_ <= plainFrom_ || to < plainFrom_ || from > plainTo_) {
    const std::uint64_t found = scan(from, to);
    plainFrom_ = found == kNoLineFeed ? from : found + 1;
    plainTo_ = to;
    return found;
  }
  if (to > plainTo_) {
    const std::uint64_t found = scan(plainTo_, to);
    if (found != kNoLineFeed) return found;
    plainTo_ = to;
  }
  if (from < plainFrom_) {
    const std::uint64_t found = scan(from, plainFrom_);
    plainFrom_ = found == kNoLineFeed ? from : found + 1;
    return found;
  }
  return kNoLineFeed;
}

ViewerDocument::Row ViewerDocument::LayTextRow(std::uint64_t offset, int columns) const {
  ++rowsLaid_;
  Row row = LayTextRowIn(offset, window_->Get(offset, kMaxLineBytes + 4), columns);
  const std::uint64_t grid = offset - offset % kMaxLineBytes + kMaxLineBytes;
  if (row.next > grid && BreaksAt(grid)) {
    row = LayTextRowIn(offset, window_->Get(offset, static_cast<std::size_t>(grid - offset)),
                       columns);
  }
  return row;
}

ViewerDocument::Row ViewerDocument::LayHexRow(std::uint64_t offset) const {
  Row row;
  const std::string_view data = window_->Get(offset, kHexRow);
  row.next = offset + kHexRow;
  int digits = 8;
  while (digits < 16 && (size_ >> (4 * digits)) != 0) ++digits;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHex[(offset >> shift) & 15];
  text += "  ";
  std::string chars;
  for (std::size_t i = 0; i < kHexRow; ++i) {
    if (i == 8) text += ' ';
    if (i >= data.size()) {
      text += "   ";
      continue;
    }
    const auto byte = static_cast<unsigned char>(data[i]);
    const std::uint64_t at = offset + i;
    if (matchLength_ > 0 && at >= matchStart_ && at < matchStart_ + matchLength_) {
      const int column = static_cast<int>(text.size());
      if (row.line.markStart < 0) row.line.markStart = column;
      row.line.markLength = column + 2 - row.line.markStart;
    }
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
    text += ' ';
    chars += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
  }
  row.line.text = text + ' ' + chars;
  return row;
}

ViewerDocument::Row ViewerDocument::LayRow(std::uint64_t offset, int columns) const {
  return hex_ ? LayHexRow(offset) : LayTextRow(offset, columns);
}

// Where the rows around offset are laid from: the start of its line, or, in a line that began
// more than the back scan before, the grid point where its row broke (BreaksAt).
std::uint64_t ViewerDocument::LineStartOf(std::uint64_t offset) const {
  if (hex_) return offset - offset % kHexRow;
  const std::uint64_t limit = offset - std::min(offset, kBackScan + kMaxLineBytes);
  const std::uint64_t newline = LastLineFeed(limit, offset);
  const bool found = newline != kNoLineFeed || limit == 0;
  const std::uint64_t lineStart = newline != kNoLineFeed ? newline + 1 : 0;
  const std::uint64_t grid = offset - offset % kMaxLineBytes;
  if (found && grid <= lineStart) return lineStart;
  // Past the line's start: the last grid point, when the line breaks there.
  if (BreaksAt(grid) || !found) return grid;
  return lineStart;
}

// The stretch of rows laid forward from one anchor.
struct ViewerDocument::RowRun {
  std::uint64_t anchor = 0;
  int columns = 0;
  bool wrap = false;
  ViewerEncoding encoding = ViewerEncoding::Utf8;
  std::vector<std::uint64_t> starts;  // rising, starts[0] == anchor
  bool ended = false;                 // the last row got no further: the file ends there
};

// The starts of the rows laid from anchor, at least up to the first one after until (or to the
// end of the file). Stepping back row by row through a long line asks for the same stretch
// again and again; laid once, a step back costs a lookup instead of laying up to the back
// scan's length anew, which made a key in a file of one long line take a second.
const std::vector<std::uint64_t>& ViewerDocument::RowStartsFrom(std::uint64_t anchor,
                                                                std::uint64_t until,
                                                                int columns) const {
  auto run = std::find_if(runs_.begin(), runs_.end(), [&](const RowRun& r) {
    return r.anchor == anchor && r.columns == columns && r.wrap == wrap_ &&
           r.encoding == encoding_;
  });
  if (run == runs_.end()) {
    // Two stretches: a step back over a grid point moves between two of them.
    if (runs_.size() >= 2) runs_.pop_back();
    runs_.insert(runs_.begin(), RowRun{anchor, columns, wrap_, encoding_, {anchor}, false});
    run = runs_.begin();
  } else if (run != runs_.begin()) {
    std::rotate(runs_.begin(), run, run + 1);
    run = runs_.begin();
  }
  while (!run->ended && run->starts.back() <= until) {
    const std::uint64_t row = run->starts.back();
    const std::uint64_t next = LayTextRow(row, columns).next;
    if (next <= row) {
      run->ended = true;
    } else {
      run->starts.push_back(next);
    }
  }
  return run->starts;
}

std::uint64_t ViewerDocument::PreviousRowStart(std::uint64_t offset, int columns) const {
  if (offset == 0) return 0;
  if (hex_) return offset - std::min<std::uint64_t>(offset, kHexRow);
  const std::vector<std::uint64_t>& starts =
      RowStartsFrom(LineStartOf(offset - 1), offset - 1, columns);
  return *(std::lower_bound(starts.begin(), starts.end(), offset) - 1);
}

std::uint64_t ViewerDocument::RowStartContaining(std::uint64_t offset, int columns) const {
  if (hex_) return offset - offset % kHexRow;
  const std::vector<std::uint64_t>& starts = RowStartsFrom(LineStartOf(offset), offset, columns);
  return *(std::upper_bound(starts.begin(), starts.end(), offset) - 1);
}

// The top that shows the file's last row at the bottom of a full window. Every line down asks
// for it; it changes only with the layout.
std::uint64_t ViewerDocument::EndTop(int rows, int columns) const {
  if (size_ == 0) return 0;
  if (endTop_.valid && endTop_.rows == rows && endTop_.columns == columns &&
      endTop_.hex == hex_ && endTop_.wrap == wrap_ && endTop_.encoding == encoding_) {
    return endTop_.top;
  }
  std::uint64_t top = RowStartContaining(size_ - 1, columns);
  for (int i = 1; i < rows && top > 0; ++i) top = PreviousRowStart(top, columns);
  endTop_ = {true, rows, columns, hex_, wrap_, encoding_, top};
  return top;
}

// After a change of mode the top starts a row of the new layout.
void ViewerDocument::Realign(int columns) {
  top_ = hex_ ? top_ - top_ % kHexRow : LineStartOf(top_);
  static_cast<void>(columns);
}

// ---- The document's keys and pages -------------------------------------------------------

ViewerDocument::ViewerDocument(std::unique_ptr<ViewedFile> file, std::string name)
    : file_(std::move(file)),
      window_(std::make_unique<ByteWindow>(*file_)),
      name_(std::move(name)),
      size_(file_->Size()) {
  const std::string_view sample = window_->Get(0, 64 * 1024);
  hex_ = sample.substr(0, 4096).find('\0') != std::string_view::npos;
  encoding_ = LooksLikeUtf8(sample) ? ViewerEncoding::Utf8 : ViewerEncoding::Windows1252;
}

ViewerDocument::~ViewerDocument() = default;

std::string ViewerDocument::ModeText() const {
  if (hex_) return "Hex";
  return encoding_ == ViewerEncoding::Utf8 ? "Text UTF-8" : "Text Windows-1252";
}

ViewerPage ViewerDocument::Page(int rows, int columns) {
  ViewerPage page;
  std::uint64_t offset = top_;
  for (int i = 0; i < rows && offset < size_; ++i) {
    Row row = LayRow(offset, columns);
    page.lines.push_back(std::move(row.line));
    if (row.next <= offset) break;
    offset = row.next;
  }
  const unsigned percent =
      size_ == 0 ? 100 : static_cast<unsigned>(std::min<std::uint64_t>(offset, size_) * 100 / size_);
  page.status = ModeText() + (hex_ ? "" : wrap_ ? ", umbrochen" : ", nicht umbrochen") +
                "  Byte " + Grouped(top_) + " von " + Grouped(size_) + " (" +
                std::to_string(percent) + " %)";
  if (window_->readError()) page.status += "  Lesefehler!";
  page.status += "   F4 Hex/Text  F8 Zeichensatz  F2 Umbruch  Strg+F Suchen  F3 Weiter  Esc Schließen";
  page.title = "Fenrik Anzeige: " + name_ + " (" + ModeText() + ", ab Byte " +
               std::to_string(top_) + ")";
  return page;
}

void ViewerDocument::Key(ViewerKey key, int rows, int columns) {
  rows = std::max(rows, 1);
  switch (key) {
    case ViewerKey::LineUp:
      top_ = PreviousRowStart(top_, columns);
      break;
    case ViewerKey::LineDown: {
      const std::uint64_t next = LayRow(top_, columns).next;
      if (next < size_ && top_ < EndTop(rows, columns)) top_ = next;
      break;
    }
    case ViewerKey::PageUp:
      for (int i = 0; i < rows && top_ > 0; ++i) top_ = PreviousRowStart(top_, columns);
      break;
    case ViewerKey::PageDown: {
      const std::uint64_t end = EndTop(rows, columns);
      std::uint64_t next = top_;
      for (int i = 0; i < rows && next < end; ++i) next = LayRow(next, columns).next;
      top_ = std::max(top_, std::min(next, end));
      break;
    }
    case ViewerKey::Home:
      top_ = 0;
      leftColumn_ = 0;
      break;
    case ViewerKey::End:
      top_ = EndTop(rows, columns);
      break;
    case ViewerKey::Left:
      leftColumn_ = std::max(0, leftColumn_ - kSideStep);
      break;
    case ViewerKey::Right:
      if (!wrap_ && !hex_) leftColumn_ = std::min<int>(leftColumn_ + kSideStep, 8 * kMaxLineBytes);
      break;
    case ViewerKey::ToggleHex:
      hex_ = !hex_;
      Realign(columns);
      break;
    case ViewerKey::ToggleEncoding:
      encoding_ = encoding_ == ViewerEncoding::Utf8 ? ViewerEncoding::Windows1252
                                                    : ViewerEncoding::Utf8;
      Realign(columns);
      break;
    case ViewerKey::ToggleWrap:
      wrap_ = !wrap_;
      leftColumn_ = 0;
      Realign(columns);
      break;
  }
}

// ---- Search ------------------------------------------------------------------------------

bool ParseFindQuery(std::string_view query, ViewerEncoding encoding, std::string& bytes,
                    bool& foldCase, std::string& reason) {
  bytes.clear();
  foldCase = false;
  if (!query.empty() && query[0] == '#') {
    int high = -1;
    for (const char c : query.substr(1)) {
      if (c == ' ') {
        if (high >= 0) break;
        continue;
      }
      const int digit = HexDigit(c);
      if (digit < 0) {
        reason = "Hex-Bytes bitte als Paare von 0-9 und A-F angeben, etwa #41 42 0A.";
        return false;
      }
      if (high < 0) {
        high = digit;
      } else {
        bytes.push_back(static_cast<char>(high * 16 + digit));
        high = -1;
      }
    }
    if (high >= 0) {
      reason = "Hex-Bytes bitte als Paare von 0-9 und A-F angeben, etwa #41 42 0A.";
      return false;
    }
  } else {
    bytes = encoding == ViewerEncoding::Utf8 ? std::string(query) : Utf8ToCp1252(query);
    foldCase = true;
  }
  if (bytes.empty()) {
    reason = "Bitte einen Suchtext eingeben.";
    return false;
  }
  return true;
}

FindResult ViewerDocument::Find(std::string_view query, int rows, int columns,
                                const FindProgress& progress, std::string& message) {
  static_cast<void>(rows);
  std::string needle;
  bool fold = false;
  if (!ParseFindQuery(query, encoding_, needle, fold, message)) return FindResult::BadQuery;
  if (fold) std::transform(needle.begin(), needle.end(), needle.begin(), FoldAscii);
  // On from the last hit while it is in view; once the user has moved, from the view's top.
  const std::uint64_t from = matchLength_ > 0 && top_ == matchTop_ ? matchStart_ + 1 : top_;
  constexpr std::size_t kChunk = 4 * 1024 * 1024;
  std::string chunk(kChunk + needle.size(), '\0');
  const auto equal = [fold](char a, char b) { return (fold ? FoldAscii(a) : a) == b; };
  for (std::uint64_t at = from; at < size_; at += kChunk) {
    if (progress && !progress(at - from, size_ - from)) return FindResult::Cancelled;
    std::size_t got = 0;
    if (file_->ReadAt(at, chunk.data(), chunk.size(), got) != 0) {
      message = "Die Datei ließ sich ab Byte " + Grouped(at) + " nicht lesen.";
      return FindResult::ReadError;
    }
    // Only as far as the file reached when it was opened: bytes written on since are not
    // shown, and a hit among them would leave the view past the end.
    const std::string_view data(chunk.data(),
                                static_cast<std::size_t>(std::min<std::uint64_t>(got, size_ - at)));
    const auto hit = std::search(data.begin(), data.end(), needle.begin(), needle.end(), equal);
    if (hit != data.end()) {
      matchStart_ = at + static_cast<std::uint64_t>(hit - data.begin());
      matchLength_ = needle.size();
      top_ = RowStartContaining(matchStart_, columns);
      matchTop_ = top_;
      return FindResult::Found;
    }
    if (got < chunk.size()) break;
  }
  message = "\u201E" + std::string(query) + "\u201C bis zum Ende der Datei nicht gefunden.";
  return FindResult::NotFound;
}

// ---- The command -------------------------------------------------------------------------

void ViewFileCommand(CommandContext& context) {
  const int pane = ActivePane(context);
  PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
  const DirEntry* entry =
      EntryAtLine(state, context.services.windows.currentLine(state.list));
  if (entry == nullptr || entry->removed) return;
  if (entry->IsDir()) {
    context.services.windows.messageBox(context.panes.mainWindow,
                                        "Ein Verzeichnis lässt sich nicht anzeigen.",
                                        "Fenrik-Information", MessageButtons::Ok,
                                        MessageIcon::None);
    return;
  }
  const std::string path = PathJoin(GetPathText(context.panes, pane), entry->name);
  std::unique_ptr<ViewedFile> file;
  if (const DosCode code = context.services.files.OpenForViewing(path, file)) {
    ReportFileFailure(context, ShownName(entry->name), code);
    return;
  }
  auto document = std::make_unique<ViewerDocument>(std::move(file), ShownName(entry->name));
  if (!context.services.windows.openViewer(context.panes.mainWindow, std::move(document))) {
    context.services.windows.messageBox(context.panes.mainWindow,
                                        "Das Anzeigefenster lässt sich nicht öffnen.",
                                        "Fenrik Fehlermeldung", MessageButtons::Ok,
                                        MessageIcon::Stop);
  }
}

}  // namespace fenrik
