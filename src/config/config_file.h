// Everything the configuration file "Fenrik.CFG" holds, as one plain record. The reader and
// writer (config_codec.h) convert between this record and the file's bytes; applying it to
// the running program is the program's business. Bytes that are switches, codes or font
// data are kept exactly as read so that a file written back is the file that was read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/button_bank.h"
#include "platform/log_font.h"

namespace fenrik {

// One set of copy rules; set 0 is for copying, set 1 for moving.
struct CopyParamSet {
  std::uint8_t keepDate = 1;
  std::uint8_t archiveKeep = 1;
  std::uint8_t archiveClear = 0;
  std::uint8_t askSame = 1;
  std::uint8_t skipSame = 0;
  std::uint8_t newerOnly = 0;

  bool operator==(const CopyParamSet&) const = default;
};

struct CopyParams {
  std::array<CopyParamSet, 2> sets{};  // [0] copy, [1] move

  bool operator==(const CopyParams&) const = default;
};

struct ConfigSortKeys {
  std::uint8_t dirsFirst = 1;
  std::uint8_t filesFirst = 0;
  std::uint8_t byName = 1;
  std::uint8_t byExt = 1;
  std::uint8_t bySize = 1;
  std::uint8_t byDate = 1;

  bool operator==(const ConfigSortKeys&) const = default;
};

// Packed DOS date and time: time in the low 16 bits, date in the high 16 bits.
inline constexpr std::uint32_t kFirstDosDay = 0x00210000;         // 1 January 1980, 00:00:00
inline constexpr std::uint32_t kFirstDosDayEvening = 0x0021BF7D;  // the same day, 23:59:59

struct ConfigFilter {
  std::uint8_t forFiles = 1;
  std::uint8_t forDirs = 0;
  std::uint8_t dateOn = 0;
  std::uint16_t mustBeClear = 0;
  std::uint16_t mustBeSet = 0;
  std::uint32_t dateFrom = kFirstDosDay;
  // The program's own default is the evening of the day it starts; a record has no clock.
  std::uint32_t dateTo = kFirstDosDayEvening;
  std::string pattern;  // UTF-8, empty = absent

  bool operator==(const ConfigFilter&) const = default;
};

// The persisted part of one pane.
struct ConfigPane {
  std::string path;  // UTF-8, empty = absent; may be longer than a DOS path allows
  ConfigSortKeys sortKeys;
  std::uint8_t filterOn = 0;
  ConfigFilter filter;
  // Up to six letters of "NEGDZA" and a terminating zero, as stored; the bytes after the
  // terminator are kept too.
  std::array<std::uint8_t, 7> displayOrder = {'N', 'E', 'G', 'D', 'Z', 'A', 0};

  bool operator==(const ConfigPane&) const = default;
};

// Signed 16.16 fixed point (value x 65536), in file order.
struct ConfigLayout {
  std::int32_t buttonGapV = 1 << 16;
  std::int32_t buttonGapH = 1 << 16;
  std::int32_t groupGapV = 5 << 16;
  std::int32_t groupGapH = 5 << 16;
  std::int32_t buttonExtraHeight = 5 << 16;
  std::int32_t editExtraHeight = 8 << 16;
  std::int32_t infoExtraHeight = 3 << 16;

  bool operator==(const ConfigLayout&) const = default;
};

struct LayoutField {
  const char* name;
  std::int32_t ConfigLayout::*field;
};
inline constexpr std::array<LayoutField, 7> kLayoutFields = {{
    {"buttonGapV", &ConfigLayout::buttonGapV},
    {"buttonGapH", &ConfigLayout::buttonGapH},
    {"groupGapV", &ConfigLayout::groupGapV},
    {"groupGapH", &ConfigLayout::groupGapH},
    {"buttonExtraHeight", &ConfigLayout::buttonExtraHeight},
    {"editExtraHeight", &ConfigLayout::editExtraHeight},
    {"infoExtraHeight", &ConfigLayout::infoExtraHeight},
}};

inline constexpr int kFontSlots = 7;
inline constexpr int kPanes = 2;
inline constexpr std::size_t kMaxConfigString = 255;  // bytes of CP1252 text

struct ConfigFile {
  // The two strings after the identification mean nothing to the program; their CP1252
  // bytes are kept as read and written back unchanged. A new file has them empty.
  std::array<std::string, 2> skipped;
  std::uint8_t version = 0;  // 0 and 1 are read; 2 or more is a newer format
  BankTable banks;
  std::uint8_t currentBank = 0;
  std::uint8_t activePane = 0;
  CopyParams copyParams;
  std::array<ConfigPane, kPanes> panes{};
  std::array<LogFont, kFontSlots> fonts{};
  ConfigLayout layout;
  // Whatever follows the layout values: the program ignores it, a save keeps it.
  std::string trailing;

  bool operator==(const ConfigFile&) const = default;
};

}  // namespace fenrik
