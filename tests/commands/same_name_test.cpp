// The same-name decision of copy and move, every branch and every precedence of the set.
#include "commands/same_name.h"

#include <gtest/gtest.h>

namespace fenrik {
namespace {

// The first three stamps ascend, so kOlder and kNewer fall on either side of the kSource that the
// usual source entries carry.
constexpr std::uint32_t kOlder = 0x5A210000;  // 2025
constexpr std::uint32_t kSource = 0x5A410000;
constexpr std::uint32_t kNewer = 0x5A610000;
// Read as a signed 32-bit number this would be negative and count as older than kOlder. The row
// that uses it expects Proceed, which needs an unsigned comparison.
constexpr std::uint32_t kAfter2044 = 0x80210000;  // the top bit set: no signed comparison

SearchResult Entry(std::string name, std::uint8_t attr, std::uint32_t time) {
  SearchResult entry;
  entry.name = std::move(name);
  entry.attr = attr;
  entry.time = time;
  return entry;
}

// The arguments stand in the order ask, skip, newer, so Set(false, true, true) means skip together
// with newer only.
CopyParamSet Set(bool ask, bool skip, bool newer) {
  CopyParamSet set;
  set.askSame = ask ? 1 : 0;
  set.skipSame = skip ? 1 : 0;
  set.newerOnly = newer ? 1 : 0;
  return set;
}

TEST(DecideSameName, EveryBranch) {
  using D = SameNameDecision;
  const SearchResult file = Entry("BRIEF.TXT", kAttrArchive, kSource);
  const SearchResult dir = Entry("TEXTE", kAttrDirectory, kSource);
  // The rows fix an order of precedence. Nothing at the target gives Proceed, and two directories
  // give Skip whatever the flags tried here. After that skip comes first, then newer only, then
  // ask; with none of them set the result is Proceed. So Set(true, false, true) never asks: an
  // older target gives Proceed and a newer one Skip.
  const struct {
    const char* name;
    SearchResult source;
    // Empty when the target has no entry of that name. The existing name may differ from the
    // source's, and the rows expect the same rules to apply then.
    std::optional<SearchResult> existing;
    CopyParamSet set;
    SameNameDecision expected;
  } rows[] = {
      {"nothing at the target", file, std::nullopt, Set(true, true, true), D::Proceed},
      {"another name (typed for the target) is asked about", file,
       Entry("NEU.TXT", kAttrArchive, kNewer), Set(true, false, false), D::Ask},
      {"another name (typed for the target) is skipped", file,
       Entry("NEU.TXT", kAttrArchive, kOlder), Set(false, true, false), D::Skip},
      {"another name (typed for the target), newer only, a newer target", file,
       Entry("NEU.TXT", kAttrArchive, kNewer), Set(false, false, true), D::Skip},
      {"another name (typed for the target) with Kopieren is replaced", file,
       Entry("NEU.TXT", kAttrArchive, kNewer), Set(false, false, false), D::Proceed},
      {"found under another case (a disk that ignores case): the same entry", file,
       Entry("brief.txt", kAttrArchive, kNewer), Set(false, true, false), D::Skip},
      {"two directories: the existing one is used", dir, Entry("TEXTE", kAttrDirectory, kOlder),
       Set(false, false, false), D::Skip},
      {"two directories, even when asking", dir, Entry("TEXTE", kAttrDirectory, kOlder),
       Set(true, false, false), D::Skip},
      {"a directory onto a file follows the rules", dir, Entry("TEXTE", kAttrArchive, kOlder),
       Set(false, false, false), D::Proceed},
      {"a file onto a directory follows the rules", file,
       Entry("BRIEF.TXT", kAttrDirectory, kOlder), Set(true, false, false), D::Ask},
      {"skip", file, Entry("BRIEF.TXT", kAttrArchive, kOlder), Set(false, true, false),
       D::Skip},
      {"newer only: the target is older", file, Entry("BRIEF.TXT", kAttrArchive, kOlder),
       Set(false, false, true), D::Proceed},
      {"newer only: the same stamp skips", file, Entry("BRIEF.TXT", kAttrArchive, kSource),
       Set(false, false, true), D::Skip},
      {"newer only: the target is newer", file, Entry("BRIEF.TXT", kAttrArchive, kNewer),
       Set(false, false, true), D::Skip},
      {"newer only: a source after 2044 is newer than 2025", Entry("BRIEF.TXT", 0, kAfter2044),
       Entry("BRIEF.TXT", kAttrArchive, kOlder), Set(false, false, true), D::Proceed},
      {"ask", file, Entry("BRIEF.TXT", kAttrArchive, kOlder), Set(true, false, false), D::Ask},
      {"none of the three: copy over it", file, Entry("BRIEF.TXT", kAttrReadOnly, kNewer),
       Set(false, false, false), D::Proceed},
      {"skip wins over newer only", file, Entry("BRIEF.TXT", kAttrArchive, kOlder),
       Set(false, true, true), D::Skip},
      {"skip wins over ask", file, Entry("BRIEF.TXT", kAttrArchive, kOlder),
       Set(true, true, false), D::Skip},
      {"newer only wins over ask (older target)", file, Entry("BRIEF.TXT", kAttrArchive, kOlder),
       Set(true, false, true), D::Proceed},
      {"newer only wins over ask (newer target)", file, Entry("BRIEF.TXT", kAttrArchive, kNewer),
       Set(true, false, true), D::Skip},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // An empty optional is passed as a null pointer, which is how the function learns that nothing
    // exists. Otherwise the pointer leads into the row, which outlives the call.
    EXPECT_EQ(DecideSameName(row.source, row.existing ? &*row.existing : nullptr, row.set),
              row.expected);
  }
}

}  // namespace
}  // namespace fenrik
