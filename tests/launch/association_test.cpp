// Which button claims a file: extension lists, the header test on real files (a FIFO among
// them) and the search order over banks, rows and columns.
#include "launch/association.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/host/host_file_system.h"
#include "support/common_temp_dir.h"

namespace fenrik {
namespace {

// An empty element counts at the start of the list or between two ';' but not after the last one,
// so ";BAT" claims "Makefile" and "BAT;" does not. The UTF-8 pair differs in its second byte, A4
// against 84, which no folding of a-z makes equal.
TEST(MatchExtensionList, ElementByElement) {
  const struct {
    const char* name;
    const char* list;
    const char* extension;
    bool match;
  } rows[] = {
      {"first element", "TXT;DOC", "TXT", true},
      {"second element without regard to case", "TXT;DOC", "doc", true},
      {"a prefix is no match", "TXT;DOC", "TX", false},
      {"a longer extension is no match", "TXT", "TXTX", false},
      {"a space counts as a character", "TXT; DOC", "DOC", false},
      {"the space matches itself", "TXT; DOC", " DOC", true},
      {"a leading ';' claims names without extension", ";BAT", "", true},
      {"two ';' in a row claim names without extension", "BAT;;COM", "", true},
      {"a trailing ';' adds no element", "BAT;", "", false},
      {"an empty list claims nothing", "", "", false},
      {"long extensions are whole", "HTML;JPEG", "jpeg", true},
      {"only a-z fold", "\xC3\xA4XT", "\xC3\x84XT", false},
      {"other bytes compare exactly", "C++;H", "c++", true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(MatchExtensionList(row.list, row.extension), row.match) << row.name;
  }
}

// A dot in first place starts a hidden name, not an extension: ".bashrc" has none, while
// ".config.old" is cut at its second dot.
TEST(ExtensionOfName, TheTextAfterTheLastDot) {
  EXPECT_EQ(ExtensionOfName("README.TXT"), "TXT");
  EXPECT_EQ(ExtensionOfName("archive.tar.gz"), "gz");
  EXPECT_EQ(ExtensionOfName(".bashrc"), "");
  EXPECT_EQ(ExtensionOfName(".config.old"), "old");
  EXPECT_EQ(ExtensionOfName("Makefile"), "");
  EXPECT_EQ(ExtensionOfName("page.html"), "html");
}

// Text shorter than the pattern is padded with zeros, as a short file's header is, and longer text
// is cut at the pattern's size.
BytePattern Bytes(std::string_view text) {
  BytePattern pattern{};
  for (std::size_t i = 0; i < text.size() && i < pattern.size(); ++i) {
    pattern[i] = static_cast<std::uint8_t>(text[i]);
  }
  return pattern;
}

// The caller keeps count within the pattern's size.
BytePattern Mask(std::size_t count) {
  BytePattern mask{};
  for (std::size_t i = 0; i < count; ++i) mask[i] = 0xFF;
  return mask;
}

class HeaderTest : public ::testing::Test {
 protected:
  // Declared before files_, whose initializer uses its path; members are built in the order of
  // declaration.
  TempDir temp_;
  HostFileSystem files_{temp_.AsDrive('C'), "", temp_.path()};
};

// The file is "MZ" and 38 times 'a', so index 39 is its last byte and index 40 the first one past
// its end.
TEST_F(HeaderTest, ShortFilesReadAsZerosBeyondTheirEnd) {
  const std::string forty(40, 'a');
  temp_.WriteFile("forty.bin", "MZ" + forty.substr(2));
  const BytePattern header = ReadFileHeader(files_, "C:\\forty.bin");
  EXPECT_EQ(header, Bytes("MZ" + forty.substr(2)));
  // The mask of the 40th byte and a zero beyond it: both positions must be right.
  BytePattern mask = Mask(2);
  mask[39] = 0xFF;
  mask[40] = 0xFF;
  BytePattern test = Bytes("MZ");
  test[39] = 'a';
  EXPECT_TRUE(MatchFileHeader(files_, "C:\\forty.bin", mask, test));
  // The header holds 0 at index 40 and the mask keeps that byte, so a test of 'a' there must fail.
  test[40] = 'a';
  EXPECT_FALSE(MatchFileHeader(files_, "C:\\forty.bin", mask, test));
}

TEST_F(HeaderTest, OnlyTheFirst128BytesCount) {
  temp_.WriteFile("long.bin", std::string(128, 'x') + "beyond");
  EXPECT_EQ(ReadFileHeader(files_, "C:\\long.bin"), Bytes(std::string(128, 'x')));
}

// The header is masked first and then compared with the unmasked test bytes: 'M' & 0 is 0, which
// differs from 'M' but equals a zero test.
TEST_F(HeaderTest, MaskZeroMatchesOnlyZeroTest) {
  temp_.WriteFile("a.bin", "MZ");
  BytePattern test = Bytes("MZ");
  EXPECT_FALSE(MatchFileHeader(files_, "C:\\a.bin", BytePattern{}, test));
  EXPECT_TRUE(MatchFileHeader(files_, "C:\\a.bin", BytePattern{}, BytePattern{}));
  // A mask that keeps the low nibble only.
  BytePattern nibble{};
  nibble[0] = 0x0F;
  BytePattern low{};
  // 'M' is 0x4D, so the low nibble leaves 0x0D.
  low[0] = 'M' & 0x0F;
  EXPECT_TRUE(MatchFileHeader(files_, "C:\\a.bin", nibble, low));
}

// A failure is not reported: the caller gets zeros and cannot tell a missing file or a directory
// from a file of zero bytes.
TEST_F(HeaderTest, UnreadableFilesReadAsZeros) {
  EXPECT_EQ(ReadFileHeader(files_, "C:\\missing"), BytePattern{});
  temp_.MakeDirectory("dir");
  EXPECT_EQ(ReadFileHeader(files_, "C:\\dir"), BytePattern{});
}

TEST_F(HeaderTest, AFifoIsNeverOpened) {
  const std::string fifo = temp_.Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // This end holds the FIFO open for both directions, with "MZ" waiting in it: a read by the
  // header test would take those bytes.
  const int ends = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(ends, 0);
  ASSERT_EQ(write(ends, "MZ", 2), 2);
  EXPECT_EQ(ReadFileHeader(files_, "C:\\pipe"), BytePattern{});
  char back[3] = {};
  // With O_NONBLOCK a FIFO that had been emptied would make this read fail at once instead of
  // hanging the test.
  EXPECT_EQ(read(ends, back, 2), 2);
  EXPECT_STREQ(back, "MZ");
  close(ends);
}

// ---- The search order ----

class ClaimTest : public HeaderTest {
 protected:
  // Slot 1 stays without a bank, so a search that reaches bank 2 has passed over an empty slot.
  ClaimTest() {
    temp_.WriteFile("README.TXT", "plain text");
    temp_.WriteFile("prog.bin", "MZ\x90");
    banks_.slots[0].bank.emplace();
    banks_.slots[2].bank.emplace();
  }
  // Only banks 0 and 2 exist. The reference leads into banks_ itself, so its address can be
  // compared with what Claim returns.
  ActionButton& At(int bank, int row, int column) {
    return banks_.slots[static_cast<std::size_t>(bank)]
        .bank->actionButtons[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  ActionButton& ByPattern(int bank, int row, int column, std::string_view andText,
                          std::string_view testText) {
    ActionButton& button = At(bank, row, column);
    button.andText = std::string(andText);
    button.testText = std::string(testText);
    // Comes after both texts are set, because the byte patterns are derived from them.
    DeriveBytePatterns(button);
    return button;
  }
  const ActionButton* Claim(std::string_view path) {
    return FindClaimingButton(files_, banks_, path);
  }
  BankTable banks_;
};

// All three buttons match. Bank 0 beats bank 2 in spite of its later row, then column 3 beats
// column 5 within the row.
TEST_F(ClaimTest, BankBeforeRowBeforeColumn) {
  At(2, 0, 0).extensions = "TXT";
  At(0, 2, 5).extensions = "TXT";
  At(0, 2, 3).extensions = "txt";
  EXPECT_EQ(Claim("C:\\README.TXT"), &At(0, 2, 3));
}

TEST_F(ClaimTest, AnEmptySlotIsSkipped) {
  At(2, 0, 0).extensions = "TXT";
  EXPECT_EQ(Claim("C:\\README.TXT"), &At(2, 0, 0));
  // The other buttons have neither a list nor a pattern and must claim nothing, although
  // MatchFileHeader takes an all-zero mask and test as a match for any file.
  EXPECT_EQ(Claim("C:\\prog.bin"), nullptr);
}

TEST_F(ClaimTest, ContentsClaimWhateverTheExtension) {
  ByPattern(0, 1, 0, "??", "'M'+'Z'");
  EXPECT_EQ(Claim("C:\\prog.bin"), &At(0, 1, 0));
  EXPECT_EQ(Claim("C:\\README.TXT"), nullptr);
  // An earlier button that claims by extension wins.
  At(0, 0, 9).extensions = "bin";
  // Position decides, not the kind of match: row 0 comes before row 1, even though the button
  // there still matches the contents.
  EXPECT_EQ(Claim("C:\\prog.bin"), &At(0, 0, 9));
}

// Mask and test text must both be given; either one alone leaves the button without a claim by
// contents.
TEST_F(ClaimTest, AMaskWithoutTestBytesNeverClaims) {
  ByPattern(0, 0, 0, "??", "");
  ByPattern(0, 0, 1, "", "'M'+'Z'");
  EXPECT_EQ(Claim("C:\\prog.bin"), nullptr);
}

// List and pattern are alternatives within one button: "EXE" does not match "bin", so the leading
// "MZ" decides.
TEST_F(ClaimTest, AnExtensionListThatFailsLeavesThePatternItsChance) {
  ActionButton& both = ByPattern(0, 0, 0, "??", "'M'+'Z'");
  both.extensions = "EXE";
  EXPECT_EQ(Claim("C:\\prog.bin"), &both);
}

// A match is returned whatever its actionCode, so a caller to whom the code matters has to look at
// it in the returned button.
TEST_F(ClaimTest, TheActionCodePlaysNoPart) {
  At(0, 0, 0).extensions = "TXT";
  At(0, 0, 0).actionCode = 9;
  EXPECT_EQ(Claim("C:\\README.TXT"), &At(0, 0, 0));
}

}  // namespace
}  // namespace fenrik
