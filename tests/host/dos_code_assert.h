// Failing file operations print the code's name and number, not just two integers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"

namespace fenrik {

// A code without a case here still prints as its bare number, so a new constant works before it
// gets a name.
inline std::string DosCodeName(DosCode code) {
  switch (code) {
    case dos::kOk: return "0 (ok)";
    case dos::kFileNotFound: return "2 (file not found)";
    case dos::kPathNotFound: return "3 (path not found)";
    case dos::kTooManyOpenFiles: return "4 (too many open files)";
    case dos::kAccessDenied: return "5 (access denied)";
    case dos::kInvalidHandle: return "6 (invalid handle)";
    case dos::kNotEnoughMemory: return "8 (not enough memory)";
    case dos::kInvalidDrive: return "15 (invalid drive)";
    case dos::kCurrentDirectory: return "16 (current directory)";
    case dos::kNotSameDevice: return "17 (not same device)";
    case dos::kNoMoreFiles: return "18 (no more files)";
    case dos::kReadFault: return "100 (read fault)";
    case dos::kWriteFault: return "101 (write fault)";
    case dos::kFileNotOpen: return "103 (file not open)";
    default: return std::to_string(code);
  }
}

// Returns an AssertionResult so that EXPECT_TRUE prints its message: kAccessDenied against
// kFileNotFound reads "got 5 (access denied), expected 2 (file not found)".
inline ::testing::AssertionResult IsDosCode(DosCode actual, DosCode expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << DosCodeName(actual) << ", expected " << DosCodeName(expected);
}

}  // namespace fenrik

// The macros take the expected code first, the function the actual one. Being macros, they report
// the caller's line and the text of the call, which is evaluated once.
#define EXPECT_DOS(expected, call) EXPECT_TRUE(::fenrik::IsDosCode((call), (expected))) << #call
// Leaves the current function on failure, so it fits only functions that return void.
#define ASSERT_DOS(expected, call) ASSERT_TRUE(::fenrik::IsDosCode((call), (expected))) << #call
