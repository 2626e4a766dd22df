/*
 * Passes each message to spdlog first and then to the registered listeners. Listeners sit in a map
 * under rising tokens, so they are called in the order they were added. LogCapture is one such
 * listener, registered for as long as it lives.
 */
#include "engine/Log.h"

#include <spdlog/spdlog.h>

#include <map>

namespace eng {
namespace {

std::map<int, log::Listener>& Listeners() {
  static std::map<int, log::Listener> listeners;
  return listeners;
}
int g_nextToken = 1;

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  // Reached only by a value outside the enumerators.
  return spdlog::level::info;
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view message) {
  // The message goes in as an argument, so braces in it are not read as a format.
  spdlog::log(ToSpd(level), "{}", message);
  if (Listeners().empty()) return;
  // Copy so that a listener may add or remove listeners.
  auto listeners = Listeners();
  // Because this walks the copy, a listener removed by an earlier one still gets the current
  // message.
  for (auto& [token, listener] : listeners) listener(level, message);
}

int AddListener(Listener listener) {
  int token = g_nextToken++;
  Listeners().emplace(token, std::move(listener));
  return token;
}

void RemoveListener(int token) { Listeners().erase(token); }

}  // namespace log

LogCapture::LogCapture() {
  token_ = log::AddListener([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

// The listener captured this, so it must be gone before lines_ is destroyed.
LogCapture::~LogCapture() { log::RemoveListener(token_); }

// Matches substrings with case, so an empty text counts every line of the level.
int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const auto& line : lines_)
    if (line.level == level && line.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
