/*
 * Checks the conversion between DosDateTime and its packed 32-bit form in both directions, then
 * ordering and validity. Expected values are spelled out as bits, so matching errors in packing
 * and unpacking cannot cancel out. The ordering test builds its inputs with the packer and so
 * depends on it.
 */
#include "util/dos_date.h"

#include <gtest/gtest.h>

namespace fenrik {
namespace {

// Year minus 1980 starts at bit 25, month at 21, day at 16, hour at 11, minute at 5, and the low
// five bits hold half the seconds: 2026 gives 46, 14 seconds give 7.
TEST(DosDate, PacksTheDocumentedBits) {
  struct Row {
    DosDateTime value;
    std::uint32_t packed;
  };
  // Seconds are even in each row because the row must also unpack to itself.
  const Row rows[] = {
      {{1980, 1, 1, 0, 0, 0}, 0x00210000u},
      {{1993, 12, 31, 23, 59, 58}, (13u << 25 | 12u << 21 | 31u << 16) | (23u << 11 | 59u << 5 | 29u)},
      {{2026, 12, 22, 12, 30, 14}, (46u << 25 | 12u << 21 | 22u << 16) | (12u << 11 | 30u << 5 | 7u)},
      {{2107, 12, 31, 23, 59, 58}, kDosTimeMax},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PackDosDateTime(row.value), row.packed) << row.value.year;
    EXPECT_EQ(UnpackDosDateTime(row.packed), row.value) << row.value.year;
  }
}

TEST(DosDate, OddSecondsRoundDownAndYearsOutsideClamp) {
  // 31 / 2 is stored as 15, which unpacks to 30.
  EXPECT_EQ(UnpackDosDateTime(PackDosDateTime({2000, 6, 15, 10, 20, 31})).second, 30);
  // Clamping replaces the whole value, so month, day and time are lost along with the year.
  EXPECT_EQ(PackDosDateTime({1979, 12, 31, 23, 59, 59}), kDosTimeMin);
  EXPECT_EQ(PackDosDateTime({1900, 5, 5, 5, 5, 5}), kDosTimeMin);
  EXPECT_EQ(PackDosDateTime({2108, 1, 1, 0, 0, 0}), kDosTimeMax);
  EXPECT_EQ(UnpackDosDateTime(kDosTimeMax), (DosDateTime{2107, 12, 31, 23, 59, 58}));
}

TEST(DosDate, ComparesByDateThenTimeOverTheWholeRange) {
  const std::uint32_t ordered[] = {
      kDosTimeMin,
      PackDosDateTime({1993, 12, 31, 23, 59, 58}),
      PackDosDateTime({1994, 1, 1, 0, 0, 0}),
      PackDosDateTime({2043, 12, 31, 23, 59, 58}),
      PackDosDateTime({2044, 1, 1, 0, 0, 0}),  // top bit set: signed order would break here
      kDosTimeMax,
  };
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(CompareDosTimes(ordered[i], ordered[i + 1]), 0) << i;
    EXPECT_GT(CompareDosTimes(ordered[i + 1], ordered[i]), 0) << i;
    EXPECT_EQ(CompareDosTimes(ordered[i], ordered[i]), 0) << i;
  }
}

TEST(DosDate, Validity) {
  struct Row {
    DosDateTime value;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it; 2100 is not. Second 59 is valid although packing
  // would round it to 58.
  const Row rows[] = {
      {{2024, 2, 29, 0, 0, 0}, true},
      {{2023, 2, 29, 0, 0, 0}, false},
      {{2000, 2, 29, 0, 0, 0}, true},
      {{2100, 2, 29, 0, 0, 0}, false},
      {{1994, 13, 1, 0, 0, 0}, false},
      {{1994, 4, 31, 0, 0, 0}, false},
      {{1994, 4, 0, 0, 0, 0}, false},
      {{1994, 4, 1, 24, 0, 0}, false},
      {{1979, 4, 1, 0, 0, 0}, false},
      {{2107, 12, 31, 23, 59, 59}, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsValidDosDateTime(row.value), row.valid)
        << row.value.year << "-" << row.value.month << "-" << row.value.day;
  }
}

}  // namespace
}  // namespace fenrik
