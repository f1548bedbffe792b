// Names as the user sees and types them. The file system hands out a host name's characters
// " * : < > ? \ | as private-use stand-ins (U+F000 + code), so that no name can be taken for
// a separator or a wildcard; the user sees the real characters instead of unprintable boxes.
// A host name may also hold control characters; where a name is only read, they are escaped,
// so that a name is always one line of plain text and never a command to a terminal.
#pragma once

#include <string>
#include <string_view>

namespace fenrik {

// Every stand-in becomes its character and every control character is escaped: a newline as
// "\n", a tab as "\t", the other bytes below 0x20 and DEL as "\xNN" (hex digits in capitals).
// A name's backslash shows as itself. For texts only read by the user: list lines, the
// progress window, messages, fenrik-tool's listing.
void AppendShownName(std::string& out, std::string_view dosText);
std::string ShownName(std::string_view dosText);

// The cells (see DisplayWidth) that what AppendShownName appends takes; an escape takes as many
// as it has characters.
std::size_t ShownWidth(std::string_view dosText);

// A DOS path for a field the user edits: every stand-in but the backslash's becomes its
// character. A name's backslash keeps its stand-in, since a typed '\' separates names.
std::string ShownPath(std::string_view dosPath);

// The DOS path of a text ShownPath gave or the user typed: " * : < > ? | become stand-ins
// again, except the colon after a leading drive letter. A host path ("/...") is left as it
// is; the file system turns it into DOS form with every character mapped.
std::string TypedPath(std::string_view text);

// The DOS form of one name the user typed (never a path): " * : < > ? | become stand-ins,
// so that "a:b" names a host entry "a:b" rather than a file on drive A:. A backslash or a
// slash stays as it is; callers that want one name refuse both.
std::string TypedName(std::string_view text);

}  // namespace fenrik
