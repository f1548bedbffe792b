// The text form of a command line and its arguments. The builder writes a command line as
// text; the start splits it again. The two meet in one rule: arguments are separated by
// spaces, and an argument that holds a space or a double quote stands in double quotes with
// every double quote inside doubled. No other character is special: no shell ever reads the
// line, so ';', '$', '`', '|', '*', '~' and newlines are plain characters of an argument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fenrik {

// The collected command line is started before the next argument would make it longer than
// this many bytes; a single argument or template expansion is never cut to fit.
inline constexpr std::size_t kCommandLineLimit = 32767;

// Whether the text needs quotes to stay one argument: it is empty or holds a space or a
// double quote.
bool NeedsQuotes(std::string_view argument);

// The argument as it goes into a command line: unchanged when it needs no quotes, otherwise
// in double quotes with every double quote doubled ("" for an empty argument).
std::string QuoteArgument(std::string_view argument);

// The argument as it goes into a quoted section the template opened itself: every double
// quote doubled, no quotes added.
std::string EscapeInsideQuotes(std::string_view argument);

// Splits at spaces outside double quotes. A double quote outside quotes opens a section, one
// inside closes it, except that two in a row inside stand for one double quote. Runs of
// spaces separate like one; leading and trailing spaces give no argument; a quoted section
// that is not closed runs to the end. An argument made only of a quoted section ("") is an
// empty argument. O(n) in the length of the line.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Where the first argument of line ends (the index of the space after it, or line.size()),
// by the same rules as SplitCommandLine; leading spaces belong to it.
std::size_t FirstArgumentEnd(std::string_view line);

// Whether the end of text lies inside a quoted section. By the rules above this is exactly
// when text holds an odd number of double quotes, so it can be followed piece by piece.
bool EndsInsideQuotes(std::string_view text);

}  // namespace fenrik
