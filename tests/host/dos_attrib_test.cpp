#include "platform/host/dos_attrib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fenrik {
namespace {

void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void Put64(std::string& out, std::uint64_t value) {
  Put32(out, static_cast<std::uint32_t>(value));
  Put32(out, static_cast<std::uint32_t>(value >> 32));
}

// A blob as Samba writes it: hex string, NUL, pad to 2, version, level, pad to 4, struct.
std::string Blob(const std::string& hex, std::uint16_t version, std::uint32_t flags,
                 std::uint32_t word) {
  std::string out = hex;
  out += '\0';
  if (out.size() % 2) out += '\0';
  Put16(out, version);
  Put16(out, version);
  while (out.size() % 4) out += '\0';
  if (version == 1) {
    Put32(out, word);
    Put32(out, 0);                     // ea_size
    Put64(out, 1234);                  // size
    Put64(out, 4096);                  // alloc_size
    Put64(out, 0x01D9000000000001);    // create_time
    Put64(out, 0x01D9000000000002);    // change_time
  } else {
    Put32(out, flags);
    Put32(out, word);
    Put64(out, 0x01DA0000AAAABBBB);    // itime or ea_size and size
    Put64(out, 0x01DA0000CCCCDDDD);    // create_time
  }
  return out;
}

TEST(DosAttrib, ParsesEveryForm) {
  struct Row {
    const char* name;
    std::string value;
    std::optional<std::uint32_t> word;
  };
  const Row rows[] = {
      {"text", "0x22", 0x22},
      {"text with NUL", std::string("0x20\0", 5), 0x20},
      {"upper-case text", "0X2A", 0x2A},
      {"version 1", Blob("0x21", 1, 0, 0x21), 0x21},
      {"version 3", Blob("0x26", 3, 0x1, 0x26), 0x26},
      {"version 4 with empty string", Blob("", 4, 0x1, 0x06), 0x06},
      {"version 5", Blob("0x2", 5, 0x1, 0x02), 0x02},
      {"attribute not valid", Blob("0x20", 3, 0x0, 0x20), std::nullopt},
      {"unknown version, hex string used", Blob("0x4", 9, 0x1, 0x99), 0x04},
      {"level differs from version", Blob("", 3, 0x1, 0x02).replace(4, 1, "\x04"),
       std::nullopt},
      {"empty", "", std::nullopt},
      {"not hex", "0xZZ", std::nullopt},
      {"no prefix", "22", std::nullopt},
      {"truncated blob falls back to its string", Blob("0x20", 3, 0x1, 0x20).substr(0, 14),
       0x20},
  };
  for (const Row& row : rows) EXPECT_EQ(ParseDosAttrib(row.value), row.word) << row.name;
}

TEST(DosAttrib, TextIsWrittenAsText) {
  EXPECT_EQ(UpdateDosAttrib("", 0x22), "0x22");
  EXPECT_EQ(UpdateDosAttrib("0x20", 0x1), "0x1");
  EXPECT_EQ(UpdateDosAttrib(std::string("0x20\0", 5), 0x4), "0x4");
}

TEST(DosAttrib, BlobChangesOnlyItsAttributeWord) {
  struct Row {
    const char* name;
    std::string before;
    std::uint32_t word;
  };
  const Row rows[] = {
      {"version 3, same string length", Blob("0x20", 3, 0x1, 0x20), 0x22},
      {"version 3, string grows", Blob("0x1", 3, 0x1, 0x1), 0x21},
      {"version 3, string shrinks", Blob("0x26", 3, 0x1, 0x26), 0x2},
      {"version 3, long zero-padded string", Blob("0x00000000000000000020", 3, 0x1, 0x20), 0x22},
      {"version 1", Blob("0x20", 1, 0, 0x20), 0x24},
      {"version 4, empty string", Blob("", 4, 0x1, 0x20), 0x02},
      {"version 5, valid flag missing", Blob("0x0", 5, 0x0, 0x0), 0x20},
  };
  for (const Row& row : rows) {
    const std::optional<std::string> after = UpdateDosAttrib(row.before, row.word);
    ASSERT_TRUE(after.has_value()) << row.name;
    EXPECT_EQ(ParseDosAttrib(*after), row.word) << row.name;
    // Everything after the word (sizes and times) survives byte for byte, and the struct
    // keeps its offset modulo 8, the alignment of its 64-bit fields.
    EXPECT_EQ(after->substr(after->size() - 16), row.before.substr(row.before.size() - 16))
        << row.name;
    const long grown = static_cast<long>(after->size()) - static_cast<long>(row.before.size());
    EXPECT_EQ(grown % 8, 0) << row.name;
  }
}

// Samba's other fields can only be kept in a blob this codec can parse; any other value
// gives way to the text form, so that the attributes are stored all the same.
TEST(DosAttrib, AValueThatCannotBeParsedBecomesTheTextForm) {
  const std::string known = Blob("0x20", 3, 0x1, 0x20);
  struct Row {
    const char* name;
    std::string before;
  };
  const Row rows[] = {
      {"unknown version", Blob("0x20", 9, 0x1, 0x20)},
      {"version and level differ", Blob("0x20", 3, 0x1, 0x20).replace(6, 1, "\x04")},
      {"cut off inside the attribute word", known.substr(0, 18)},
      {"cut off before the version", std::string("0x20\0\0\x03", 7)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UpdateDosAttrib(row.before, 0x22), "0x22") << row.name;
  }
}

}  // namespace
}  // namespace fenrik
