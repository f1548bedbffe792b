/*
 * Checks the planner that turns rename requests into ordered steps, or into conflicts and no steps
 * at all. It is given the requests, the names in the directory and whether the disk tells case
 * apart. Plans without conflicts are replayed on a directory held in memory, which shows that the
 * order works and not merely that the right steps are present. Conflict rows compare the kind of
 * conflict and the request it is charged to.
 */
#include "commands/rename_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/rename_pattern.h"

namespace fenrik {
namespace {

// Carries the steps out on a directory held as names and fails on any step that would land
// on a name still taken (what the disk's rename without replacing refuses) or start from a
// name that is not there. Returns the names afterwards.
std::set<std::string> Replay(const RenamePlan& plan, std::vector<std::string> names,
                             NameCase nameCase) {
  // With Insensitive, names that differ only in case share one key and so count as one entry,
  // while the value keeps the spelling that the result is compared by.
  std::map<std::string, std::string> byKey;  // key -> the name as written
  for (const std::string& name : names) byKey[NameKey(name, nameCase)] = name;
  for (const RenameStep& step : plan.steps) {
    const std::string from = NameKey(step.from, nameCase);
    const std::string to = NameKey(step.to, nameCase);
    EXPECT_EQ(byKey.count(from), 1u) << step.from << " -> " << step.to << ": source missing";
    // The target is checked while the source is still in the map. On a case-blind disk a direct
    // step from "a.txt" to "A.TXT" would fail here, as both have the same key; that is why such a
    // rename has to go through a temporary name.
    EXPECT_EQ(byKey.count(to), 0u) << step.from << " -> " << step.to << ": target taken";
    byKey.erase(from);
    byKey[to] = step.to;
  }
  std::set<std::string> result;
  for (const auto& [key, name] : byKey) result.insert(name);
  return result;
}

struct PlanRow {
  const char* name;
  std::vector<RenameRequest> requests;
  std::vector<std::string> others;  // entries of the directory that are not renamed
  NameCase nameCase;
  std::set<std::string> after;
  int temporarySteps;  // how many steps park an entry
};

TEST(PlanRenames, EveryEntryGetsItsNameAndNoStepLandsOnATakenName) {
  // A chain needs no parking when it starts at its free end: b -> c first, then a -> b. A cycle
  // has no free end, so one entry is parked, the others move up, and the parked one takes the last
  // name. Two cycles therefore park two entries, and the chain e -> f beside them adds none.
  const std::vector<PlanRow> rows = {
      {"disjoint", {{"a.jpeg", "a.jpg"}, {"b.jpeg", "b.jpg"}}, {"c.txt"}, NameCase::Sensitive,
       {"a.jpg", "b.jpg", "c.txt"}, 0},
      {"chain a->b->c goes from its end", {{"a", "b"}, {"b", "c"}}, {}, NameCase::Sensitive,
       {"b", "c"}, 0},
      {"long chain in reverse order of requests", {{"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "5"}},
       {}, NameCase::Sensitive, {"2", "3", "4", "5"}, 0},
      {"swap a<->b", {{"a", "b"}, {"b", "a"}}, {"x"}, NameCase::Sensitive, {"a", "b", "x"}, 1},
      {"cycle of three", {{"a", "b"}, {"b", "c"}, {"c", "a"}}, {}, NameCase::Sensitive,
       {"a", "b", "c"}, 1},
      {"two cycles and a chain", {{"a", "b"}, {"b", "a"}, {"c", "d"}, {"d", "c"}, {"e", "f"}},
       {}, NameCase::Sensitive, {"a", "b", "c", "d", "f"}, 2},
      {"counter shift 1..3 up by one", {{"f1", "f2"}, {"f2", "f3"}, {"f3", "f4"}}, {"g"},
       NameCase::Sensitive, {"f2", "f3", "f4", "g"}, 0},
      {"unchanged entries take no step", {{"a", "a"}, {"b", "c"}}, {}, NameCase::Sensitive,
       {"a", "c"}, 0},
      {"case only, case-sensitive disk: one plain step", {{"a.txt", "A.TXT"}}, {},
       NameCase::Sensitive, {"A.TXT"}, 0},
      {"case only, case-blind disk: through a temporary name", {{"a.txt", "A.TXT"}}, {"b"},
       NameCase::Insensitive, {"A.TXT", "b"}, 1},
      {"case-blind swap by case", {{"a", "B"}, {"b", "A"}}, {}, NameCase::Insensitive,
       {"A", "B"}, 1},
      {"temporary name avoids existing ones", {{"a", "b"}, {"b", "a"}},
       {".fenrik-umb-1", ".FENRIK-UMB-2"}, NameCase::Insensitive,
       {"a", "b", ".fenrik-umb-1", ".FENRIK-UMB-2"}, 1},
  };
  for (const PlanRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> names = row.others;
    // The planner gets the complete directory, sources included. It needs the names that stay both
    // to find conflicts and to choose a temporary name that is free.
    for (const RenameRequest& request : row.requests) names.push_back(request.oldName);
    const RenamePlan plan = PlanRenames(row.requests, names, row.nameCase);
    ASSERT_TRUE(plan.conflicts.empty());
    EXPECT_EQ(Replay(plan, names, row.nameCase), row.after);
    int parked = 0;
    for (const RenameStep& step : plan.steps) {
      if (step.toTemporary) {
        ++parked;
        EXPECT_EQ(step.to.rfind(".fenrik-umb-", 0), 0u) << step.to;
        // An entry is parked straight from its old name, before any other step has moved it.
        // step.request is the index into the requests.
        EXPECT_EQ(step.from, row.requests[step.request].oldName);
      }
    }
    EXPECT_EQ(parked, row.temporarySteps);
  }
}

TEST(PlanRenames, AChainWaitsForTheEntryWhoseNameItTakes) {
  const RenamePlan plan = PlanRenames({{"a", "b"}, {"b", "c"}}, {"a", "b"}, NameCase::Sensitive);
  ASSERT_EQ(plan.steps.size(), 2u);
  EXPECT_EQ(plan.steps[0].from, "b");
  EXPECT_EQ(plan.steps[0].waitsFor, kNoRequest);
  EXPECT_EQ(plan.steps[1].from, "a");
  // waitsFor holds the index of a request, not of a step: b -> c is request 1 although it is step
  // 0.
  EXPECT_EQ(plan.steps[1].waitsFor, 1u);  // a can only take "b" once b has gone
}

struct ConflictRow {
  const char* name;
  std::vector<RenameRequest> requests;
  std::vector<std::string> others;
  NameCase nameCase;
  // Pairs of the kind and the index of the request charged with it. They are compared as a list,
  // so their order counts.
  std::vector<std::pair<RenameConflict::Kind, std::size_t>> conflicts;
};

TEST(PlanRenames, RefusesCollisionsAndTakenNamesBeforeAnyStep) {
  using K = RenameConflict::Kind;
  // When two requests want one name, the later one is charged: a2 at index 1. An entry renamed to
  // its own name stays where it is, so its name counts as taken for the others.
  const std::vector<ConflictRow> rows = {
      {"two entries onto one name", {{"a1", "x"}, {"a2", "x"}}, {}, NameCase::Sensitive,
       {{K::SameTarget, 1}}},
      {"onto a name that stays", {{"a", "keep"}}, {"keep"}, NameCase::Sensitive,
       {{K::TargetExists, 0}}},
      {"onto an entry that is marked but unchanged", {{"a", "b"}, {"b", "b"}}, {},
       NameCase::Sensitive, {{K::TargetExists, 0}}},
      {"case-blind: names differing in case collide", {{"a1", "x"}, {"a2", "X"}}, {},
       NameCase::Insensitive, {{K::SameTarget, 1}}},
      {"case-blind: an existing name in other case", {{"a", "KEEP"}}, {"keep"},
       NameCase::Insensitive, {{K::TargetExists, 0}}},
      {"case-sensitive: other case is another name", {{"a", "KEEP"}}, {"keep"},
       NameCase::Sensitive, {}},
      {"invalid names", {{"a", ""}, {"b", ".."}, {"c", "x\\y"}, {"d", "x/y"}, {"e", "x:y"}}, {},
       NameCase::Sensitive,
       {{K::InvalidName, 0}, {K::InvalidName, 1}, {K::InvalidName, 2}, {K::InvalidName, 3},
        {K::InvalidName, 4}}},
      {"a collision among good renames still blocks all", {{"a", "b"}, {"c", "d"}, {"e", "d"}},
       {}, NameCase::Sensitive, {{K::SameTarget, 2}}},
  };
  for (const ConflictRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> names = row.others;
    for (const RenameRequest& request : row.requests) names.push_back(request.oldName);
    const RenamePlan plan = PlanRenames(row.requests, names, row.nameCase);
    std::vector<std::pair<RenameConflict::Kind, std::size_t>> got;
    for (const RenameConflict& conflict : plan.conflicts) {
      got.emplace_back(conflict.kind, conflict.request);
      if (conflict.kind == K::InvalidName) {
        EXPECT_FALSE(conflict.reason.empty());
      }
    }
    EXPECT_EQ(got, row.conflicts);
    if (!row.conflicts.empty()) {
      // One conflict blocks the whole plan: in the last row a -> b would be possible, yet it gets
      // no step either.
      EXPECT_TRUE(plan.steps.empty());
    }
  }
}

}  // namespace
}  // namespace fenrik
