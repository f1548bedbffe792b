/*
 * Pins down how host paths become file URIs and come back. Single paths go through FileUriOf and
 * then ParseUriList, which must return the same bytes, and UriListOf is checked for its line ends.
 * ParseUriList is also fed hand-written URIs and a whole list. The tables drive the loops, and
 * SCOPED_TRACE names the failing row.
 */
#include "util/file_uri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenrik {
namespace {

TEST(FileUriOf, EncodesEveryByteButUnreservedOnesAndTheSlash) {
  struct Row {
    const char* name;
    std::string path;
    const char* uri;
  };
  // A hex escape in a C++ literal swallows every hex digit after it. "\xC3\xA4rger" works because
  // r is none; before a letter such as e the literal would have to be split.
  const Row rows[] = {
      {"plain", "/home/a/b.txt", "file:///home/a/b.txt"},
      {"unreserved kept", "/a-b_c.d~e", "file:///a-b_c.d~e"},
      {"blank and percent", "/x/50 % off", "file:///x/50%20%25%20off"},
      {"newline and tab", "/x/a\nb\tc", "file:///x/a%0Ab%09c"},
      {"umlaut as UTF-8", "/x/\xC3\xA4rger", "file:///x/%C3%A4rger"},
      {"byte that is no UTF-8", "/x/\xFF\x80", "file:///x/%FF%80"},
      {"URI syntax in a name", "/x/a#b?c;d&e=f+g", "file:///x/a%23b%3Fc%3Bd%26e%3Df%2Bg"},
      {"quote, dollar, backslash", "/x/\"$(rm)\\`", "file:///x/%22%24%28rm%29%5C%60"},
      {"root", "/", "file:///"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FileUriOf(row.path), row.uri);
    // The round trip shows why the escapes matter: a raw newline would split the URI into two
    // lines, and a raw # would make it Invalid as a fragment.
    const std::vector<ListedUri> back = ParseUriList(FileUriOf(row.path));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].kind, UriKind::LocalFile);
    EXPECT_EQ(back[0].path, row.path);  // byte for byte
  }
}

TEST(UriListOf, EndsEveryLineWithCrLf) {
  // CR LF ends the last line too, and an empty list gives no line end at all.
  EXPECT_EQ(UriListOf({"/a", "/b c"}), "file:///a\r\nfile:///b%20c\r\n");
  EXPECT_EQ(UriListOf({}), "");
}

TEST(ParseUriList, EachUriIsLocalRemoteOrInvalid) {
  struct Row {
    const char* name;
    const char* uri;
    UriKind kind;
    std::string path;
  };
  // The path is filled for LocalFile alone. An escaped slash decodes to a real one, so "a%2fb"
  // becomes "a/b", and a port makes even localhost Remote.
  const Row rows[] = {
      {"empty authority", "file:///tmp/a", UriKind::LocalFile, "/tmp/a"},
      {"localhost", "file://localhost/tmp/a", UriKind::LocalFile, "/tmp/a"},
      {"localhost in capitals", "FILE://LocalHost/tmp/a", UriKind::LocalFile, "/tmp/a"},
      {"one slash", "file:/tmp/a", UriKind::LocalFile, "/tmp/a"},
      {"lower-case escapes", "file:///a%2fb%c3%a4", UriKind::LocalFile, "/a/b\xC3\xA4"},
      {"raw bytes and blanks pass", "file:///a b\xFF", UriKind::LocalFile, "/a b\xFF"},
      {"question mark is a character", "file:///a?b", UriKind::LocalFile, "/a?b"},
      {"directory with trailing slash", "file:///tmp/d/", UriKind::LocalFile, "/tmp/d/"},
      {"another host", "file://server/share/a", UriKind::Remote, ""},
      {"host with a port", "file://localhost:80/a", UriKind::Remote, ""},
      {"http", "http://example.org/a.txt", UriKind::Remote, ""},
      {"sftp", "sftp://host/a", UriKind::Remote, ""},
      {"trash", "trash:///a", UriKind::Remote, ""},
      {"broken escape", "file:///a%G0", UriKind::Invalid, ""},
      {"escape cut short", "file:///a%4", UriKind::Invalid, ""},
      {"percent at the end", "file:///a%", UriKind::Invalid, ""},
      {"NUL", "file:///a%00b", UriKind::Invalid, ""},
      {"fragment", "file:///a#b", UriKind::Invalid, ""},
      {"relative", "file:a", UriKind::Invalid, ""},
      {"authority without path", "file://localhost", UriKind::Invalid, ""},
      {"no scheme", "/tmp/a", UriKind::Invalid, ""},
      {"empty scheme", ":x", UriKind::Invalid, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<ListedUri> uris = ParseUriList(row.uri);
    ASSERT_EQ(uris.size(), 1u);
    EXPECT_EQ(uris[0].kind, row.kind);
    EXPECT_EQ(uris[0].path, row.path);
    // The text stays as written for Remote and Invalid entries too, although their path is empty.
    EXPECT_EQ(uris[0].text, row.uri);
  }
}

TEST(ParseUriList, ReadsLinesCommentsAndLineEndsAsTheListFormatHasThem) {
  // The blanks around b go, a bare LF ends a line as well, and e counts without any line end.
  const std::vector<ListedUri> uris = ParseUriList(
      "# a comment\r\nfile:///a\r\n\r\n  file:///b  \nfile:///c\r\n#file:///d\r\nfile:///e");
  std::vector<std::string> paths;
  for (const ListedUri& uri : uris) paths.push_back(uri.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/a", "/b", "/c", "/e"}));
  EXPECT_TRUE(ParseUriList("").empty());
  EXPECT_TRUE(ParseUriList("\r\n# nothing\r\n").empty());
}

}  // namespace
}  // namespace fenrik
