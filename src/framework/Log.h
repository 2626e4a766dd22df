#pragma once
// Where the log goes: the console, and a log file in the data folder once one is known.
// Writing goes through eng::log (Debug, Info, Warning, Error).

#include <filesystem>
#include <string>

#include "engine/Log.h"

namespace fw {

namespace log = eng::log;
using eng::LogLevel;

struct LogSetup {
  // Console output at `consoleLevel` and above; with a folder, also "ashgrave.log" in it at debug and above.
  // Safe to call again (tests, a changed data folder): the sinks are replaced.
  static void Init(const std::filesystem::path& folder, LogLevel consoleLevel = LogLevel::Info);
  // Console only, warnings and errors: quiet tests.
  static void InitQuiet();
};

}  // namespace fw
