// The decisions of moving an entry to the desktop's trash, as plain functions: which trash
// directory an entry goes to, the text of its .trashinfo file, the names it may take there and
// the line the directory size cache gets. host_trash.cpp looks at the disk and acts on them.
//
// A trash directory holds files/ (the entries themselves) and info/ (one NAME.trashinfo per
// entry, saying where it came from and when), and optionally the cache "directorysizes".
// Entries on the file system of the home trash go there; elsewhere the file system's own
// top directory holds the trash: the shared ".Trash/UID" when an administrator has set up
// ".Trash" as a sticky directory (and it is no link), else the user's own ".Trash-UID".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fenrik {

// What ".Trash" in a file system's top directory is.
enum class SharedTrash {
  kAbsent,        // nothing of that name
  kUsable,        // a directory with the sticky bit, no link
  kLink,          // a symbolic link (whatever it leads to): never used
  kNotSticky,     // a directory without the sticky bit: never used
  kNotDirectory,  // something else: never used
};

// What the caller found out about an entry and its file system.
struct TrashSituation {
  std::string homeTrash;         // $XDG_DATA_HOME/Trash, or $HOME/.local/share/Trash
  bool onHomeFileSystem = false; // the entry lies on the file system of homeTrash
  std::string topDirectory;      // the mount point of the entry's file system
  SharedTrash shared = SharedTrash::kAbsent;
  unsigned uid = 0;
};

// Which trash directory, and how its .trashinfo names the original place.
struct TrashChoice {
  std::string directory;  // the trash directory (holds files/ and info/)
  // Empty for the home trash (the info file holds absolute paths); for a top directory's
  // trash that directory: the info file names entries relative to it, so the trash stays
  // right wherever the file system is mounted next time.
  std::string relativeTo;
  // The directory the trash directory is made in when it does not exist yet; the shared
  // trash ".Trash/UID" is made inside ".Trash", the user's own one in the top directory.
  bool shared = false;
};

TrashChoice ChooseTrash(const TrashSituation& situation);

// The second choice where the first cannot be used (".Trash/UID" could not be made or is no
// directory of the user): the user's own trash in the same top directory. Empty directory
// when there is none (the home trash has no second choice).
TrashChoice FallbackTrash(const TrashSituation& situation, const TrashChoice& failed);


// The original place as the info file states it: the absolute hostPath for the home trash,
// else hostPath relative to choice.relativeTo. Not yet escaped.
std::string TrashInfoPath(const TrashChoice& choice, std::string_view hostPath);

// A local date and time as the info file states it.
struct TrashDate {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The whole .trashinfo text for an entry whose place (TrashInfoPath) is infoPath.
std::string TrashInfoText(std::string_view infoPath, const TrashDate& date);

// The name the entry takes in files/ (and, with ".trashinfo", in info/) at the attempt-th
// try: the entry's own name first, then "name.2", "name.3", ... A name too long for the disk
// with ".trashinfo" appended is cut at a character boundary before the suffix.
std::string TrashEntryName(std::string_view name, int attempt);

// One line of the directory size cache: bytes, the info file's modification time in seconds,
// and the escaped name in files/, ended by a newline.
std::string DirectorySizesLine(std::uint64_t bytes, std::int64_t infoTime, std::string_view name);

}  // namespace fenrik
