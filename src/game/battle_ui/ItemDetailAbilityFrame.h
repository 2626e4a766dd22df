#pragma once
// One ability line of the item detail and display forms: the ability's quality frame and icon and
// its description, greyed with the base level that unlocks it while locked. A tap on a link in the
// description opens the display form on the advanced form the link names.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/UIEvents.h"

namespace ashgrave {

class DRAbility;

class ItemDetailAbilityFrame final : public eng::Behaviour, public eng::IPointerClickHandler {
 public:
  // (120, 120, 140, 225) in bytes.
  static constexpr eng::Color LockBackgroundColor{0.47058824f, 0.47058824f, 0.54901963f, 0.88235295f};

  // The description: values coloured when unlocked; behind the "unlocks at base level" prefix and
  // filled plainly when locked.
  static std::string Text(const DRAbility& ability, int unlockLevel, bool unlocked);
  // The display form's page that the n-th link of a description opens, m being the top merge level:
  // the first link the left advanced form, the second the right one.
  static int LinkPage(int linkIndex, int mergeLevelMax) { return mergeLevelMax + linkIndex; }

  void RefreshDisplay(int itemId, int abilityId, int unlockLevel, bool unlocked);
  void OnPointerClick(eng::PointerEventData& data) override;

  int ItemId() const { return _itemId; }
  int AbilityId() const { return _abilityId; }
  bool Unlocked() const { return _unlocked; }
  eng::Label* AbilityText() const { return abilityText.Get(); }
  eng::Image* Background() const { return background.Get(); }
  float IconGray() const { return _iconMaterial ? _iconMaterial->gray : 0; }

  // "background", "abilityBackgroundIcon", "abilityIcon", "abilityText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  eng::Ref<eng::Image> background;
  eng::Ref<eng::Image> abilityBackgroundIcon;
  eng::Ref<eng::Image> abilityIcon;
  eng::Ref<eng::Label> abilityText;
  // The frame and the icon grey together, and no other image with them.
  std::shared_ptr<eng::ImageMaterial> _iconMaterial;
  int _itemId = 0;
  int _abilityId = 0;
  bool _unlocked = false;
};

}  // namespace ashgrave
