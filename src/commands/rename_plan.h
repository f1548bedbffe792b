// The order of a batch of renames within one directory: every entry gets its new name, no
// rename ever lands on a name that is still taken, and a chain (a -> b, b -> c) or a cycle
// (a -> b, b -> a) goes through a temporary name where it must. Pure: the command carries the
// steps out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fenrik {

struct RenameRequest {
  std::string oldName;
  std::string newName;  // equal to oldName: the entry stays as it is
};

// Whether the directory tells names apart by case. On a file system that does not (vfat,
// a case-folding ext4 directory), "a.txt" and "A.TXT" are one name: renaming one to the other
// changes only its case and needs a step through a temporary name.
enum class NameCase : std::uint8_t { Sensitive, Insensitive };

struct RenameConflict {
  enum class Kind : std::uint8_t {
    SameTarget,    // two entries would get one name; other is the second entry
    TargetExists,  // the new name is taken by an entry that is not renamed
    InvalidName,   // the new name cannot be a name; reason says why
  };
  Kind kind = Kind::SameTarget;
  std::size_t request = 0;
  std::size_t other = 0;
  std::string reason;
};

inline constexpr std::size_t kNoRequest = static_cast<std::size_t>(-1);

struct RenameStep {
  std::size_t request = 0;
  std::string from;
  std::string to;
  bool toTemporary = false;  // the entry parks under a temporary name; a later step moves it on
  // The request whose old name this step's target is: that entry must have left it, so when
  // its rename failed this step cannot be made. kNoRequest: the target was free.
  std::size_t waitsFor = kNoRequest;
};

struct RenamePlan {
  std::vector<RenameConflict> conflicts;  // not empty: nothing may be renamed
  std::vector<RenameStep> steps;          // in the order to carry them out
};

// Plans the renames of requests in a directory whose entries are existingNames (the requests'
// old names among them or not: they are counted either way). Conflicts are listed in request
// order; with any conflict the plan has no steps. Temporary names begin with ".fenrik-umb-"
// and are free in the directory and among the new names.
RenamePlan PlanRenames(const std::vector<RenameRequest>& requests,
                       const std::vector<std::string>& existingNames, NameCase nameCase);

// The key two names are one name by in a directory of that kind.
std::string NameKey(const std::string& name, NameCase nameCase);

}  // namespace fenrik
