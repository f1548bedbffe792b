#include <gtest/gtest.h>

#include "panes/entry_line.h"
#include "panes/shown_names.h"

namespace fenrik {
namespace {

TEST(ShownNames, PathFieldRoundTrip) {
  struct Row {
    const char* label;
    const char* dos;    // what commands work with
    const char* shown;  // what the path field holds
  } const rows[] = {
      {"plain", "C:\\DOS\\UTIL", "C:\\DOS\\UTIL"},
      {"colon in a name", "C:\\a\uF03Ab", "C:\\a:b"},
      {"every host character", "D:\\\uF022\uF02A\uF03C\uF03E\uF03F\uF07C", "D:\\\"*<>?|"},
      {"a name's backslash keeps its stand-in", "C:\\back\uF05Cslash", "C:\\back\uF05Cslash"},
      {"no drive letter", "\\\\SERVER\\x\uF03Ay", "\\\\SERVER\\x:y"},
      {"a digit is no drive", "1\uF03A\\x", "1:\\x"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ShownPath(row.dos), row.shown) << row.label;
    EXPECT_EQ(TypedPath(row.shown), row.dos) << row.label;
  }
  EXPECT_EQ(ShownName("back\uF05Cslash \uF03A"), "back\\slash :");
  // The file system maps a host path's characters itself.
  EXPECT_EQ(TypedPath("/tmp/a:b"), "/tmp/a:b");
  // A stand-in's bytes that are not one pass unchanged, as do bytes that are not UTF-8.
  EXPECT_EQ(ShownName("\xEF\x80\x80-\xEF\xBF"), "\xEF\x80\x80-\xEF\xBF");
}

// A name is one line of plain text wherever it is only read: a newline cannot forge a second
// list line, and no escape sequence reaches a terminal through fenrik-tool.
TEST(ShownNames, ControlCharactersAreEscaped) {
  struct Row {
    const char* label;
    std::string dos;
    const char* shown;
  } const rows[] = {
      {"newline", "new\nline", "new\\nline"},
      {"tab", "a\tb", "a\\tb"},
      {"escape sequence", "\x1B[31mrot", "\\x1B[31mrot"},
      {"carriage return", "a\rb", "a\\x0Db"},
      {"DEL", "a\x7F", "a\\x7F"},
      {"the lowest control", std::string("a\0b", 3), "a\\x00b"},
      {"stand-in beside a control", "x\uF03A\n", "x:\\n"},
      {"a name's backslash is itself", "back\uF05Cn", "back\\n"},
      {"UTF-8 is kept", "\xC3\x84rger\t", "\xC3\x84rger\\t"},
      {"bytes that are not UTF-8 pass", "\xFF\x01", "\xFF\\x01"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ShownName(row.dos), row.shown) << row.label;
    EXPECT_EQ(ShownWidth(row.dos), DisplayWidth(row.shown)) << row.label;
  }
  // The path field is edited: what it shows must type back to the same path.
  EXPECT_EQ(TypedPath(ShownPath("C:\\a\nb")), "C:\\a\nb");
}

}  // namespace
}  // namespace fenrik
