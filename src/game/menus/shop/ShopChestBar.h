#pragma once
// The shop's chests: the normal chest (free again a while after each free opening, else 30 Gem) and
// the rare chest (200 Gem, or once a day for a video). Openings give chest experience; the chest
// level sets how many fragments of each quality a chest holds.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Slider.h"
#include "game/data/CellTypes.h"
#include "game/data/Enums.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/RewardInfo.h"

namespace ashgrave {

class PersistentDataComponent;

class ShopChestBar final : public eng::Behaviour {
 public:
  static constexpr int NormalChestConsume = 30;
  static constexpr int RareChestConsume = 200;
  static constexpr int RareChestMoney = 500;
  static constexpr eng::Color EquipmentColor_C{0, 1, 0, 1};
  static constexpr eng::Color EquipmentColor_B{0.15686275f, 0.8156863f, 1, 1};
  static constexpr eng::Color EquipmentColor_A{1, 0.31764707f, 1, 1};

  // The best quality a chest of (C, B, A) totals can hold.
  static Quality BestQuality(Int3 totals);
  static eng::Color QualityColor(Quality quality);
  // "Shop.ChestDescription" with the best quality's name in its colour.
  static std::string ChestDescription(Int3 totals);
  // The chest's contents: fragments of each quality split over that quality's items; the rare chest
  // starts with its Money.
  static std::vector<RewardInfo> GetRewards(Int3 totals, bool rare);
  static std::vector<int> GetEquipmentByQuanlity(Quality quality);
  // The experience line: slider value and text ("{0}/{1}", or the full-level text at the top).
  struct ExpLine {
    std::string levelText;
    float slider = 0;
    std::string expText;
  };
  static ExpLine ComputeExpLine(int level, int exp, int levelRows, int levelExp);

  void RefreshDisplay();
  void RefreshExpSlider();
  void RefreshNormalChest();
  void RefreshRareChest();
  void RefreshCountdownState();
  void OnNormalButtonClick();
  void OnRareButtonClick();
  void OnRareAdButtonClick();
  void OnChestUpgradeInfoButtonClick();
  void AddExp(int amount);

  eng::Button* NormalChestButton() const { return normalChestButton.Get(); }
  eng::Button* RareChestButton() const { return rareChestButton.Get(); }
  eng::Button* RareChestAdButton() const { return rareChestAdButton.Get(); }
  eng::Label* NormalChestButtonText() const { return normalChestButtonText.Get(); }
  eng::Image* NormalChestButtonIcon() const { return normalChestButtonIcon.Get(); }
  eng::Label* NormalChestCountdown() const { return normalChestCountdown.Get(); }
  eng::Label* RareChestCountdown() const { return rareChestCountdown.Get(); }
  eng::Image* RareChestAdButtonBg() const { return rareChestAdButtonBg.Get(); }
  eng::Label* ChestLevelText() const { return chetLevelText.Get(); }
  eng::Label* ChestExpText() const { return chetExpText.Get(); }
  eng::Slider* ChestExpSlider() const { return chestExpSlider.Get(); }
  eng::Label* NormalChestDescription() const { return normalChestDescription.Get(); }
  bool NotifyShown() const;

  // Every field by its name.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void Update(const eng::Time& time) override;

 private:
  void PayChest(bool rare);

  eng::Ref<eng::Label> chetLevelText;
  eng::Ref<eng::Slider> chestExpSlider;
  eng::Ref<eng::Label> chetExpText;
  eng::Ref<eng::Button> chestUpgradeInfoButton;
  eng::Ref<eng::GameObject> notify;
  eng::Ref<eng::Label> normalChestDescription;
  eng::Ref<eng::Label> normalChestCountdown;
  eng::Ref<eng::Button> normalChestButton;
  eng::Ref<eng::Label> normalChestButtonText;
  eng::Ref<eng::Image> normalChestButtonIcon;
  eng::Ref<eng::GameObject> normalChestNotify;
  eng::Ref<eng::Label> rareChestDescription;
  eng::Ref<eng::Label> rareChestCountdown;
  eng::Ref<eng::Image> rareChestAdButtonBg;
  eng::Ref<eng::Button> rareChestAdButton;
  eng::Ref<eng::Button> rareChestButton;
  menus::MenuCountdown _normalCountdown;
  menus::MenuCountdown _rareCountdown;
  std::string _freeCountdownLocalization;
};

}  // namespace ashgrave
