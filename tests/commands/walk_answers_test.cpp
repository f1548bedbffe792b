// The answers for the rest of a walk, played through whole walks: what each question becomes
// once "Ja, alle", "Nein, alle" or "Alle überspringen" was given.
#include "commands/walk_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace fenrik {
namespace {

using D = SameNameDecision;
using O = OverwriteAnswer;

// One WalkAnswers carries the user's answers from step to step, so each walk is a sequence in
// which order matters. In the second walk the No settles one entry only, so the next Ask is put
// again. YesAll then replaces that entry and turns the two remaining Ask decisions into Proceed
// without a question.
TEST(WalkAnswers, OverwriteQuestionsAcrossAWalk) {
  // Each step: what the rules decided, the answer the user gives if asked (none: must not
  // be asked), and whether the entry is replaced.
  struct Step {
    D decided;
    // Empty means the step must be settled without the user. The loop compares this with the
    // standing decision, so both a missing question and a superfluous one fail.
    std::optional<O> answer;
    bool replaced;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } walks[] = {
      {"every question asked while answered one by one",
       {{D::Ask, O::Yes, true}, {D::Ask, O::No, false}, {D::Ask, O::Yes, true}}},
      {"Ja, alle answers every later question",
       {{D::Ask, O::No, false}, {D::Ask, O::YesAll, true}, {D::Ask, {}, true}, {D::Ask, {}, true}}},
      {"Nein, alle answers every later question",
       {{D::Ask, O::NoAll, false}, {D::Ask, {}, false}, {D::Ask, {}, false}}},
      {"the rules' own decisions stay under an answer for all",
       {{D::Ask, O::YesAll, true}, {D::Skip, {}, false}, {D::Proceed, {}, true},
        {D::Ask, {}, true}}},
      {"the rules' own decisions stay under Nein, alle",
       {{D::Ask, O::NoAll, false}, {D::Proceed, {}, true}, {D::Ask, {}, false}}},
      {"nothing asked before the first question",
       {{D::Proceed, {}, true}, {D::Skip, {}, false}, {D::Ask, O::YesAll, true}}},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.name);
    // A fresh object for each walk, since an answer for all must not leak into the next one.
    WalkAnswers answers;
    int index = 0;
    for (const Step& step : walk.steps) {
      SCOPED_TRACE(index++);
      const D standing = StandingDecision(answers, step.decided);
      // This has to be an ASSERT: the next statement dereferences step.answer whenever the
      // standing decision is Ask.
      ASSERT_EQ(standing == D::Ask, step.answer.has_value()) << "asked when it must not be";
      // TakeOverwriteAnswer both settles this entry and records an answer for all in answers,
      // which the following StandingDecision calls read.
      const bool replaced =
          standing == D::Ask ? TakeOverwriteAnswer(answers, *step.answer) : standing == D::Proceed;
      EXPECT_EQ(replaced, step.replaced);
    }
  }
}

// Retry, Skip and Cancelled affect just the failure at hand. SkipAll gives the same step as Skip,
// Pass, and differs only in the flag it leaves behind.
TEST(WalkAnswers, FailureAnswersAcrossAWalk) {
  const struct {
    const char* name;
    FileErrorAnswer answer;
    FailureStep step;
    bool skipsLaterFailures;
  } rows[] = {
      {"Wiederholen", FileErrorAnswer::Retry, FailureStep::Retry, false},
      {"Überspringen: this entry only", FileErrorAnswer::Skip, FailureStep::Pass, false},
      {"Alle überspringen: the rest of the walk", FileErrorAnswer::SkipAll, FailureStep::Pass,
       true},
      {"Abbrechen", FileErrorAnswer::Cancelled, FailureStep::StopWalk, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WalkAnswers answers;
    EXPECT_EQ(TakeFailureAnswer(answers, row.answer), row.step);
    EXPECT_EQ(answers.skipFailures, row.skipsLaterFailures);
    // Failures and overwrite questions are remembered separately, so skipping all failures must
    // leave later overwrite questions open.
    EXPECT_EQ(answers.overwrite, WalkAnswers::Overwrite::Ask) << "a skip answers no question";
  }
  // An answer for all is never taken back by a later one.
  WalkAnswers answers;
  TakeFailureAnswer(answers, FileErrorAnswer::SkipAll);
  // Retry comes after SkipAll on purpose: it must leave the flag set.
  TakeFailureAnswer(answers, FileErrorAnswer::Retry);
  EXPECT_TRUE(answers.skipFailures);
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

// The error code alone decides most rows. Refused access appears twice because there the side at
// fault follows from whether the source can be opened.
TEST(WalkAnswers, AFailedCopyIsReportedUnderTheEntryItsStepConcerned) {
  using E = ReportedEntry;
  const struct {
    const char* name;
    DosCode code;
    // Whether the source can be opened for reading, passed in beside the code.
    bool sourceOpens;
    ReportedEntry named;
  } rows[] = {
      {"the target's directory is missing", dos::kPathNotFound, true, E::Target},
      {"refused, the source can be read: the target's side", dos::kAccessDenied, true, E::Target},
      {"refused, the source cannot be read", dos::kAccessDenied, false, E::Source},
      {"no source", dos::kFileNotFound, false, E::Source},
      {"a read or write fault", dos::kWriteFault, true, E::Source},
      {"the source could not be closed", dos::kFileNotOpen, true, E::Source},
      {"copied, the source could not be deleted", dos::kSourceKept, true, E::Source},
      {"copied, the source changed meanwhile", dos::kSourceChanged, true, E::Source},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EntryOfCopyFailure(row.code, row.sourceOpens), row.named);
  }
}

}  // namespace
}  // namespace fenrik
