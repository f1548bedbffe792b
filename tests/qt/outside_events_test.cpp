// Descriptors watched by the message loop: several at once, each with its own handler, and a
// handler that ends its own watch is not called again, though its descriptor stays readable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "platform/qt/qt_window_system.h"
#include "qt/qt_test_support.h"

namespace fenrik {
namespace {

using testing_qt::PumpUntil;

struct Pipe {
  Pipe() { valid = pipe(ends.data()) == 0; }
  ~Pipe() {
    if (!valid) return;
    close(ends[0]);
    close(ends[1]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void Post() const { static_cast<void>(write(ends[1], "x", 1)); }
  int readEnd() const { return ends[0]; }
  std::array<int, 2> ends{-1, -1};
  bool valid = false;
};

TEST(OutsideEvents, EachWatchedDescriptorHasItsOwnHandlerUntilItsWatchEnds) {
  QtWindowSystem windows;
  Pipe once;
  Pipe always;
  ASSERT_TRUE(once.valid && always.valid);
  int onceCalls = 0;
  int alwaysCalls = 0;
  // Reads nothing: its descriptor stays readable, so only the end of its watch keeps it quiet.
  windows.watchDescriptor(once.readEnd(), [&] {
    ++onceCalls;
    windows.watchDescriptor(once.readEnd(), {});
  });
  windows.watchDescriptor(always.readEnd(), [&] {
    char byte = 0;
    static_cast<void>(read(always.readEnd(), &byte, 1));
    ++alwaysCalls;
  });
  once.Post();
  always.Post();
  ASSERT_TRUE(PumpUntil([&] { return onceCalls == 1 && alwaysCalls == 1; }));
  always.Post();
  ASSERT_TRUE(PumpUntil([&] { return alwaysCalls == 2; }));
  EXPECT_EQ(onceCalls, 1);

  // A new handler takes the place of the old one.
  int replacedCalls = 0;
  windows.watchDescriptor(always.readEnd(), [&] {
    char byte = 0;
    static_cast<void>(read(always.readEnd(), &byte, 1));
    ++replacedCalls;
  });
  always.Post();
  ASSERT_TRUE(PumpUntil([&] { return replacedCalls == 1; }));
  EXPECT_EQ(alwaysCalls, 2);
}

}  // namespace
}  // namespace fenrik
