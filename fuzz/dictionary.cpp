// The dictionary file, read for the language the first byte picks.

#include <cstddef>
#include <cstdint>

#include "framework/AssetLoader.h"
#include "framework/EventComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/DictionaryReader.h"

// Parses each input's text in a dictionary component made for that input alone.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte, size - 1 below would wrap around.
  if (size == 0) return 0;
  static fw::EventComponent events;
  static fuzz::NoLoader loader;
  fw::LocalizationComponent dictionary(events, loader);
  ashgrave::DictionaryReader::Install(dictionary);
  // A first byte of 6 gives 6 % 4 = 2; the text starts after it.
  dictionary.SetLanguage(static_cast<fw::Language>(data[0] % 4));
  dictionary.ParseData(fuzz::AsText(data + 1, size - 1));
  return 0;
}
