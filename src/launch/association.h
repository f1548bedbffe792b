// Which action button claims a file for the launch by association: by its extension list or
// by the first 128 bytes of the file.
#pragma once

#include <optional>
#include <string_view>

#include "config/button_bank.h"
#include "config/byte_pattern.h"
#include "platform/file_system.h"

namespace fenrik {

// The extension of a name as the panes show it: the text after the last dot, uncut; none for
// a name without a dot or whose only dot leads it (".bashrc").
std::string_view ExtensionOfName(std::string_view name);

// list is a sequence of elements separated by ';'. True when an element has exactly the
// characters of extension, a-z compared without regard to case and every other byte
// exactly (spaces count). An empty element (a leading ';' or two in a row) matches only an
// empty extension; a trailing ';' adds no element.
bool MatchExtensionList(std::string_view list, std::string_view extension);

// The first 128 bytes of a file, zero where the file is shorter; all zero for a file that
// cannot be opened. FIFOs, sockets and devices are never opened (the file system refuses
// them), so they read as zeros too and nothing blocks.
BytePattern ReadFileHeader(FileSystem& files, std::string_view path);

// True when (header[i] AND mask[i]) equals test[i] for every i.
bool MatchHeader(const BytePattern& header, const BytePattern& mask, const BytePattern& test);

// MatchHeader on the file's header.
bool MatchFileHeader(FileSystem& files, std::string_view path, const BytePattern& mask,
                     const BytePattern& test);

// The first action button that claims the file at path (a full DOS path): banks 0 to 7 (empty
// slots skipped), in each row 0 to 2, in each row column 0 to 9; a button claims the file when
// it has an extension list that matches, or else when it has both arrays of a byte pattern
// and the header matches them. The action code plays no part. nullptr when no button claims the
// file. The header is read once, when the first button with a byte pattern is tried.
ActionButton* FindClaimingButton(FileSystem& files, BankTable& banks, std::string_view path);

}  // namespace fenrik
