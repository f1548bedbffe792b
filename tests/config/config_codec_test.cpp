/*
 * Checks the binary configuration format in both directions against files put together byte by
 * byte. A file runs through identification, version, eight bank slots, two panes, seven fonts and
 * the layout, without any index, so a wrong width shifts all that follows. Decoding gives a record
 * plus a state with reason and offset; the state decides later whether saving is allowed. Most
 * tests start from one default file and its matching record, patching bytes in the one or fields
 * in the other. Texts are UTF-8 in memory and CP1252 on disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/config_codec.h"

namespace fenrik {
namespace {

// The smallest useful file, put together element by element: bank 0 present with every
// string absent, the other slots empty, every other value at its default.
class FileBytes {
 public:
  // Each step returns the object, so calls can be chained in the order of the file.
  FileBytes& Byte(int value) {
    bytes += static_cast<char>(value);
    return *this;
  }
  FileBytes& Bytes(int count, int value) {
    bytes.append(static_cast<std::size_t>(count), static_cast<char>(value));
    return *this;
  }
  // Writes the low byte first: 0x0102 with width 2 becomes 02 01.
  FileBytes& Little(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      Byte(static_cast<int>((value >> (8 * i)) & 0xFF));
    }
    return *this;
  }
  // A string is a two-byte length followed by its bytes, with no terminator. An empty text gives
  // 00 00, the same bytes an absent string is written as.
  FileBytes& String(const std::string& text) {
    Little(static_cast<std::uint32_t>(text.size()), 2);
    bytes += text;
    return *this;
  }

  std::string bytes;
};

constexpr std::size_t kDefaultFileSize = 1361;
constexpr std::size_t kBankNameOffset = 14;      // after "Fenrik", two skipped, version, flag
// Bank 0 takes 883 bytes: its flag, 2 for the empty name, 40 for the 20 path button strings and 30
// times 28 for the action buttons, each with six empty strings, a code and 15 switches.
constexpr std::size_t kSlotOneOffset = 13 + 883;  // the flag of slot 1
constexpr std::size_t kCurrentBankOffset = kSlotOneOffset + 7;
constexpr std::size_t kActivePaneOffset = kCurrentBankOffset + 1;

// Written without the encoder's help, so that an error shared by encoder and decoder cannot hide.
// The offsets above hold for this file alone, in which every string is empty.
std::string DefaultFileBytes() {
  FileBytes file;
  file.String("Fenrik").String("").String("").Byte(0);
  file.Byte(1).String("");  // bank 0 and its name
  for (int i = 0; i < 20; ++i) {
    file.String("");
  }
  for (int i = 0; i < 30; ++i) {
    for (int s = 0; s < 6; ++s) {
      file.String("");
    }
    file.Byte(0).Bytes(15, 0);  // action code, switches
  }
  file.Bytes(7, 0);           // slots 1 to 7 empty
  file.Byte(0).Byte(0);       // current bank, active pane
  for (int pane = 0; pane < 2; ++pane) {
    file.Byte(1).Byte(1).Byte(0).Byte(1).Byte(0).Byte(0);  // copy switches
    file.String("");                                         // path
    file.Byte(1).Byte(0).Byte(1).Byte(1).Byte(1).Byte(1);  // sort keys
    file.Byte(0).Byte(1).Byte(0).Byte(0);                  // filterOn, forFiles, forDirs, dateOn
    file.Little(0, 2).Little(0, 2);                         // attribute masks
    // The high word is a DOS date, the low word a DOS time. 0x0021 is year 0 from 1980, month 1,
    // day 1; 0xBF7D is 23 hours, 59 minutes and 29 steps of two seconds.
    file.Little(0x00210000, 4).Little(0x0021BF7D, 4);      // 1.1.1980 0:00 to 23:59:59
    file.String("");                                         // pattern
    // The length is given because the constructor would otherwise stop at the zero. The field is
    // always seven bytes wide.
    file.bytes += std::string("NEGDZA\0", 7);
  }
  // Seven fonts of 50 bytes each.
  file.Bytes(350, 0);
  // Layout values are 32-bit fixed point numbers with 16 fraction bits, so 5 is stored as
  // 0x00050000.
  for (int value : {1, 1, 5, 5, 5, 8, 3}) {
    file.Little(static_cast<std::uint32_t>(value) << 16, 4);
  }
  return file.bytes;
}

// Bank 0 has to exist because the current bank defaults to 0, and a current bank that names an
// empty slot is refused.
ConfigFile DefaultRecord() {
  ConfigFile file;
  file.banks.slots[0].bank.emplace();
  return file;
}

TEST(ConfigCodec, DefaultFileHasTheDocumentedLayout) {
  const std::string expected = DefaultFileBytes();
  // The size is checked first, as the offsets used for patching make sense only while it holds.
  ASSERT_EQ(expected.size(), kDefaultFileSize);
  EXPECT_EQ(EncodeConfigFile(DefaultRecord()), expected);

  const ConfigReadResult read = DecodeConfigFile(expected);
  EXPECT_EQ(read.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(read.file, DefaultRecord());
}

// Distinct values in every element, so that two fields read in the wrong order show.
TEST(ConfigCodec, ReadsEachElementFromItsPlace) {
  FileBytes bytes;
  bytes.String("Fenrik").String("s1").String("s2").Byte(1);
  bytes.Byte(1).String("Name");
  for (int i = 0; i < 10; ++i) {
    bytes.String("C" + std::to_string(i)).String("D" + std::to_string(i));
  }
  bytes.String("cap").String("prompt").String("and").String("test").String("cmd").String("ext");
  bytes.Byte(18);
  // The first switch gets 1 and the last 15, so each value tells the place of its field: walkDirs
  // must come out as 6.
  for (int i = 1; i <= 15; ++i) {
    bytes.Byte(i);
  }
  // The other 29 buttons are empty: 12 zero bytes for six strings, then the code and the switches.
  for (int i = 1; i < 30; ++i) {
    bytes.Bytes(12, 0).Byte(0).Bytes(15, 0);
  }
  bytes.Bytes(7, 0).Byte(0).Byte(1);
  for (int pane = 0; pane < 2; ++pane) {
    bytes.Byte(1).Byte(2).Byte(3).Byte(4).Byte(5).Byte(6).String(pane == 0 ? "L" : "R");
    // 7 to 12 are the sort keys, 13 the switch that turns the filter on, 14 to 16 the filter's own
    // three switches.
    bytes.Byte(7).Byte(8).Byte(9).Byte(10).Byte(11).Byte(12).Byte(13).Byte(14).Byte(15).Byte(16);
    bytes.Little(0x0102, 2).Little(0x0304, 2).Little(0x05060708, 4).Little(0x090A0B0C, 4);
    bytes.String("*.TXT");
    bytes.bytes += std::string("ZA\0\0\0\0\0", 7);
  }
  // 0xFFF4 is -12 as a signed 16-bit number. These five words and the eight single bytes after
  // them make up 18 of the font's 50 bytes; the face name takes the other 32.
  bytes.Little(0xFFF4, 2).Little(2, 2).Little(3, 2).Little(4, 2).Little(700, 2);
  for (int i = 1; i <= 8; ++i) {
    bytes.Byte(i);
  }
  bytes.bytes += std::string("Arial", 5);
  // 27 zeros fill up the face name after "Arial", and the six remaining fonts are all zero.
  bytes.Bytes(27 + 6 * 50, 0);
  for (int i = 1; i <= 7; ++i) {
    bytes.Little(static_cast<std::uint32_t>(i), 4);
  }

  const ConfigReadResult read = DecodeConfigFile(bytes.bytes);
  ASSERT_EQ(read.state.status, ConfigStatus::Accepted) << ConfigStartStateText(read.state);
  const ConfigFile& file = read.file;
  EXPECT_EQ(file.skipped[0], "s1");
  EXPECT_EQ(file.skipped[1], "s2");
  EXPECT_EQ(file.activePane, 1);
  const BankSlot& slot = file.banks.slots[0];
  EXPECT_EQ(slot.name, "Name");
  EXPECT_EQ(slot.bank->pathButtons[9].caption, "C9");
  EXPECT_EQ(slot.bank->pathButtons[9].directory, "D9");
  const ActionButton& button = slot.bank->actionButtons[0][0];
  EXPECT_EQ(button.caption, "cap");
  EXPECT_EQ(button.promptTitle, "prompt");
  EXPECT_EQ(button.andText, "and");
  EXPECT_EQ(button.testText, "test");
  EXPECT_EQ(button.commandTemplate, "cmd");
  EXPECT_EQ(button.extensions, "ext");
  EXPECT_EQ(button.actionCode, 18);
  EXPECT_EQ(button.passAllFiles, 1);
  EXPECT_EQ(button.walkDirs, 6);
  EXPECT_EQ(button.waitForEnd, 15);
  // In the file the copy switches stand in front of each pane's path, while the record keeps them
  // apart from the panes. The second block therefore ends up in sets[1].
  const CopyParamSet& move = file.copyParams.sets[1];
  EXPECT_EQ(std::vector<int>({move.keepDate, move.archiveKeep, move.archiveClear, move.askSame,
                              move.skipSame, move.newerOnly}),
            std::vector<int>({1, 2, 3, 4, 5, 6}));
  const ConfigPane& right = file.panes[1];
  EXPECT_EQ(right.path, "R");
  EXPECT_EQ(right.sortKeys.dirsFirst, 7);
  EXPECT_EQ(right.sortKeys.byDate, 12);
  EXPECT_EQ(right.filterOn, 13);
  EXPECT_EQ(right.filter.forFiles, 14);
  EXPECT_EQ(right.filter.dateOn, 16);
  EXPECT_EQ(right.filter.mustBeClear, 0x0102);
  EXPECT_EQ(right.filter.mustBeSet, 0x0304);
  EXPECT_EQ(right.filter.dateFrom, 0x05060708u);
  EXPECT_EQ(right.filter.dateTo, 0x090A0B0Cu);
  EXPECT_EQ(right.filter.pattern, "*.TXT");
  EXPECT_EQ(right.displayOrder[0], 'Z');
  const LogFont& font = file.fonts[0];
  EXPECT_EQ(font.height, -12);
  EXPECT_EQ(font.orientation, 4);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.italic, 1);
  EXPECT_EQ(font.pitchAndFamily, 8);
  EXPECT_EQ(font.faceName[0], 'A');
  EXPECT_EQ(file.layout.buttonGapV, 1);
  EXPECT_EQ(file.layout.infoExtraHeight, 7);
  EXPECT_TRUE(file.trailing.empty());
  // Writing must give back every byte, which also covers the fields not looked at one by one
  // above.
  EXPECT_EQ(EncodeConfigFile(file), bytes.bytes);
}

TEST(ConfigCodec, AcceptsVersionOneAndKeepsIt) {
  std::string bytes = DefaultFileBytes();
  // Offset 12 is the version byte: 8 bytes of identification and two empty strings of 2 bytes each
  // come before it.
  bytes[12] = 1;
  const ConfigReadResult read = DecodeConfigFile(bytes);
  ASSERT_EQ(read.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(read.file.version, 1);
  EXPECT_EQ(EncodeConfigFile(read.file), bytes);
}

struct Patch {
  std::size_t offset;
  std::string bytes;
};

// Overwrites bytes of the default file in place. The length does not change, so several patches
// can all use offsets of the unpatched file.
std::string Patched(std::initializer_list<Patch> patches) {
  std::string bytes = DefaultFileBytes();
  for (const Patch& patch : patches) {
    bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
  }
  return bytes;
}

TEST(ConfigCodec, RejectsBadFilesAsAWhole) {
  struct Row {
    const char* name;
    std::string bytes;
    ConfigRejection reason;
    std::size_t offset;
  };
  // The offset is where the offending element begins, not where the data runs out. With the last
  // byte missing it is 1357, the start of the final four-byte value; in the cut newer file it is
  // 113, after 13 bytes of head and two whole fonts. The text file's first two bytes read as
  // length 18011, yet the identification is what gets reported. Literals are split after an escape
  // where the next letter would be taken for a hex digit.
  const Row rows[] = {
      {"empty file", "", ConfigRejection::EndsEarly, 0},
      {"cut inside the identification", std::string("\x06\x00" "Fen", 5),
       ConfigRejection::EndsEarly, 2},
      {"last byte missing", DefaultFileBytes().substr(0, kDefaultFileSize - 1),
       ConfigRejection::EndsEarly, kDefaultFileSize - 4},
      {"identification in other case", Patched({{2, "fenrik"}}),
       ConfigRejection::WrongIdentification, 0},
      {"identification absent", std::string("\x00\x00", 2) + DefaultFileBytes().substr(8),
       ConfigRejection::WrongIdentification, 0},
      {"identification longer", Patched({{0, std::string("\x07\x00" "Fenrikk", 9)}}),
       ConfigRejection::WrongIdentification, 0},
      {"foreign text file", "[Fenrik]\r\nBank=1\r\n", ConfigRejection::WrongIdentification, 0},
      {"string length 256", Patched({{kBankNameOffset, std::string("\x00\x01", 2)}}),
       ConfigRejection::StringTooLong, kBankNameOffset},
      {"string length 32767", Patched({{kBankNameOffset, std::string("\xFF\x7F", 2)}}),
       ConfigRejection::StringTooLong, kBankNameOffset},
      {"current bank 8", Patched({{kCurrentBankOffset, "\x08"}}),
       ConfigRejection::CurrentBankOutOfRange, kCurrentBankOffset},
      {"current bank 255", Patched({{kCurrentBankOffset, "\xFF"}}),
       ConfigRejection::CurrentBankOutOfRange, kCurrentBankOffset},
      {"current bank names an empty slot", Patched({{kCurrentBankOffset, "\x03"}}),
       ConfigRejection::CurrentBankEmpty, kCurrentBankOffset},
      {"active pane 2", Patched({{kActivePaneOffset, "\x02"}}),
       ConfigRejection::ActivePaneInvalid, kActivePaneOffset},
      {"newer version cut in its fonts", DefaultFileBytes().substr(0, 12) + "\x02" +
           std::string(100, '\0'), ConfigRejection::EndsEarly, 113},
  };
  for (const Row& row : rows) {
    const ConfigReadResult read = DecodeConfigFile(row.bytes);
    EXPECT_EQ(read.state.status, ConfigStatus::Rejected) << row.name;
    EXPECT_EQ(read.state.reason, row.reason) << row.name;
    EXPECT_EQ(read.state.offset, row.offset) << row.name;
  }
}

// Tries all lengths from 0 to 1360. Wherever the cut falls, the reason must be the early end and
// not a complaint about some value half read.
TEST(ConfigCodec, RejectsEveryCutOffFile) {
  const std::string bytes = DefaultFileBytes();
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const ConfigReadResult read = DecodeConfigFile(std::string_view(bytes).substr(0, size));
    ASSERT_EQ(read.state.reason, ConfigRejection::EndsEarly) << "size " << size;
  }
}

TEST(ConfigCodec, NewerVersionGivesFontsAndLayoutOnly) {
  // In this form fonts and layout follow the version byte directly, ahead of everything else, so
  // they can be read without knowing the rest of the newer format.
  FileBytes file;
  file.String("Fenrik").String("a").String("b").Byte(2);
  file.Little(static_cast<std::uint16_t>(-12), 2).Bytes(48, 0);  // font 0: height -12
  file.Bytes(300, 0);
  for (int i = 0; i < 7; ++i) {
    file.Little(static_cast<std::uint32_t>(i + 1) << 16, 4);
  }
  file.Byte(0x55);  // whatever the newer format holds after them is never looked at

  const ConfigReadResult read = DecodeConfigFile(file.bytes);
  EXPECT_EQ(read.state.status, ConfigStatus::NewerVersion);
  EXPECT_EQ(read.file.version, 2);
  EXPECT_EQ(read.file.fonts[0].height, -12);
  EXPECT_EQ(read.file.layout.buttonGapV, 1 << 16);
  EXPECT_EQ(read.file.layout.infoExtraHeight, 7 << 16);
}

TEST(ConfigCodec, WritesNonCanonicalBytesInCanonicalForm) {
  // A bank flag of 2 is a present bank and a negative length an absent string.
  const std::string odd = Patched({{13, "\x02"}, {kBankNameOffset, std::string("\xFF\xFF", 2)}});
  // Both odd spellings lead to the same record as the usual ones, so writing it back gives flag 1
  // and length 0.
  const ConfigReadResult read = DecodeConfigFile(odd);
  ASSERT_EQ(read.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(read.file, DefaultRecord());
  EXPECT_EQ(EncodeConfigFile(read.file), DefaultFileBytes());
}

TEST(ConfigCodec, TextsTravelAsCp1252) {
  ConfigFile file = DefaultRecord();
  file.banks.slots[0].name = "Größe";
  const std::string bytes = EncodeConfigFile(file);
  // The text has seven bytes in UTF-8 but five in CP1252, and the stored length counts the latter.
  EXPECT_EQ(bytes.substr(kBankNameOffset, 7), std::string("\x05\x00Gr\xF6\xDF" "e", 7));
  EXPECT_EQ(DecodeConfigFile(bytes).file.banks.slots[0].name, "Größe");

  // Every byte but 0 as a text, the five bytes CP1252 leaves undefined included.
  std::string all;
  // Leaving out 0 gives 255 characters, which is also the longest string the format accepts.
  for (int byte = 1; byte < 256; ++byte) {
    all += static_cast<char>(byte);
  }
  // The first patch leaves the empty length as it was; the replacement then puts the length 255
  // and the text in its place. Unlike the other patches this one makes the file longer.
  const std::string allBytes = Patched({{kBankNameOffset, std::string("\x00\x00", 2)}})
                                   .replace(kBankNameOffset, 2, std::string("\xFF\x00", 2) + all);
  const ConfigReadResult read = DecodeConfigFile(allBytes);
  ASSERT_EQ(read.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(EncodeConfigFile(read.file), allBytes);
}

std::string Repeat(const std::string& text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) {
    result += text;
  }
  return result;
}

TEST(ConfigCodec, KeepsWrittenFilesReadable) {
  struct Row {
    const char* name;
    std::string text;
    std::string stored;  // CP1252 bytes of the bank name in the file
  };
  // In the third row 200 letters and 60 umlauts make 260 CP1252 bytes, so five umlauts are cut.
  // Counting UTF-8 bytes would have stopped in the middle of the 28th umlaut.
  const Row rows[] = {
      {"255 bytes stay", std::string(255, 'x'), std::string(255, 'x')},
      {"longer texts are cut at 255 bytes", std::string(300, 'x'), std::string(255, 'x')},
      {"cut counts CP1252 bytes, not UTF-8 bytes", std::string(200, 'x') + Repeat("ä", 60),
       std::string(200, 'x') + std::string(55, '\xE4')},
      {"what CP1252 lacks becomes ?", "日本", "??"},
  };
  for (const Row& row : rows) {
    ConfigFile file = DefaultRecord();
    file.banks.slots[0].name = row.text;
    const std::string bytes = EncodeConfigFile(file);
    const ConfigReadResult read = DecodeConfigFile(bytes);
    ASSERT_EQ(read.state.status, ConfigStatus::Accepted) << row.name;
    const std::size_t length = row.stored.size();
    std::string expected;
    // Low byte first, as in the file: 255 becomes FF 00.
    expected += static_cast<char>(length & 0xFF);
    expected += static_cast<char>(length >> 8);
    expected += row.stored;
    EXPECT_EQ(bytes.substr(kBankNameOffset, 2 + length), expected) << row.name;
  }
}

// A cut path names another directory, which may well exist: a path the file cannot hold
// whole is written absent, so that it is not opened at the next start.
TEST(ConfigCodec, PathsTooLongForTheFileAreWrittenAbsent) {
  const std::string longest = "C:\\" + std::string(252, 'D');  // 255 bytes
  const std::string tooLong = longest + "\\E";
  const std::string umlauts = "C:\\" + Repeat("Ä", 126);  // 255 CP1252 bytes, 255 in UTF-8
  struct Row {
    const char* name;
    std::string path;
    std::string written;
  };
  const Row rows[] = {
      {"255 bytes stay", longest, longest},
      {"longer is absent, not cut", tooLong, ""},
      {"CP1252 bytes count, not UTF-8 bytes", umlauts, umlauts},
  };
  for (const Row& row : rows) {
    ConfigFile file = DefaultRecord();
    // The same path goes into a pane and into a path button, the two places in the record that
    // hold directories.
    file.panes[1].path = row.path;
    file.banks.slots[0].bank->pathButtons[9].directory = row.path;
    const ConfigReadResult read = DecodeConfigFile(EncodeConfigFile(file));
    ASSERT_EQ(read.state.status, ConfigStatus::Accepted) << row.name;
    EXPECT_EQ(read.file.panes[1].path, row.written) << row.name;
    EXPECT_EQ(read.file.banks.slots[0].bank->pathButtons[9].directory, row.written) << row.name;
  }
}

// A NUL inside a path would end it early for the disk, which would then act on another
// directory or file: such a path is read as absent; the file itself is still accepted.
TEST(ConfigCodec, PathsHoldingANulAreReadAsAbsent) {
  const std::string withNul = std::string("C:\\DIR\\victim") + '\0' + "\\rest";
  ConfigFile file = DefaultRecord();
  file.panes[0].path = withNul;
  // This path follows the bad one in the file. It must arrive intact, which shows that the reader
  // passed over the full stored length and did not stop at the NUL.
  file.panes[1].path = "C:\\KEEP";
  file.banks.slots[0].bank->pathButtons[3].directory = withNul;
  const ConfigReadResult read = DecodeConfigFile(EncodeConfigFile(file));
  ASSERT_EQ(read.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(read.file.panes[0].path, "");
  EXPECT_EQ(read.file.panes[1].path, "C:\\KEEP");
  EXPECT_EQ(read.file.banks.slots[0].bank->pathButtons[3].directory, "");
}

// Every field away from its default, every switch byte a value other than 1.
ConfigFile RichRecord() {
  ConfigFile file;
  // These bytes are no valid UTF-8. They compare equal after a round trip because the two skipped
  // strings are kept as they are and not converted.
  file.skipped = {std::string("(c) \x81\x8D\x8F\x90\x9D"), "zweiter"};
  file.version = 1;
  for (int slot : {0, 3, 7}) {
    ButtonBank& bank = file.banks.slots[slot].bank.emplace();
    file.banks.slots[slot].name = "Bank " + std::to_string(slot) + " – Übersicht";
    for (int i = 0; i < kPathButtons; ++i) {
      bank.pathButtons[i] = {"Pfad " + std::to_string(i), "C:\\TEXTE\\Ä" + std::to_string(i)};
    }
    int code = 0;
    for (auto& row : bank.actionButtons) {
      for (ActionButton& button : row) {
        button.caption = "Knopf " + std::to_string(code);
        button.actionCode = static_cast<std::uint8_t>(code++);
        button.commandTemplate = "EDIT.EXE %s";
        button.promptTitle = "Datei wählen";
        button.andText = "?? + 'M' + $5A";
        button.testText = "\"MZ\"";
        button.extensions = "TXT;DOC";
        // The switches count up from 2 in the order of the table, so the fifteenth and last one
        // gets 16.
        std::uint8_t value = 2;
        for (const ActionSwitch& entry : kActionSwitches) {
          button.*entry.field = value++;
        }
        // The derived byte arrays are not in the file but are built again on reading. Without this
        // step the record would differ from the one read back.
        DeriveBytePatterns(button);
      }
    }
  }
  // Must be one of the slots filled above, or the file would be rejected on reading.
  file.currentBank = 3;
  file.activePane = 1;
  file.copyParams.sets[0] = {0, 2, 3, 0, 4, 5};
  file.copyParams.sets[1] = {6, 0, 7, 8, 9, 10};
  for (int i = 0; i < kPanes; ++i) {
    ConfigPane& pane = file.panes[i];
    pane.path = i == 0 ? "C:\\WORK" : "D:\\ÄRGER";
    pane.sortKeys = {0, 2, 0, 3, 0, 4};
    pane.filterOn = 5;
    pane.filter = {0, 6, 7, 0x1234, 0xFEDC, 0x12345678, 0xFFFFFFFF, "*.TXT"};
    // Letters after the zero have to survive too: all seven bytes are data, not a terminated
    // string.
    pane.displayOrder = {'Z', 'A', 0, 'X', 'Y', 'W', 'V'};
  }
  for (int i = 0; i < kFontSlots; ++i) {
    LogFont& font = file.fonts[i];
    font = {static_cast<std::int16_t>(-12 - i), 7, -1, 900, 700, 1, 2, 3, 4, 5, 6, 7, 0x31, {}};
    // The bytes behind the terminating zero and the very last one are set, so the full 32 bytes of
    // the name must be carried over.
    font.faceName = {'A', 'r', 'i', 'a', 'l', 0, 0xCC, 0xCC};
    font.faceName[31] = static_cast<std::uint8_t>(i + 1);
  }
  file.layout = {-1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), 3, 4 << 15, 6, 7};
  // Bytes after the last known element are accepted and kept. They begin with a zero, hence the
  // explicit length.
  file.trailing = std::string("\x00\x01tail", 6);
  return file;
}

TEST(ConfigCodec, RichFileRoundTrips) {
  const ConfigFile rich = RichRecord();
  const std::string bytes = EncodeConfigFile(rich);
  const ConfigReadResult read = DecodeConfigFile(bytes);
  ASSERT_EQ(read.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(read.file, rich);
  EXPECT_EQ(EncodeConfigFile(read.file), bytes);
  // The last button of a bank in the middle slot: the value is right only if no string or switch
  // before it was read with a wrong width.
  EXPECT_EQ(read.file.banks.slots[3].bank->actionButtons[2][9].waitForEnd, 16);
}

TEST(ConfigCodec, DerivesBytePatternsOnRead) {
  ConfigFile file = DefaultRecord();
  ActionButton& button = file.banks.slots[0].bank->actionButtons[1][4];
  // Only the text is set here, not the mask, so a mask in the result must come from the decoder.
  button.andText = "?.?";
  const ConfigReadResult read = DecodeConfigFile(EncodeConfigFile(file));
  const ActionButton& got = read.file.banks.slots[0].bank->actionButtons[1][4];
  ASSERT_TRUE(got.andMask.has_value());
  EXPECT_EQ((*got.andMask)[0], 0xFF);
  EXPECT_EQ((*got.andMask)[1], 0x00);
  EXPECT_EQ((*got.andMask)[2], 0xFF);
  EXPECT_FALSE(got.testBytes.has_value());  // its text is absent
}

// Applies the reader's rules to a record in memory, before it is written. Version 2 fails here
// although the reader takes fonts and layout from such a file, since the writer cannot produce
// that format.
TEST(CheckConfigFile, NamesWhatTheReaderWouldReject) {
  struct Row {
    const char* name;
    std::function<void(ConfigFile&)> change;
    ConfigRejection reason;
  };
  const Row rows[] = {
      {"default", [](ConfigFile&) {}, ConfigRejection::None},
      {"version 2", [](ConfigFile& f) { f.version = 2; }, ConfigRejection::UnsupportedVersion},
      {"bank 8", [](ConfigFile& f) { f.currentBank = 8; }, ConfigRejection::CurrentBankOutOfRange},
      {"empty bank", [](ConfigFile& f) { f.currentBank = 1; }, ConfigRejection::CurrentBankEmpty},
      {"pane 2", [](ConfigFile& f) { f.activePane = 2; }, ConfigRejection::ActivePaneInvalid},
  };
  for (const Row& row : rows) {
    ConfigFile file = DefaultRecord();
    row.change(file);
    EXPECT_EQ(CheckConfigFile(file), row.reason) << row.name;
  }
}

TEST(MaySave, OnlyAnAcceptedOrMissingFile) {
  struct Row {
    ConfigStartState state;
    bool allowed;
  };
  // After a newer version only fonts and layout are known, so saving would lose the rest of that
  // file. A rejected file may still hold something the user wants back. The last row is the state
  // before any reading, which must not permit saving either.
  const Row rows[] = {
      {{ConfigStatus::Accepted, ConfigRejection::None, 0}, true},
      {{ConfigStatus::Missing, ConfigRejection::None, 0}, true},
      {{ConfigStatus::NewerVersion, ConfigRejection::None, 0}, false},
      {{ConfigStatus::Rejected, ConfigRejection::NotWritable, 0}, false},
      {{ConfigStatus::Rejected, ConfigRejection::WrongIdentification, 0}, false},
      {{ConfigStatus::Rejected, ConfigRejection::EndsEarly, 40}, false},
      {ConfigStartState{}, false},  // never read
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MaySave(row.state), row.allowed) << ConfigStartStateText(row.state);
  }
}

}  // namespace
}  // namespace fenrik
