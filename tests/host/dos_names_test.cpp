#include "platform/host/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fenrik {
namespace {

TEST(DosNames, ReservedCharactersMapOneToOne) {
  struct Row {
    const char* host;
    const char* dos;
  };
  const Row rows[] = {
      {"plain.txt", "plain.txt"},
      {"a\\b", "a\xEF\x81\x9C" "b"},      // U+F05C
      {"c:d", "c\xEF\x80\xBA" "d"},       // U+F03A
      {"x*y?z", "x\xEF\x80\xAA" "y\xEF\x80\xBF" "z"},
      {"\"<>|", "\xEF\x80\xA2\xEF\x80\xBC\xEF\x80\xBE\xEF\x81\xBC"},
      {"Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e"},  // UTF-8 stays
      {"bad\xFF\xFE", "bad\xFF\xFE"},                         // so do stray bytes
  };
  for (const Row& row : rows) {
    EXPECT_EQ(HostNameToDos(row.host), row.dos) << row.host;
    EXPECT_EQ(DosNameToHost(row.dos), row.host) << row.host;
  }
  // Private-use characters that stand for nothing reserved stay as they are.
  EXPECT_EQ(DosNameToHost("\xEF\x80\x81"), "\xEF\x80\x81");
  EXPECT_EQ(DosNameToHost("\xEF\x81"), "\xEF\x81");  // cut sequence
}

TEST(DosNames, HostNamesHoldingTheStandInsThemselvesStayApart) {
  // A host name may already hold U+F02A (written by a system that maps '*' the same way):
  // it must not come back as '*', or the name would act on "a*" instead.
  const std::string star = "\xEF\x80\xAA";    // U+F02A
  const std::string escape = "\xEF\x81\xBF";  // U+F07F
  const std::string hosts[] = {
      "a*", "a" + star, "a" + escape + star, "a" + escape, "a" + escape + "*", escape + escape,
  };
  std::vector<std::string> seen;
  for (const std::string& host : hosts) {
    const std::string dos = HostNameToDos(host);
    EXPECT_EQ(DosNameToHost(dos), host) << dos;
    EXPECT_FALSE(HasWildcards(dos)) << host;
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), dos) == seen.end())
        << "two host names, one DOS name: " << host;
    seen.push_back(dos);
  }
  EXPECT_EQ(HostNameToDos("a" + star), "a" + escape + star);
  // A stand-in typed without its escape still means the reserved character.
  EXPECT_EQ(DosNameToHost("x" + escape), "x" + escape);
  EXPECT_EQ(DosNameToHost(escape + "b"), escape + "b");
}

TEST(DosNames, MappedWildcardsAreLiteral) {
  EXPECT_TRUE(HasWildcards("*.TXT"));
  EXPECT_TRUE(HasWildcards("A?"));
  EXPECT_FALSE(HasWildcards(HostNameToDos("star*name?")));
  EXPECT_FALSE(MatchDosWildcard(HostNameToDos("a*"), "abc"));
  EXPECT_TRUE(MatchDosWildcard(HostNameToDos("a*"), HostNameToDos("a*")));
}

TEST(DosWildcard, Table) {
  struct Row {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Row rows[] = {
      {"*.*", "README", true},
      {"*.*", "archive.tar.gz", true},
      {"*.*", ".bashrc", true},
      {"*", "x", true},
      {"*.TXT", "brief.txt", true},
      {"*.TXT", "brief.txt.bak", false},
      {"*.TXT", "txt", false},
      {"?.C", "a.c", true},
      {"?.C", "ab.c", false},
      {"?", "\xC3\xA4", true},  // one character, two bytes
      {"A*B", "AxyzB", true},
      {"A*B", "AxyzBC", false},
      {"README.*", "README", true},
      {"README.*", "README.md", true},
      {"READ*.*", "READ", true},
      {"*.", "Makefile", true},
      {"*.", "main.c", false},
      {"**a", "bba", true},
      {"a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},  // no exponential search
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MatchDosWildcard(row.pattern, row.name), row.matches)
        << row.pattern << " ~ " << row.name;
  }
}

}  // namespace
}  // namespace fenrik
