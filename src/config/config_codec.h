// The bytes of "Fenrik.CFG" and the ConfigFile record. Both directions are pure functions:
// no file is touched here (config_storage.h does that).
//
// The file, little-endian, unaligned; a string is a signed 16-bit length L and L bytes of
// CP1252 text, L <= 0 meaning absent:
//   "Fenrik", two strings kept as they are, version byte (0 or 1),
//   8 bank blocks: flag byte (0 empty), name, 10 x (caption, directory), 30 action buttons
//     (caption, promptTitle, andText, testText, commandTemplate, extensions, actionCode,
//     15 switches),
//   currentBank, activePane,
//   2 pane blocks: 6 copy switches, path, 6 sort keys, filterOn, forFiles, forDirs, dateOn,
//     mustBeClear (u16), mustBeSet (u16), dateFrom (u32), dateTo (u32), pattern,
//     displayOrder (7 bytes),
//   7 fonts of 50 bytes, 7 layout values (i32).
#pragma once

#include <string>
#include <string_view>

#include "config/config_file.h"
#include "config/config_status.h"

namespace fenrik {

struct ConfigReadResult {
  ConfigStartState state;
  // Accepted: everything, with the byte patterns derived. NewerVersion: only version, fonts
  // and layout (the program still creates those fonts). Rejected: unspecified.
  ConfigFile file;
};

// Never reads beyond bytes. Rejects the whole file when an element is cut off, a string is
// longer than 255 bytes, the identification is not exactly "Fenrik", currentBank is not 0 to
// 7 or names an empty slot, or activePane is not 0 or 1. Never answers Missing.
ConfigReadResult DecodeConfigFile(std::string_view bytes);

// ConfigRejection::None when the reader would accept what EncodeConfigFile makes of file;
// otherwise the first value that stands in the way (version, currentBank, activePane).
ConfigRejection CheckConfigFile(const ConfigFile& file);

// Writes the layout above. Absent strings get length 0, present banks the flag 1; texts go
// to CP1252 ('?' for what it cannot express) and are cut to their first 255 bytes, except
// directories (pane paths, path buttons): one longer than 255 bytes is written absent. For every
// file DecodeConfigFile accepts, encoding the result gives the same bytes back, unless the
// file held a negative string length or a bank flag above 1 (written as 0 and 1).
std::string EncodeConfigFile(const ConfigFile& file);

}  // namespace fenrik
