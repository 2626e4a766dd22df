#pragma once
// Music and sound volumes, each saved the moment it changes, and the channel's more-games page
// where it has one. Opened from the pause form and from the main menu.

#include "engine/Button.h"
#include "engine/Ref.h"
#include "engine/Slider.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class SettingForm final : public VGuiForm {
 public:
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  static bool HasMoreGame();

  void OnMusicSliderValueChanged(float value);
  void OnSoundSliderValueChanged(float value);
  void OnCloseButtonClick();
  void OnMoreGameButtonClick();

  eng::Slider* MusicSlider() const { return musicSlider.Get(); }
  eng::Slider* SoundSlider() const { return soundSlider.Get(); }

  // "musicSlider", "soundSlider", "closeButton", "moreGameButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;

 private:
  eng::Ref<eng::Slider> musicSlider;
  eng::Ref<eng::Slider> soundSlider;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> moreGameButton;
};

}  // namespace ashgrave
