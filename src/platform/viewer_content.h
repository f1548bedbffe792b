// What a viewer window shows and how it answers keys: the window (the Qt backend, or a test)
// asks for the page that fits its size and passes the user's keys on; everything about the
// file, its decoding and its layout lives behind this interface in the core.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fenrik {

struct ViewerLine {
  std::string text;     // UTF-8, without line end; at most the page's columns characters
  int markStart = -1;   // the characters of a search hit on this line: first, -1 for none
  int markLength = 0;
};

struct ViewerPage {
  std::vector<ViewerLine> lines;  // at most the rows asked for
  std::string status;             // one line: mode, position, keys
  std::string title;              // the window's caption
};

enum class ViewerKey : std::uint8_t {
  LineUp,
  LineDown,
  PageUp,
  PageDown,
  Home,
  End,
  Left,   // without wrapping: the view moves 8 columns
  Right,
  ToggleHex,       // text or hex
  ToggleEncoding,  // UTF-8 or Windows-1252
  ToggleWrap,      // long lines wrapped or not
};

enum class FindResult : std::uint8_t { Found, NotFound, Cancelled, BadQuery, ReadError };

// Told during a long search how far it has got; false stops it (Cancelled).
using FindProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

class ViewerContent {
 public:
  virtual ~ViewerContent() = default;

  // The page from the present top for a window of rows lines of columns characters.
  virtual ViewerPage Page(int rows, int columns) = 0;
  // Moves the view or changes the mode, for a window of that size.
  virtual void Key(ViewerKey key, int rows, int columns) = 0;
  // Searches from just after the last hit (or from the top of the view) to the end of the file
  // and brings the next hit into view, marked. A query beginning with '#' is hex bytes
  // ("#41 42 0a"); any other is text in the present encoding, a-z and A-Z without case.
  // message says why in German for BadQuery, NotFound and ReadError.
  virtual FindResult Find(std::string_view query, int rows, int columns,
                          const FindProgress& progress, std::string& message) = 0;
};

}  // namespace fenrik
