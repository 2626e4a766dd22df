/*
 * Builds the logger that spdlog uses by default from a list of sinks: the console on stderr and,
 * when a folder is given, a file in it. Init gathers the sinks and Install swaps them in as one
 * new logger, so a repeated call replaces the earlier set. A message has to pass the logger's own
 * level first and then the level of each sink.
 */
#include "framework/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <system_error>
#include <vector>

namespace fw {
namespace {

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
  return spdlog::level::info;
}

void Install(std::vector<spdlog::sink_ptr> sinks) {
  auto logger = std::make_shared<spdlog::logger>("ashgrave", sinks.begin(), sinks.end());
  // A new spdlog logger starts at info, which would drop debug messages before the file sink could
  // take them.
  logger->set_level(spdlog::level::debug);
  logger->set_pattern("%H:%M:%S.%e [%l] %v");
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

}  // namespace

void LogSetup::Init(const std::filesystem::path& folder, LogLevel consoleLevel) {
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  console->set_level(ToSpd(consoleLevel));
  sinks.push_back(console);
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    try {
      // `true` truncates, so each Init starts the file afresh.
      auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>((folder / "ashgrave.log").string(), true);
      file->set_level(spdlog::level::debug);
      sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
      // The console logger goes in before the warning is written, and the file is given up.
      Install(sinks);
      log::Warning("Log file in '{0}' can not be opened: {1}", folder.string(), e.what());
      return;
    }
  }
  Install(sinks);
}

void LogSetup::InitQuiet() { Init({}, LogLevel::Warning); }

}  // namespace fw
