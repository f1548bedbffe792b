#include "support/common_temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fenrik {

namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                        "/fenrik-test-XXXXXX";
  // mkdtemp overwrites the six X in place, so the string must be writable and holds the real name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
    return;
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code error;
  // A file system under test keeps the process in its current directory, often this one.
  // Removed beneath it, the process would be left in a directory that is gone, and every
  // later test that looks at the working directory would fail for a reason of its own.
  const fs::path here = fs::current_path(error);
  const fs::path tree = fs::weakly_canonical(path_, error);
  if (!here.empty() && !tree.empty()) {
    const auto [end, unused] = std::mismatch(tree.begin(), tree.end(), here.begin(), here.end());
    if (end == tree.end() && chdir(tree.parent_path().c_str()) != 0) {
      ADD_FAILURE() << "cannot leave " << path_ << " before removing it";
    }
  }
  // Write permission back everywhere first, so that a non-root run can remove read-only
  // entries too; links are not followed.
  for (auto it = fs::recursive_directory_iterator(path_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::remove_all(path_, error);
}

std::string TempDir::Path(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

std::string TempDir::WriteFile(std::string_view relative, std::string_view content) const {
  const std::string full = Path(relative);
  std::error_code error;
  fs::create_directories(fs::path(full).parent_path(), error);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) ADD_FAILURE() << "cannot write " << full;
  return full;
}

std::string TempDir::MakeDirectory(std::string_view relative) const {
  const std::string full = Path(relative);
  std::error_code error;
  fs::create_directories(full, error);
  if (error) ADD_FAILURE() << "cannot create " << full << ": " << error.message();
  return full;
}

std::string TempDir::ReadFile(std::string_view relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::Exists(std::string_view relative) const {
  struct stat info;
  // lstat looks at the entry itself, so a link whose target is gone still exists here.
  return lstat(Path(relative).c_str(), &info) == 0;
}

}  // namespace fenrik
