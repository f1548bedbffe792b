// Splitting and quoting of command lines: the two halves of one rule, so every argument the
// builder quotes comes back whole from the split.
#include "launch/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenrik {
namespace {

// Checks the command line functions by themselves, without the builder or a process service.
// Tables fix the results of SplitCommandLine and QuoteArgument, a round trip ties the two
// together, and the last tests cover the helpers that look at a template's quotes and at the end
// of its first argument.
struct SplitRow {
  const char* name;
  std::string line;
  std::vector<std::string> arguments;
};

// Inside quotes a doubled quote is one plain quote, so four in a row are open, quote, close and
// give a single one. A backslash escapes nothing: in \"x the quote opens and runs to the end,
// leaving \x.
TEST(SplitCommandLine, SplitsAtSpacesOutsideQuotes) {
  const SplitRow rows[] = {
      {"empty line", "", {}},
      {"only spaces", "   ", {}},
      {"one word", "EDIT.EXE", {"EDIT.EXE"}},
      {"runs of spaces separate like one", "  A   B ", {"A", "B"}},
      {"quoted space", "OPEN \"my file.txt\"", {"OPEN", "my file.txt"}},
      {"quotes inside a word join", "a\"b c\"d", {"ab cd"}},
      {"doubled quote inside quotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"empty quoted argument", "X \"\" Y", {"X", "", "Y"}},
      {"only a quote inside quotes", "\"\"\"\"", {"\""}},
      {"unclosed quote runs to the end", "X \"a b", {"X", "a b"}},
      {"shell characters are plain",
       "a;b $(reboot) `id` | ~ *",
       {"a;b", "$(reboot)", "`id`", "|", "~", "*"}},
      {"tabs and newlines are no separators", "a\tb c\nd", {"a\tb", "c\nd"}},
      {"backslashes stay", "C:\\DOC\\A.TXT \\\"x", {"C:\\DOC\\A.TXT", "\\x"}},
  };
  for (const SplitRow& row : rows) {
    EXPECT_EQ(SplitCommandLine(row.line), row.arguments) << row.name;
  }
}

// The empty argument needs its quotes, as it would otherwise vanish between two spaces.
TEST(QuoteArgument, QuotesOnlyWhatNeedsIt) {
  const struct {
    const char* name;
    std::string argument;
    std::string quoted;
  } rows[] = {
      {"plain", "C:\\DOC\\A.TXT", "C:\\DOC\\A.TXT"},
      {"space", "my file", "\"my file\""},
      {"quote", "a\"b", "\"a\"\"b\""},
      {"empty", "", "\"\""},
      {"shell characters need no quotes", "a;$(x)`y`", "a;$(x)`y`"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(QuoteArgument(row.argument), row.quoted) << row.name;
  }
}

TEST(QuoteArgument, EveryQuotedArgumentSplitsBackWhole) {
  const std::vector<std::string> arguments = {
      "plain", "two words", "\"",   "\"\"",      "a\"",        "\"a",      " ",
      "",      "end\" ",    "x\ny", "$(reboot)", "a;rm -rf ~", "\" \" \"",
  };
  std::string line = "PROGRAM";
  // All arguments share one line, so a quote left open by one would swallow those after it.
  for (const std::string& argument : arguments) line += " " + QuoteArgument(argument);
  std::vector<std::string> expected = {"PROGRAM"};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(SplitCommandLine(line), expected);
}

// The template brings the outer quotes, so only the inner ones are doubled.
TEST(QuoteArgument, EscapedInsideATemplatesQuotesStaysOneArgument) {
  const std::string line = "OPEN \"" + EscapeInsideQuotes("my \"odd\" name") + "\"";
  EXPECT_EQ(SplitCommandLine(line), (std::vector<std::string>{"OPEN", "my \"odd\" name"}));
  EXPECT_FALSE(EndsInsideQuotes(line));
  // The doubled quote does not close, so the line still ends inside.
  EXPECT_TRUE(EndsInsideQuotes("OPEN \"a \"\"b"));
}

// The result is the index just past the first argument, its quotes and any leading spaces counted:
// 17 characters plus 2 quotes give 19.
TEST(FirstArgumentEnd, FollowsQuotes) {
  EXPECT_EQ(FirstArgumentEnd("VIEW.EXE A"), 8u);
  EXPECT_EQ(FirstArgumentEnd("\"C:\\MY TOOLS\\V.EXE\" A"), 19u);
  EXPECT_EQ(FirstArgumentEnd("  X"), 3u);
  EXPECT_EQ(FirstArgumentEnd("ALONE"), 5u);
}

}  // namespace
}  // namespace fenrik
