/*
 * Finds the action button that a file belongs to, testing each button's extension list before its
 * byte pattern. The search stops at the first button that claims the file, so an earlier match by
 * pattern wins over a later one by extension. The file is opened only when a byte pattern has to
 * be tested.
 */
#include "launch/association.h"

#include "panes/dir_entry.h"
#include "util/path.h"

namespace fenrik {

namespace {

// Bytes outside a-z pass unchanged, which leaves the parts of a multi-byte UTF-8 character intact
// whatever the locale.
char FoldAsciiLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameExtension(std::string_view element, std::string_view extension) {
  if (element.size() != extension.size()) return false;
  for (std::size_t i = 0; i < element.size(); ++i) {
    if (FoldAsciiLetter(element[i]) != FoldAsciiLetter(extension[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view ExtensionOfName(std::string_view name) {
  const std::size_t dot = ExtensionPosition(name);
  // A name that ends in a dot gives dot + 1 == size, which substr accepts and answers with an
  // empty view. The result points into name and must not outlive its text.
  return dot < name.size() ? name.substr(dot + 1) : std::string_view();
}

bool MatchExtensionList(std::string_view list, std::string_view extension) {
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    if (SameExtension(list.substr(start, end - start), extension)) return true;
    // In "TXT;DOC" the elements start at 0 and 4; after the second, end is 7 and start becomes 8,
    // which ends the loop.
    start = end + 1;
  }
  return false;
}

BytePattern ReadFileHeader(FileSystem& files, std::string_view path) {
  BytePattern header{};
  FileHandle file = kNoFile;
  if (files.Open(path, OpenMode::kRead, file) != dos::kOk) return header;
  std::size_t filled = 0;
  // A read may deliver fewer bytes than asked for, so reading goes on until the header is full.
  // Zero bytes mean the end of the file; without that test a short file would loop forever. Both
  // exits lead to Close.
  while (filled < header.size()) {
    std::size_t got = 0;
    if (files.Read(file, header.data() + filled, header.size() - filled, got) != dos::kOk ||
        got == 0) {
      break;
    }
    filled += got;
  }
  files.Close(file);
  return header;
}

bool MatchHeader(const BytePattern& header, const BytePattern& mask, const BytePattern& test) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    // The mask applies to the header only, so mask 0x0F with test 0x10 never matches, while mask
    // 0x00 with test 0x00 accepts every byte.
    if ((header[i] & mask[i]) != test[i]) return false;
  }
  return true;
}

bool MatchFileHeader(FileSystem& files, std::string_view path, const BytePattern& mask,
                     const BytePattern& test) {
  return MatchHeader(ReadFileHeader(files, path), mask, test);
}

ActionButton* FindClaimingButton(FileSystem& files, BankTable& banks, std::string_view path) {
  const SplitPath split = PathSplit(path);
  const std::string_view extension = ExtensionOfName(split.name);
  // Set after the first reading even if the file could not be opened, so a failure is not tried
  // again for each button.
  std::optional<BytePattern> header;
  for (BankSlot& slot : banks.slots) {
    if (!slot.bank) continue;
    for (auto& row : slot.bank->actionButtons) {
      for (ActionButton& button : row) {
        if (!button.extensions.empty() && MatchExtensionList(button.extensions, extension)) {
          // The pointer leads into the bank itself, so it holds only as long as that bank stays
          // loaded.
          return &button;
        }
        if (button.andMask && button.testBytes) {
          if (!header) header = ReadFileHeader(files, path);
          if (MatchHeader(*header, *button.andMask, *button.testBytes)) return &button;
        }
      }
    }
  }
  return nullptr;
}

}  // namespace fenrik
