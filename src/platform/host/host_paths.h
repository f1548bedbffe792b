// DOS paths to host paths and back, over the drive table and the current directory of
// every drive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drive_table.h"

namespace fenrik {

constexpr std::size_t kHostPathMax = 4095;  // bytes, without the NUL
constexpr std::size_t kHostNameMax = 255;

struct DriveState {
  DriveTable table;
  int currentDrive = 2;  // 0 = A:
  // The current directory of each drive below its root, in DOS form: "" for the root,
  // "DIR\SUB" otherwise.
  std::array<std::string, 26> currentDirectories;
};

struct ResolvedPath {
  int drive = 0;
  std::string host;      // absolute host path, no trailing '/' (except the root "/")
  std::string belowRoot; // the same path below the drive's root, DOS form, "" for the root
  std::string lastName;  // the last component in host form; "" for the root
};

// Resolves dosPath (see file_system.h for the syntax: drive, '\' or '/', ".", ".."). Codes:
// 3 the drive is not mapped, the path or a name is too long for the host, the path holds a
// NUL byte.
std::uint16_t ResolveDosPath(const DriveState& state, std::string_view dosPath,
                             ResolvedPath& out);

// True when text holds a NUL byte: such a path is refused before anything is touched.
inline bool HoldsNul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

// Code 5 for a resolved path that names a drive's root itself where an operation needs a
// file (open, create, delete, copy onto it): a root is never created, truncated or removed.
inline std::uint16_t RefuseDriveRoot(const ResolvedPath& path) {
  return path.lastName.empty() ? 5 : 0;
}

// "C:\" + belowRoot.
std::string DosPathOf(int drive, std::string_view belowRoot);

// The host directory of a drive's path below its root.
std::string HostPathOf(const DriveTable& table, int drive, std::string_view belowRoot);

// See FileSystem::HostToDos.
bool HostToDosPath(const DriveTable& table, std::string_view hostPath, std::string& dosPath);

}  // namespace fenrik
