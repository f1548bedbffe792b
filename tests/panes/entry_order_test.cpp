/*
 * Checks how an entry's name is split into base name and extension, and how SortEntryList orders
 * entries under different sets of keys. Small tables state the expected order outright, while the
 * large tests fill their lists from seeded random numbers and measure the result against
 * CompareEntries, whose own answers are pinned by the last test. SortEntryList reorders the vector
 * in place and returns, for each new position, the index the entry had before, so tests that use
 * that result keep the unsorted input beside the sorted copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "panes/entry_order.h"

namespace fenrik {
namespace {

// Goes through SetEntryName rather than assigning the name, because the extension position read by
// BaseName and Extension has to match the name. The defaults leave equal size and time, so rows
// that give only names cannot be decided by those keys.
DirEntry Entry(const char* name, std::uint8_t attr = kAttrArchive, std::uint64_t size = 0,
               std::uint32_t time = 0) {
  DirEntry entry;
  SetEntryName(entry, name);
  entry.attr = attr;
  entry.size = size;
  entry.time = time;
  return entry;
}

std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) {
    names.push_back(entry.name);
  }
  return names;
}

// The split is at the last dot, and a dot in first place does not count: ".bashrc" is all base
// name, while ".config.old" splits before "old". "trailing." loses its dot and has an empty
// extension, so base and extension alone cannot tell it from "trailing".
TEST(ExtensionPosition, BaseNameAndExtension) {
  struct Row {
    const char* name;
    const char* base;
    const char* extension;
  } const rows[] = {
      {"README.TXT", "README", "TXT"},
      {"MAKEFILE", "MAKEFILE", ""},
      {".bashrc", ".bashrc", ""},
      {".config.old", ".config", "old"},
      {"archive.tar.gz", "archive.tar", "gz"},
      {"index.html", "index", "html"},
      {"trailing.", "trailing", ""},
      {"", "", ""},
  };
  for (const Row& row : rows) {
    const DirEntry entry = Entry(row.name);
    EXPECT_EQ(entry.BaseName(), row.base) << row.name;
    EXPECT_EQ(entry.Extension(), row.extension) << row.name;
  }
  // Without an extension the position is the length of the name, 8 here, not zero or a special
  // value.
  EXPECT_EQ(Entry("MAKEFILE").extPos, 8u);
}

// One row of the ordering table. The keys are applied to a copy of input, and only the resulting
// names are compared, so names within a row have to differ for the order to be visible.
struct OrderCase {
  const char* label;
  SortKeys keys;
  std::vector<DirEntry> input;
  std::vector<std::string> expected;
};

TEST(SortEntryList, OrdersByTheEnabledKeys) {
  const SortKeys defaults;
  // The initialisers are positional: directories first, files first, name, extension, size, date.
  // Here an empty extension sorts before "BAT", and "BAT" before "TXT", whatever the base names
  // are.
  const SortKeys onlyExt{false, false, false, true, false, false};
  const SortKeys filesFirst{false, true, true, true, true, true};
  const SortKeys mixed{false, false, true, true, true, true};
  // Names compare byte by byte as unsigned values: "Z" is 0x5A, "_" 0x5F, "a" 0x61, and the umlaut
  // starts with 0xC3. Compared as signed chars, that last name would come first.
  const SortKeys onlyName{false, false, true, false, false, false};
  // The older entry has the later time of day, 23:59:58 against 0:00:00, so the row passes only if
  // the date outweighs the time within the packed value.
  const SortKeys onlyDate{false, false, false, false, false, true};
  const SortKeys allOff{false, false, false, false, false, false};
  const OrderCase cases[] = {
      {"defaults", defaults,
       {Entry("B.TXT"), Entry("A.TXT"), Entry("DOS", kAttrDirectory), Entry("A.BAT")},
       {"DOS", "A.BAT", "A.TXT", "B.TXT"}},
      {"only extension", onlyExt, {Entry("A.TXT"), Entry("B.BAT"), Entry("C")},
       {"C", "B.BAT", "A.TXT"}},
      {"files first", filesFirst,
       {Entry("DOS", kAttrDirectory), Entry("Z.TXT"), Entry("A", kAttrDirectory)},
       {"Z.TXT", "A", "DOS"}},
      {"kinds mixed", mixed, {Entry("DOS", kAttrDirectory), Entry("Z.TXT"), Entry("A.BAT")},
       {"A.BAT", "DOS", "Z.TXT"}},
      {"bytes unsigned, case counts", onlyName,
       {Entry("_A"), Entry("ZZ"), Entry("\xc3\x84rger"), Entry("a"), Entry("Z")},
       {"Z", "ZZ", "_A", "a", "\xc3\x84rger"}},
      {"prefix first", onlyName, {Entry("ABC"), Entry("AB")}, {"AB", "ABC"}},
      {"date then time", onlyDate,
       {Entry("NEW", 0, 0, PackDosDateTime({1994, 1, 1, 0, 0, 0})),
        Entry("OLD", 0, 0, PackDosDateTime({1993, 12, 31, 23, 59, 58}))},
       {"OLD", "NEW"}},
      {"all keys off keeps the order", allOff, {Entry("C"), Entry("A"), Entry("B")},
       {"C", "A", "B"}},
      {"one entry", defaults, {Entry("ONLY")}, {"ONLY"}},
  };
  for (const OrderCase& row : cases) {
    std::vector<DirEntry> entries = row.input;
    SortEntryList(entries, row.keys);
    EXPECT_EQ(Names(entries), row.expected) << row.label;
  }
}

// Only the place of "Y" is fixed by the size key. X and Z both have 10, so the test checks their
// sizes and leaves their mutual order open.
TEST(SortEntryList, EqualSizesInAnyOrder) {
  const SortKeys onlySize{false, false, false, false, true, false};
  std::vector<DirEntry> entries = {Entry("X", 0, 10), Entry("Y", 0, 2), Entry("Z", 0, 10)};
  SortEntryList(entries, onlySize);
  EXPECT_EQ(entries[0].name, "Y");
  EXPECT_EQ(entries[1].size, 10u);
  EXPECT_EQ(entries[2].size, 10u);
}

TEST(SortEntryList, SizesBeyondFourGigabytes) {
  const SortKeys onlySize{false, false, false, false, true, false};
  // 5,000,000,000 minus 2^32 is 705,032,704, so both sizes have the same low 32 bits. A comparison
  // cut to 32 bits would see a tie here instead of putting SMALL first.
  std::vector<DirEntry> entries = {Entry("BIG", 0, 5'000'000'000u),
                                   Entry("SMALL", 0, 705'032'704u)};
  SortEntryList(entries, onlySize);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"SMALL", "BIG"}));
}

// The sort decides most pairs by the first enabled key alone (by name: the first 8 bytes of
// the base names) and looks at the entries only where that ties: names that share long
// beginnings, names shorter than 8 bytes, bytes above 0x7F, and equal base names told apart
// by extension, size or date must all come out in the order CompareEntries gives, whichever
// key comes first.
TEST(SortEntryList, AgreesWithCompareEntriesWhereNamesShareTheirBeginning) {
  // "x86_64-l" is exactly 8 bytes and equals the start of the longer linux names, while "x86_64-"
  // ends one byte earlier. With 5 extensions these 12 bases give 60 combinations, about 25 entries
  // for each in a list of 1500, so ties down to the later keys are common.
  const char* const bases[] = {"x86_64-linux-gnu-gcc", "x86_64-linux-gnu-g++", "x86_64-l",
                               "x86_64-", "x86_64-linux", "a", "", "Ãrger-lang",
                               "Ãrger", "Abcdefgh", "abcdefgh", "abcdefghi"};
  const char* const extensions[] = {"", "txt", "TXT", "tar", "t"};
  const std::uint64_t sizes[] = {0, 1, 2, 4'294'967'295, 5'000'000'000};
  std::mt19937 random(11);
  std::vector<DirEntry> input;
  for (int i = 0; i < 1500; ++i) {
    std::string name = bases[random() % std::size(bases)];
    const char* extension = extensions[random() % std::size(extensions)];
    // An empty base with extension "txt" becomes ".txt", which counts as a base name without
    // extension. With neither part the name would be empty, so "." stands in.
    if (*extension != '\0') name = name + "." + extension;
    if (name.empty()) name = ".";
    input.push_back(Entry(name.c_str(), random() % 4 == 0 ? kAttrDirectory : kAttrArchive,
                          sizes[random() % std::size(sizes)],
                          PackDosDateTime({1990 + int(random() % 3), 1, 1, 0, 0, 0})));
  }
  // No set has both kind switches on, since CompareEntries then gives no usable order to check
  // against.
  const SortKeys keySets[] = {
      {},
      {false, false, true, false, false, false},
      {false, true, true, true, false, true},
      {true, false, false, true, true, false},
      {false, false, true, true, true, true},
      {false, false, false, true, true, false},
      {true, false, false, false, true, true},
      {false, true, false, false, false, true},
  };
  for (const SortKeys& keys : keySets) {
    std::vector<DirEntry> entries = input;
    const std::vector<std::uint32_t> order = SortEntryList(entries, keys);
    // Must hold before the loop, which uses order[i] as an index for every entry.
    ASSERT_EQ(order.size(), input.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      ASSERT_EQ(entries[i].name, input[order[i]].name)
          << "entry " << i << " is not where it came from";
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
      // Neighbours are enough: if no entry sorts after its successor, the whole list is in order.
      // Equal neighbours give 0 and pass.
      ASSERT_LE(CompareEntries(entries[i - 1], entries[i], keys), 0)
          << "keys " << keys.dirsFirst << keys.filesFirst << keys.byName << keys.byExt
          << keys.bySize << keys.byDate << ": \"" << entries[i - 1].name << "\" before \""
          << entries[i].name << "\"";
    }
  }
}

// A large list is sorted in parts on several threads and merged. Whatever the number of
// threads, the list comes out exactly as std::stable_sort by CompareEntries gives it: entries
// equal under every key keep their order, also across the parts' borders, and the returned
// order says where each came from.
TEST(SortEntryList, ALargeListSortsAlikeOnAnyNumberOfThreads) {
  std::mt19937 random(5);
  std::vector<DirEntry> input;
  // "eintrag-" is itself 8 bytes long, so the first 8 bytes tie for every pair and the digits
  // after them must decide. Under the set with size alone there are just 7 distinct keys for 20000
  // entries, which makes keeping the order of equals the main thing tested.
  for (int i = 0; i < 20000; ++i) {
    // Few distinct names, sizes and dates: many ties, and names sharing 8 bytes.
    const std::string name = "eintrag-" + std::to_string(random() % 1000) +
                             (random() % 3 == 0 ? ".txt" : random() % 2 == 0 ? ".dat" : "");
    input.push_back(Entry(name.c_str(), random() % 5 == 0 ? kAttrDirectory : kAttrArchive,
                          random() % 7,
                          PackDosDateTime({1995 + int(random() % 2), 1, 1, 0, 0, 0})));
  }
  const SortKeys keySets[] = {
      {true, false, true, true, false, false},
      {false, false, false, false, true, false},
      {true, true, false, true, true, true},
  };
  for (const SortKeys& keys : keySets) {
    SCOPED_TRACE(::testing::Message() << keys.dirsFirst << keys.filesFirst << keys.byName
                                      << keys.byExt << keys.bySize << keys.byDate);
    SortKeys proper = keys;
    // With both switches on CompareEntries puts either kind before the other, which
    // std::stable_sort may not be given. The expected list is therefore built with neither switch,
    // and SortEntryList, still called with the original keys, has to match that.
    if (proper.dirsFirst && proper.filesFirst) proper.dirsFirst = proper.filesFirst = false;
    std::vector<DirEntry> expected = input;
    std::stable_sort(expected.begin(), expected.end(), [&](const DirEntry& a, const DirEntry& b) {
      return CompareEntries(a, b, proper) < 0;
    });
    // 20000 divides evenly by neither 3 nor 64, so equal parts are not possible for those counts.
    for (const unsigned threads : {1u, 2u, 3u, 4u, 64u}) {
      std::vector<DirEntry> entries = input;
      const std::vector<std::uint32_t> order = SortEntryList(entries, keys, threads);
      ASSERT_EQ(order.size(), input.size()) << threads;
      // The loop stops at the first difference and reports once per thread count, instead of up to
      // 20000 times. Each entry is compared with the stable sort's result and, through order, with
      // the input position it is said to come from.
      bool same = true;
      for (std::size_t i = 0; i < entries.size() && same; ++i) {
        same = entries[i].name == expected[i].name && entries[i].size == expected[i].size &&
               entries[i].time == expected[i].time && entries[i].attr == expected[i].attr &&
               input[order[i]].name == entries[i].name &&
               input[order[i]].time == entries[i].time && input[order[i]].size == entries[i].size;
      }
      EXPECT_TRUE(same) << threads << " threads";
    }
  }
}

// With both kind switches on the comparison is no order; the sort must still end, keep every
// entry and order by the other keys.
TEST(SortEntryList, BothKindSwitchesOnStillSorts) {
  const SortKeys both{true, true, true, false, false, false};
  std::vector<DirEntry> entries;
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "N" + std::to_string(random() % 500);
    entries.push_back(Entry(name.c_str(), i % 3 == 0 ? kAttrDirectory : kAttrArchive));
  }
  SortEntryList(entries, both);
  ASSERT_EQ(entries.size(), 2000u);
  // The names have no extension, so comparing whole strings is the same as comparing base names.
  // 2000 entries share at most 500 names, so equal neighbours are expected and allowed.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_LE(entries[i - 1].name, entries[i].name);
  }
  // Each kind is said to come before the other, whichever is passed first. Code that sorts must
  // not hand these keys to a standard algorithm as they are.
  EXPECT_EQ(CompareEntries(Entry("D", kAttrDirectory), Entry("F"), both), -1);
  EXPECT_EQ(CompareEntries(Entry("F"), Entry("D", kAttrDirectory), both), -1);
}

// Only the sign of the result matters here. Swapping the arguments must swap the sign, and equal
// entries must give 0, or the comparison could not serve as a sort order.
TEST(CompareEntries, KindDecidesBeforeName) {
  const SortKeys defaults;
  EXPECT_LT(CompareEntries(Entry("Z", kAttrDirectory), Entry("A"), defaults), 0);
  EXPECT_GT(CompareEntries(Entry("A"), Entry("Z", kAttrDirectory), defaults), 0);
  EXPECT_EQ(CompareEntries(Entry("SAME.TXT"), Entry("SAME.TXT"), defaults), 0);
}

}  // namespace
}  // namespace fenrik
