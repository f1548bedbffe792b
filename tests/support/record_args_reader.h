// Reads what the helper program record_args.c wrote, and sets the variables that steer it for
// the span of a test.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fenrik {

struct RecordedStart {
  std::string directory;               // the helper's working directory
  std::vector<std::string> arguments;  // argv, the program itself first
};

// The records in the order they were written; a record cut short is left out.
inline std::vector<RecordedStart> ReadRecordedStarts(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    fields.push_back(bytes.substr(start, end - start));
  }
  std::vector<RecordedStart> starts;
  for (std::size_t i = 0; i + 1 < fields.size();) {
    const std::size_t count = std::stoul(fields[i]);
    if (i + 2 + count > fields.size()) break;
    RecordedStart record{fields[i + 1], {}};
    record.arguments.assign(fields.begin() + static_cast<long>(i) + 2,
                            fields.begin() + static_cast<long>(i + 2 + count));
    starts.push_back(std::move(record));
    i += 2 + count;
  }
  return starts;
}

// Sets an environment variable for the lifetime of the object (children inherit it), then
// restores what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace fenrik
