// The copy of one file with the rules of a copy set: the bytes go into a pending file in the
// target's directory, which gets its attributes and date and then takes the target's place in
// one step. A move renames instead where it can and deletes its source only after the target
// is complete and in place.
#pragma once

#include <optional>
#include <string_view>

#include "commands/command_context.h"

namespace fenrik {

struct CopySwitches {
  bool keepDate = false;      // the target gets the source's date and time, else the present
  bool keepArchive = false;   // the archive bit as the source has it
  bool clearArchive = false;  // without keepArchive: cleared, else set
  bool move = false;          // the source goes once the target is in place
  // An existing target may be replaced although it is read-only (the source's own attributes
  // are cleared before a move deletes it, too).
  bool clearAttributes = false;
  bool allowRename = false;   // a move renames where the disk can do that
};

// What the caller already knows of the two entries (the copy command has looked both up).
struct KnownEntries {
  const SearchResult* source = nullptr;  // null: CopyFileData looks the source up itself
  // Whether the target was looked up, and what it held.
  bool targetLookedUp = false;
  const SearchResult* existingTarget = nullptr;
};

// Both paths start with the same drive letter ("C:\"), without regard to its case.
bool SameDrive(std::string_view a, std::string_view b);

// The rename of a move and what it leaves to do: the present date unless keepDate (the touch
// asks for Retry itself; its failure gives 5) and the archive rule. With Replace::kExisting a
// file or link at target is replaced in one step (the same-name rule agreed), otherwise an
// existing target makes the rename fail with 5. Returns 0 or the rename's code (17 for
// another file system, where the caller copies instead).
DosCode RenameForMove(CommandContext& context, std::string_view source, std::string_view target,
                      const CopySwitches& switches, Replace replace);

// The whole copy of source onto target as CopyFileData makes it once a rename is out of the
// question: the bytes go into a pending file in the target's directory, which gets the
// source's read-only, hidden and system bits, the archive bit by the switches and (keepDate)
// the source's date, and then takes the target's place in one step (existing: what the
// target held, null when nothing); a move deletes its source after that. Returns 0 with job
// filled, or 5 when the copy is refused at once: a directory is in the way, or a read-only
// file without clearAttributes. For a caller that runs the job elsewhere (another thread).
DosCode PlanFileCopy(std::string_view source, std::string_view target,
                     const CopySwitches& switches, const SearchResult& sourceEntry,
                     const SearchResult* existing, FileCopyJob& job);

// Copies (or moves) source to target; returns 0 or the code of the failed step, which is
// also left in the context's error record. Nothing is reported to the user except by the
// touch that a rename without keepDate makes (it asks for Retry itself; its failure gives 5).
// The codes: those of the disk's operations (2 source missing, 3 target's directory missing
// or the path too long, 5 refused, 17 never: the copy takes over), 101 a read or write
// failed or the disk is full, 103 the source could not be closed, kCancelled when onBytes,
// told how far the bytes have come, stopped the copy. Whatever fails, an existing target is
// as it was and no partial file is left.
DosCode CopyFileData(CommandContext& context, std::string_view source, std::string_view target,
                     const CopySwitches& switches, const KnownEntries& known = {},
                     const CopyBytesHook& onBytes = {});

}  // namespace fenrik
