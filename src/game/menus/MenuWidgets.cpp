/*
 * Backs the widgets the menus share: text lookup, sprite loading, a ticking countdown and a pop-up
 * that grows in. LoadSprite numbers its requests through the image, so results that arrive late
 * are told apart by token. MenuCountdown and ScaleInPopup keep their state between frames and work
 * only while an owner or the engine calls Tick or Update.
 */
#include "game/menus/MenuWidgets.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/TweenManager.h"
#include "framework/LocalizationComponent.h"
#include "framework/SpriteAsset.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/SoundExtension.h"
#include "game/util/DateTimeUtility.h"

namespace ashgrave::menus {

std::string Localized(std::string_view key) {
  const fw::LocalizationComponent* localization = GameEntry::Localization();
  return localization ? localization->GetString(key) : std::string(key);
}

void PlayClick(int soundId) { SoundExtension::PlaySound(soundId, true); }

void LoadSprite(eng::Image* image, const std::string& path, std::function<void(eng::Image&)> then) {
  if (!image) return;
  // The token is taken before the path is checked, so clearing the image also outdates a load that
  // is still under way.
  const int token = image->BeginSpriteRequest();
  if (path.empty()) {
    image->CompleteSpriteRequest(token, nullptr);
    return;
  }
  fw::ResourceComponent* resource = GameEntry::Resource();
  if (!resource) return;
  // The load may finish after the image is gone, so the callback holds a Ref and looks the image
  // up again instead of keeping the raw pointer.
  eng::Ref<eng::Image> target(image);
  AssetUtility::LoadAssetForProcedure<fw::SpriteAsset>(
      *resource, path, [target, token, then = std::move(then)](const std::shared_ptr<const fw::SpriteAsset>& asset) {
        eng::Image* live = target.Get();
        if (!live || !asset) return;
        if (live->CompleteSpriteRequest(token, asset->Sprite()) && then) then(*live);
      });
}

// Scales both sides by the same factor, so the proportions stay: a 200 by 100 sprite with longSide
// 80 becomes 80 by 40. A sprite without size is left alone, which avoids dividing by zero.
void SetSizeWithSprite(eng::Image& image, float longSide) {
  const auto& sprite = image.sprite();
  eng::RectTransform* rect = image.rectTransform();
  if (!sprite || !rect) return;
  const eng::Vector2 size = sprite->size();
  const float longer = std::max(size.x, size.y);
  if (longer <= 0) return;
  rect->set_sizeDelta({size.x / longer * longSide, size.y / longer * longSide});
}

std::string RemainCountText(int remain) {
  return eng::Format("<color={0}>{1}</color>", remain > 0 ? "green" : "red", remain);
}

std::optional<std::string> MenuCountdown::Tick(float unscaledDelta) {
  if (!_running) return std::nullopt;
  _runningTime += unscaledDelta;
  _updateTime += unscaledDelta;
  if (_updateTime < 1) return std::nullopt;
  // The overshoot past one second is dropped here, which only shifts when the next text is due.
  // The time left comes from _runningTime, so no error builds up: 3600 seconds after 10.5 counted
  // gives 3589.5.
  _updateTime = 0;
  const float remain = static_cast<float>(_originRemainTime) - _runningTime;
  std::string time = DateTimeUtility::ToDateTimeString(remain, "hh\\:mm\\:ss");
  // The shop's daily countdown shows the time alone.
  return _label.empty() ? time : _label + ": " + time;
}

std::int64_t MenuCountdown::SecondsToTodayEnding() {
  const DateTimeComponent* dateTime = GameEntry::DateTime();
  if (!dateTime) return 0;
  const DateTime now = dateTime->LocalDateTime();
  const DateTime end = DateTimeUtility::TodayEnding(now);
  // Whole seconds, truncated.
  return (end.Micros() - now.Micros()) / DateTime::MicrosPerSecond;
}

void ScaleInPopup::ShowAt(float x, float y) {
  eng::GameObject* object = gameObject();
  object->SetActive(true);
  eng::Transform* t = object->transform();
  t->set_localScale({0, 0, 0});
  t->set_position({x, y, 0});
  if (eng::TweenManager* tweens = eng::TweenManager::Current())
    tweens->Scale(t, eng::Vector3::One(), 0.15f).SetUpdate(true).SetTarget(object);
  else
    t->set_localScale(eng::Vector3::One());
  const eng::Engine* engine = GameEntry::Engine();
  // Without an engine the frame stays -1, which matches no real frame, so the next key press or
  // touch hides the pop-up at once.
  _shownFrame = engine ? engine->GetTime().frameCount : -1;
}

void ScaleInPopup::Hide() { gameObject()->SetActive(false); }

bool ScaleInPopup::IsShown() const { return gameObject()->activeSelf(); }

void ScaleInPopup::Update(const eng::Time& time) {
  const eng::Input* input = eng::Input::Current();
  if (!input || !input->AnyKeyDownOrTouch()) return;
  // The touch that opened the pop-up is still this frame's.
  if (time.frameCount == _shownFrame) return;
  Hide();
}

}  // namespace ashgrave::menus
