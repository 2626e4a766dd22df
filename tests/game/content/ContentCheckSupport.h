#pragma once
// Shared by the checks of the built content tree.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Format.h"

namespace ashgrave::content_check {

// The built tree: ASHGRAVE_CONTENT_DIR, or else "content" in the build folder (the test binary lives
// in <build>/tests).
inline std::filesystem::path ContentDir() {
  if (const char* env = std::getenv("ASHGRAVE_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().parent_path() / "content";
}

// What a check found, one line per problem, reported together.
class Problems {
 public:
  template <class... A>
  void Add(std::string_view format, const A&... args) {
    lines_.push_back(eng::Format(format, args...));
  }
  bool Empty() const { return lines_.empty(); }
  std::string Report() const {
    std::string text = std::to_string(lines_.size()) + " problem(s):";
    for (const auto& line : lines_) text += "\n  " + line;
    return text;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace ashgrave::content_check

#define EXPECT_NO_PROBLEMS(problems) EXPECT_TRUE((problems).Empty()) << (problems).Report()
