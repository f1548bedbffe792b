/*
 * Settles what a copy or move does when its target may already exist. DecideSameName applies the
 * copy set's flags without side effects; ApplySameNameRule passes its result through
 * StandingDecision with the walk's answers and opens the dialog only if Ask remains.
 */
#include "commands/same_name.h"

#include "commands/walk_answers.h"

#include "dialogs/message_dialogs.h"
#include "panes/shown_names.h"
#include "util/dos_date.h"

namespace fenrik {

SameNameDecision DecideSameName(const SearchResult& source, const SearchResult* existing,
                                const CopyParamSet& params) {
  if (existing == nullptr) return SameNameDecision::Proceed;
  const bool bothDirectories =
      (source.attr & kAttrDirectory) != 0 && (existing->attr & kAttrDirectory) != 0;
  // A file meeting a directory is not caught by bothDirectories and falls through to the flags.
  if (bothDirectories || params.skipSame != 0) return SameNameDecision::Skip;
  if (params.newerOnly != 0) {
    // Existing 10:00 against source 10:05 compares below zero and proceeds; the reverse skips.
    return CompareDosTimes(existing->time, source.time) < 0 ? SameNameDecision::Proceed
                                                            : SameNameDecision::Skip;
  }
  if (params.askSame != 0) return SameNameDecision::Ask;
  return SameNameDecision::Proceed;
}

std::optional<SearchResult> LookupTarget(CommandContext& context, std::string_view target) {
  SearchResult found;
  if (LookupEntry(context.services.files, target, found) != dos::kOk) return std::nullopt;
  return found;
}

SameNameAnswer ApplySameNameRule(CommandContext& context, const SearchResult& source,
                                 std::optional<SearchResult> existing,
                                 const CopyParamSet& params, WalkAnswers& answers) {
  SameNameAnswer answer;
  answer.existing = std::move(existing);
  // Points into answer.existing, since the parameter has been moved from.
  const SearchResult* found = answer.existing ? &*answer.existing : nullptr;
  switch (StandingDecision(answers, DecideSameName(source, found, params))) {
    case SameNameDecision::Proceed: answer.proceed = true; break;
    case SameNameDecision::Skip: answer.proceed = false; break;
    // DecideSameName yields Ask only for a non-null entry, which the dereference of found relies
    // on.
    case SameNameDecision::Ask:
      // The entry that would be replaced: under a typed name it is not the source's.
      answer.proceed = TakeOverwriteAnswer(
          answers, AskOverwrite(context.dialogs, ShownName(found->name)));
      break;
  }
  return answer;
}

}  // namespace fenrik
