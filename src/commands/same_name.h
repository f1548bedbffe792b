// What a copy or move does with an entry whose name the target directory already holds.
#pragma once

#include <optional>
#include <string_view>

#include "commands/command_context.h"
#include "config/config_file.h"
#include "platform/file_system.h"

namespace fenrik {

enum class SameNameDecision { Proceed, Skip, Ask };

// The rules of one copy set for source onto the entry existing at the target (nullptr when
// there is none):
// - nothing there: proceed;
// - whatever is there goes through the rules below, whatever its name: a name typed for the
//   target ("Kopiere als", "Verschiebe als", "Dupliziere") names another file the rules
//   protect as much as one of the source's name, and a disk that ignores case (vfat, exFAT,
//   CIFS) reports BRIEF.TXT where brief.txt was asked for, which is the same entry;
// - both directories: skip (the existing directory is used as it is, the walk still copies
//   the source's contents into it);
// - skipSame: skip; else newerOnly: proceed only when the existing entry is older (equal
//   stamps skip); else askSame: ask; else proceed.
// The order of the tests gives skipSame precedence over newerOnly over askSame when a set
// (read from a file) holds more than one of them.
SameNameDecision DecideSameName(const SearchResult& source, const SearchResult* existing,
                                const CopyParamSet& params);

struct SameNameAnswer {
  bool proceed = true;
  std::optional<SearchResult> existing;  // what the target held when it was looked up
};

// What the target holds: nothing when it cannot be looked up, which counts as absent (the
// copy itself then meets the reason).
std::optional<SearchResult> LookupTarget(CommandContext& context, std::string_view target);

struct WalkAnswers;

// Decides for source onto existing (as LookupTarget found it); Ask shows "Die Datei ...
// existiert bereits. Überschreiben?" ("Ja" proceeds), unless an answer for all stands in
// answers, which the question's answer may set.
SameNameAnswer ApplySameNameRule(CommandContext& context, const SearchResult& source,
                                 std::optional<SearchResult> existing,
                                 const CopyParamSet& params, WalkAnswers& answers);

}  // namespace fenrik
