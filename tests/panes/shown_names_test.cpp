#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fenrik
