#pragma once
// The game's log with four levels. Messages use the composite format of Format.h; a message
// without arguments is written as it stands. The framework decides where lines go (console, file);
// listeners see every line, which is how tests read the log.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Format.h"

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace log {

void Write(LogLevel level, std::string_view message);

using Listener = std::function<void(LogLevel, std::string_view)>;
int AddListener(Listener listener);
void RemoveListener(int token);

template <class... A>
void Debug(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0)
    Write(LogLevel::Debug, format);
  else
    Write(LogLevel::Debug, Format(format, args...));
}
template <class... A>
void Info(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0)
    Write(LogLevel::Info, format);
  else
    Write(LogLevel::Info, Format(format, args...));
}
template <class... A>
void Warning(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0)
    Write(LogLevel::Warning, format);
  else
    Write(LogLevel::Warning, Format(format, args...));
}
template <class... A>
void Error(std::string_view format, const A&... args) {
  if constexpr (sizeof...(A) == 0)
    Write(LogLevel::Error, format);
  else
    Write(LogLevel::Error, Format(format, args...));
}

}  // namespace log

// Collects every line written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  // Lines of the level that contain `text`.
  int Count(LogLevel level, std::string_view text) const;
  bool Has(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
  void Clear() { lines_.clear(); }

 private:
  int token_;
  std::vector<Line> lines_;
};

}  // namespace eng
