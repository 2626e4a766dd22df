#pragma once
// Small shapes the menus repeat: localised texts, clicks, sprites loaded onto images (the newest load
// wins), a list of reusable children, the daily countdown, a pop-up that grows in and goes at the next
// key press or touch, and greying.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace ashgrave::menus {

// The dictionary text of a key (the key itself without a dictionary), formatted with the arguments.
std::string Localized(std::string_view key);
template <class... A>
std::string LocalizedFormat(std::string_view key, const A&... args) {
  return eng::Format(Localized(key), args...);
}

// Sound 10001 (click) or 10002 (close), pitch following the game speed.
void PlayClick(int soundId = 10001);

// Loads a sprite through the current procedure's loader onto the image; only the newest request of
// an image sets its sprite, so a slow earlier load never overwrites a later one. `then` runs after
// the sprite was set. An empty path clears the sprite.
void LoadSprite(eng::Image* image, const std::string& path, std::function<void(eng::Image&)> then = {});

// Sizes an image so that its sprite's longer side is `longSide` units.
void SetSizeWithSprite(eng::Image& image, float longSide);

// Grey (1) or normal (0) on the image's own material.
inline void SetGray(eng::Image* image, bool gray) {
  if (image) image->SetGray(gray ? 1.0f : 0.0f);
}

inline void SetActive(const eng::Ref<eng::GameObject>& object, bool active) {
  if (eng::GameObject* o = object.Get()) o->SetActive(active);
}
template <class C>
void SetActive(const eng::Ref<C>& component, bool active) {
  if (C* c = component.Get()) c->gameObject()->SetActive(active);
}

// "<color=green>n</color>" for a count above 0, red otherwise: the daily-remaining texts.
std::string RemainCountText(int remain);

// Children made from a template child and reused: the first inactive one, else a new copy under the
// root. Never destroyed.
template <class T>
class PooledList {
 public:
  void Setup(eng::Ref<T> prototype, eng::Ref<eng::GameObject> root) {
    prototype_ = prototype;
    root_ = root;
    if (T* p = prototype_.Get()) p->gameObject()->SetActive(false);
  }
  // A free item, or null (logged) without a prototype.
  T* Get(const std::function<bool(const T&)>& inUse = nullptr);
  const std::vector<eng::Ref<T>>& Items() const { return items_; }
  template <class F>
  void ForEach(F&& f) {
    for (auto& item : items_)
      if (T* t = item.Get()) f(*t);
  }

 private:
  eng::Ref<T> prototype_;
  eng::Ref<eng::GameObject> root_;
  std::vector<eng::Ref<T>> items_;
};

// Spends the remaining seconds to 23:59:59 of today: first text on the first frame after Start,
// then once a second, as label + ": " + "hh:mm:ss" (the time alone without a label). Not restarted at zero.
class MenuCountdown {
 public:
  void Start(std::int64_t originRemainSeconds, std::string label) {
    _originRemainTime = originRemainSeconds;
    _runningTime = 0;
    _updateTime = 1;
    _label = std::move(label);
    _running = true;
  }
  void Stop() { _running = false; }
  bool Running() const { return _running; }
  // Seconds left: the start value less the time counted so far.
  float Remaining() const { return static_cast<float>(_originRemainTime) - _runningTime; }
  // The new text when one is due this frame.
  std::optional<std::string> Tick(float unscaledDelta);
  // Seconds from now to the end of the local day on the game's calendar clock.
  static std::int64_t SecondsToTodayEnding();

 private:
  std::int64_t _originRemainTime = 0;
  float _runningTime = 0;
  float _updateTime = 1;
  std::string _label;
  bool _running = false;
};

// A pop-up that opens at a world position with scale 0, grows to 1 in 0.15 s and hides at the next
// key press or touch. The frame that opened it does not close it (the touch that opened it).
class ScaleInPopup : public eng::Behaviour {
 public:
  void ShowAt(float x, float y);
  virtual void Hide();
  bool IsShown() const;

 protected:
  void Update(const eng::Time& time) override;

 private:
  std::int64_t _shownFrame = -1;
};

}  // namespace ashgrave::menus

#include "game/menus/MenuWidgets.inl"
