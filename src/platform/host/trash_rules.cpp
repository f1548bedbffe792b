/*
 * Decides where a trashed entry goes and what is written about it, from facts the caller passes in
 * and without touching the disk. A TrashChoice from ChooseTrash or FallbackTrash goes into
 * TrashInfoPath, whose unescaped result TrashInfoText then escapes. An empty relativeTo is the
 * mark that ties them together: it selects the absolute path.
 */
#include "platform/host/trash_rules.h"

#include <cstdio>

#include "util/file_uri.h"

namespace fenrik {

namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::string_view kInfoSuffix = ".trashinfo";

std::string JoinHost(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

}  // namespace

TrashChoice ChooseTrash(const TrashSituation& situation) {
  if (situation.onHomeFileSystem) return {situation.homeTrash, "", false};
  const std::string uid = std::to_string(situation.uid);
  if (situation.shared == SharedTrash::kUsable) {
    return {JoinHost(JoinHost(situation.topDirectory, ".Trash"), uid), situation.topDirectory,
            true};
  }
  return {JoinHost(situation.topDirectory, ".Trash-" + uid), situation.topDirectory, false};
}

TrashChoice FallbackTrash(const TrashSituation& situation, const TrashChoice& failed) {
  // Only the shared choice carries this flag, so a failed home trash or own trash gives an empty
  // directory and the fallbacks end.
  if (!failed.shared) return {};
  return {JoinHost(situation.topDirectory, ".Trash-" + std::to_string(situation.uid)),
          situation.topDirectory, false};
}

std::string TrashInfoPath(const TrashChoice& choice, std::string_view hostPath) {
  if (choice.relativeTo.empty()) return std::string(hostPath);
  std::string_view top = choice.relativeTo;
  // The root already ends in the slash the test below looks for after top, so it is handled apart:
  // "/srv/a" becomes "srv/a". hostPath must not be empty, or substr throws.
  if (top == "/") return std::string(hostPath.substr(1));
  // The caller found the top directory above hostPath; anything else keeps the absolute form,
  // which is always right.
  if (hostPath.size() > top.size() + 1 && hostPath.substr(0, top.size()) == top &&
      hostPath[top.size()] == '/') {
    // With top "/mnt/usb", "/mnt/usb/a/b" becomes "a/b", while "/mnt/usb2/a" fails the slash test
    // and stays absolute.
    return std::string(hostPath.substr(top.size() + 1));
  }
  return std::string(hostPath);
}

std::string TrashInfoText(std::string_view infoPath, const TrashDate& date) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month,
                date.day, date.hour, date.minute, date.second);
  std::string text = "[Trash Info]\nPath=";
  text += PercentEncodePath(infoPath);
  text += "\nDeletionDate=";
  text += stamp;
  text += '\n';
  return text;
}

std::string TrashEntryName(std::string_view name, int attempt) {
  const std::string suffix = attempt <= 0 ? std::string() : "." + std::to_string(attempt + 1);
  // The info file's name is the longer one and sets the limit: at attempt 1 the suffix ".2" leaves
  // 255 - 10 - 2 = 243 bytes of the name.
  const std::size_t room = kNameMax - kInfoSuffix.size() - suffix.size();
  std::size_t keep = name.size();
  if (keep > room) {
    // name[keep] is the first byte cut off; if it continues a character, the cut moves back to
    // that character's first byte.
    keep = room;
    // Never half a UTF-8 character: continuation bytes are 10xxxxxx.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  }
  return std::string(name.substr(0, keep)) + suffix;
}

std::string DirectorySizesLine(std::uint64_t bytes, std::int64_t infoTime, std::string_view name) {
  return std::to_string(bytes) + ' ' + std::to_string(infoTime) + ' ' + PercentEncodePath(name) +
         '\n';
}

}  // namespace fenrik
