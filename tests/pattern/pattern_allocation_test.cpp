// MatchCompiled works only in what CompilePattern reserved: a search that tests a whole drive
// must not go to the allocator for every name. Every global operator new of this test program
// counts while a test has the counter armed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "pattern/pattern.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load()) {
    ++gAllocations;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace fenrik {
namespace {

// Counts the allocations of what runs between its construction and Count().
class AllocationCounter {
 public:
  AllocationCounter() {
    gAllocations = 0;
    gCounting = true;
  }
  ~AllocationCounter() { gCounting = false; }
  long Count() {
    gCounting = false;
    return gAllocations.load();
  }
};

TEST(PatternMatchCompiled, AllocatesNothing) {
  const std::string as(255, 'a');
  struct Row {
    std::string pattern;
    std::string text;
  };
  const Row rows[] = {
      {"*.TXT", "BRIEF.TXT"},
      {"*.EXE||*.COM", "FORMAT.COM"},
      {"*.EXE&&!W*", "SETUP.EXE"},
      {"'b'b'b", "äÖß"},            // characters beyond ASCII
      {"A?B", "A\xFF" "B"},          // a byte that is not UTF-8
      {"*a*a*a*a*a*a*a*a*b", as},  // the worst case
      {std::string(64, '?') + "*", as},    // too large for the bit form: the node walk
      {std::string(100, '*') + "b", as + "b"},
      {"{[A]}<*>#%", "AAA"},        // repetitions whose body may consume nothing
      {"(A", "A"},                  // invalid
  };
  for (const Row& row : rows) {
    const CompiledPattern pattern = CompilePattern(row.pattern);
    AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
      MatchCompiled(pattern, row.text);
      MatchCompiled(pattern, "");
    }
    EXPECT_EQ(counter.Count(), 0) << row.pattern;
  }
}

TEST(PatternMatchCompiled, AllocationCounterSeesAllocations) {
  AllocationCounter counter;
  const CompiledPattern pattern = CompilePattern("*.TXT");
  EXPECT_GT(counter.Count(), 0);
}

}  // namespace
}  // namespace fenrik
