/*
 * Connects two sliders to the stored music and sound volumes. OnOpen puts the stored values into
 * the sliders without raising their change event; from then on a movement goes through
 * StoreVolume, which applies the volume and saves it at once, so closing has nothing left to
 * write. Whether the more-games button shows is decided in OnInit, not at each opening.
 */
#include "game/battle_ui/SettingForm.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/SettingComponent.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/SoundExtension.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.SettingForm", SettingForm);

namespace {

void StoreVolume(std::string_view group, std::string_view key, float value) {
  // NaN would pass through std::clamp and compare unequal to whatever is stored, so it would be
  // written to the settings.
  if (!std::isfinite(value)) return;
  // The sound group stores and saves what it plays at; without the group the value is stored here.
  SoundExtension::SetVolume(group, value);
  fw::SettingComponent* setting = GameEntry::Setting();
  const float stored = std::clamp(value, 0.0f, 1.0f);
  // The default of -1 lies outside the clamped range, so a key not yet stored never looks
  // unchanged. A value of 1.3 is stored as 1, and a second 1.3 then stops here without another
  // save.
  if (!setting || setting->GetFloat(key, -1) == stored) return;
  setting->SetFloat(key, stored);
  // Saved at once: a game killed right after keeps the change.
  if (!setting->Save()) eng::log::Warning("The volume could not be saved.");
}

}  // namespace

// OpenSdk is tested first, so the SDK is not asked while it is off.
bool SettingForm::HasMoreGame() { return GameEntry::OpenSdk && quorlo::QuorloSdk::Instance().HasMoreGame(); }

void SettingForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "musicSlider", musicSlider);
  ctx.Require(props, "soundSlider", soundSlider);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Bind(props, "moreGameButton", moreGameButton);
}

void SettingForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
  if (eng::Slider* s = musicSlider.Get())
    s->onValueChanged.AddListener(this, [this](float v) { OnMusicSliderValueChanged(v); });
  if (eng::Slider* s = soundSlider.Get())
    s->onValueChanged.AddListener(this, [this](float v) { OnSoundSliderValueChanged(v); });
  if (eng::Button* more = moreGameButton.Get()) {
    const bool shown = HasMoreGame();
    more->gameObject()->SetActive(shown);
    // A hidden button gets no listener, so OnMoreGameButtonClick calls the SDK without asking
    // HasMoreGame again.
    if (shown) more->onClick.AddListener(this, [this] { OnMoreGameButtonClick(); });
  }
}

void SettingForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  const fw::SettingComponent* setting = GameEntry::Setting();
  // Full volume is the default when there is no settings component or no stored value.
  const float music = setting ? setting->GetFloat(Constant::Setting::MusicVolume, 1) : 1;
  const float sound = setting ? setting->GetFloat(Constant::Setting::SoundVolume, 1) : 1;
  // Showing the stored values is no change to store.
  if (eng::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(music);
  if (eng::Slider* s = soundSlider.Get()) s->SetValueWithoutNotify(sound);
}

void SettingForm::OnMusicSliderValueChanged(float value) {
  // The group and the key have to belong to the same channel: one sets what plays, the other what
  // is stored.
  StoreVolume(Constant::Sound::SoundGroupMusic, Constant::Setting::MusicVolume, value);
}

void SettingForm::OnSoundSliderValueChanged(float value) {
  StoreVolume(Constant::Sound::SoundGroupSound, Constant::Setting::SoundVolume, value);
}

void SettingForm::OnCloseButtonClick() {
  SoundExtension::PlaySound(10002, true);
  ImmediatelyClose();
}

void SettingForm::OnMoreGameButtonClick() {
  SoundExtension::PlaySound(10001, true);
  quorlo::QuorloSdk::Instance().OpenMoreGame();
}

}  // namespace ashgrave
