// The configuration file, read into the config table.

#include <cstddef>
#include <cstdint>

#include "framework/AssetLoader.h"
#include "framework/ConfigComponent.h"
#include "framework/EventComponent.h"
#include "framework/ResourceComponent.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/ConfigFileReader.h"

// Silences the logs once, then parses each input whole as configuration text, whatever the parser
// answers.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fw::EventComponent events;
  static fuzz::NoLoader loader;
  // Built anew for each input, so one input's entries are not in the next one's table.
  fw::ConfigComponent config(events, loader);
  ashgrave::ConfigFileReader::Install(config);
  ashgrave::ConfigFileReader::Parse(config, fuzz::AsText(data, size));
  return 0;
}
