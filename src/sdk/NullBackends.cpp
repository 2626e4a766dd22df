#include "sdk/NullBackends.h"

namespace quorlo {

int NullHttp::Send(HttpRequest request, Done done) {
  const int id = next_++;
  // The entry marks the request as pending. Cancel removes it, and the posted answer then finds
  // nothing and stays silent.
  live_[id] = true;
  // Like a real backend, the answer comes from the frame loop, never from inside Send.
  Platform::Dispatcher().Post([this, id, url = std::move(request.url), done = std::move(done)] {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    // Removed before done runs, so a Cancel of this id from inside done already answers false.
    live_.erase(it);
    HttpResponse response;
    response.error = "no HTTP backend for '" + url + "'";
    if (done) done(response);
  });
  return id;
}

bool NullHttp::Cancel(int id) { return live_.erase(id) > 0; }

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(defaultValue) : it->second;
}

bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

void MemoryPreferences::Remove(std::string_view key) {
  auto it = values_.find(key);
  // The lookup takes a string_view without building a string, and the erase then goes by iterator.
  if (it != values_.end()) values_.erase(it);
}

GuiSize NullToastGui::MeasureText(std::string_view text, int fontSize) {
  float width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
      width += fontSize * 0.5f;
    else if ((c & 0xC0) != 0x80)  // the lead byte of a longer character
      width += static_cast<float>(fontSize);
  }
  return {width, fontSize * 1.2f};
}

namespace {

struct Stand {
  NullLog log;
  NullHttp http;
  MemoryPreferences preferences;
  Dispatcher dispatcher;
  NullDevice device;
  NullToastGui toastGui;
};

// Built on first use, so it is ready even when a static initializer elsewhere asks Platform for a
// backend.
Stand& Stands() {
  static Stand stand;
  return stand;
}

Backends& Current() {
  static Backends backends;
  return backends;
}

}  // namespace

void Platform::Set(const Backends& backends) { Current() = backends; }

ILog& Platform::Log() { return Current().log ? *Current().log : Stands().log; }
IHttp& Platform::Http() { return Current().http ? *Current().http : Stands().http; }
IPreferences& Platform::Preferences() { return Current().preferences ? *Current().preferences : Stands().preferences; }
IDispatcher& Platform::Dispatcher() { return Current().dispatcher ? *Current().dispatcher : Stands().dispatcher; }
IDevice& Platform::Device() { return Current().device ? *Current().device : Stands().device; }
IToastGui& Platform::ToastGui() { return Current().toastGui ? *Current().toastGui : Stands().toastGui; }
HostActivity* Platform::Host() { return Current().host; }

}  // namespace quorlo
