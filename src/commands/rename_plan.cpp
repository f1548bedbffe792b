#include "commands/rename_plan.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "commands/rename_pattern.h"

namespace fenrik {

std::string NameKey(const std::string& name, NameCase nameCase) {
  return nameCase == NameCase::Sensitive ? name : LowerName(name);
}

namespace {

std::vector<RenameConflict> FindConflicts(const std::vector<RenameRequest>& requests,
                                          const std::unordered_set<std::string>& occupied,
                                          const std::unordered_map<std::string, std::size_t>& moving,
                                          NameCase nameCase) {
  std::vector<RenameConflict> conflicts;
  std::unordered_map<std::string, std::size_t> firstTarget;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const RenameRequest& request = requests[i];
    if (request.newName == request.oldName) continue;
    std::string reason = InvalidNameReason(request.newName);
    if (!reason.empty()) {
      conflicts.push_back({RenameConflict::Kind::InvalidName, i, kNoRequest, std::move(reason)});
      continue;
    }
    const std::string key = NameKey(request.newName, nameCase);
    const auto [first, isNew] = firstTarget.emplace(key, i);
    if (!isNew) {
      conflicts.push_back({RenameConflict::Kind::SameTarget, i, first->second, {}});
      continue;
    }
    // A name is free when no entry has it or when the entry that has it moves away.
    if (occupied.count(key) != 0 && moving.count(key) == 0) {
      conflicts.push_back({RenameConflict::Kind::TargetExists, i, kNoRequest, {}});
    }
  }
  return conflicts;
}

class TemporaryNames {
 public:
  TemporaryNames(const std::unordered_set<std::string>& occupied,
                 const std::vector<RenameRequest>& requests, NameCase nameCase)
      : occupied_(occupied), nameCase_(nameCase) {
    for (const RenameRequest& request : requests) {
      targets_.insert(NameKey(request.newName, nameCase));
    }
  }

  std::string Next() {
    for (;;) {
      std::string name = ".fenrik-umb-" + std::to_string(++counter_);
      const std::string key = NameKey(name, nameCase_);
      if (occupied_.count(key) == 0 && targets_.count(key) == 0) return name;
    }
  }

 private:
  const std::unordered_set<std::string>& occupied_;
  std::unordered_set<std::string> targets_;
  NameCase nameCase_;
  long counter_ = 0;
};

}  // namespace

RenamePlan PlanRenames(const std::vector<RenameRequest>& requests,
                       const std::vector<std::string>& existingNames, NameCase nameCase) {
  RenamePlan plan;
  std::unordered_set<std::string> occupied;
  for (const std::string& name : existingNames) occupied.insert(NameKey(name, nameCase));
  // The old name of every entry that moves, by key: its slot becomes free once it has gone.
  std::unordered_map<std::string, std::size_t> moving;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    occupied.insert(NameKey(requests[i].oldName, nameCase));
    if (requests[i].newName != requests[i].oldName) {
      moving.emplace(NameKey(requests[i].oldName, nameCase), i);
    }
  }
  plan.conflicts = FindConflicts(requests, occupied, moving, nameCase);
  if (!plan.conflicts.empty()) return plan;

  // Each entry waits for at most one other (the one whose old name it wants) and, the new
  // names being distinct, holds up at most one: the waits form chains and cycles only.
  const std::size_t count = requests.size();
  std::vector<std::size_t> waitsFor(count, kNoRequest);
  std::vector<std::size_t> holdsUp(count, kNoRequest);
  for (const auto& [key, i] : moving) {
    static_cast<void>(key);
    const auto blocker = moving.find(NameKey(requests[i].newName, nameCase));
    if (blocker != moving.end()) {
      waitsFor[i] = blocker->second;
      holdsUp[blocker->second] = i;
    }
  }

  TemporaryNames temporaries(occupied, requests, nameCase);
  std::vector<bool> done(count, false);
  std::vector<bool> left(count, false);  // has left its old name (renamed or parked)
  std::vector<std::string> parkedAs(count);
  std::deque<std::size_t> ready;
  std::size_t remaining = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (requests[i].newName == requests[i].oldName) {
      done[i] = true;
      continue;
    }
    ++remaining;
    if (waitsFor[i] == kNoRequest) ready.push_back(i);
  }
  auto leave = [&](std::size_t i) {
    left[i] = true;
    if (holdsUp[i] != kNoRequest) ready.push_back(holdsUp[i]);
  };
  std::size_t nextCycleStart = 0;
  while (remaining > 0) {
    while (!ready.empty()) {
      const std::size_t i = ready.front();
      ready.pop_front();
      if (done[i]) continue;
      const std::string& from = parkedAs[i].empty() ? requests[i].oldName : parkedAs[i];
      plan.steps.push_back({i, from, requests[i].newName, false, waitsFor[i]});
      done[i] = true;
      --remaining;
      if (!left[i]) leave(i);
    }
    if (remaining == 0) break;
    // What is left waits in cycles: park the first entry of one, which frees its name for the
    // entry that waits for it, and the cycle unwinds back to the parked entry.
    while (done[nextCycleStart]) ++nextCycleStart;
    const std::size_t i = nextCycleStart;
    parkedAs[i] = temporaries.Next();
    plan.steps.push_back({i, requests[i].oldName, parkedAs[i], true, kNoRequest});
    leave(i);
  }
  return plan;
}

}  // namespace fenrik
