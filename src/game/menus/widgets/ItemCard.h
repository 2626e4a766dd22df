#pragma once
// The equipment card: quality frame, name, picture, level badge, fragments toward the next base-level
// upgrade, upgrade and fragment markers, locked information and a mini grid of the item's cells.
// The whole card greys through one shared material.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Slider.h"
#include "game/data/CellTypes.h"

namespace ashgrave {

class DRItem;

class ItemCard : public eng::Behaviour {
 public:
  static constexpr float SlotSizeMax = 25;

  // What the card shows for an item at base level L (cap Lmax) with F of C fragments.
  struct Display {
    bool nameVisible = false;
    bool levelBadgeVisible = false;
    bool sliderVisible = false;
    float sliderValue = 0;
    bool fragmentFlag = false;
    bool upgradeFlag = false;
    float gray = 0;
    bool lockedInfoVisible = false;
    bool lockedDescriptionVisible = false;
    const char* levelKey = "Common.Level";
  };
  static Display ComputeDisplay(bool unlocked, bool nameVisible, int level, int levelMax, int fragments, int cost);

  // Cell size and the local centre of every cell of a shape in a grid of the given size.
  struct SlotLayout {
    float cellSize = 0;
    std::vector<eng::Vector2> positions;
  };
  static SlotLayout ComputeSlotLayout(const std::vector<Int2>& slots, eng::Vector2 gridSize);

  bool IsActive = false;

  virtual void Show(int itemId, bool unlocked);
  virtual void Hide();
  virtual void RefreshDisplay();
  void SetNameVisible(bool visible) { _nameVisible = visible; }
  int ItemId() const;
  std::string ItemName() const;
  eng::Button* ItemButton() const { return itemButton.Get(); }
  eng::Slider* FragmentSlider() const { return fragmentSlider.Get(); }
  bool IsUnlocked() const { return _isUnlocked; }
  const DRItem* Item() const { return _item; }

  // "slotTemplate", "background", "itemButton", "itemNameText", "slotRectTransform", "itemIcon",
  // "itemLevelBg", "itemLevelText", "fragmentSlider", "fragmentNumberText", "fragmentFlag",
  // "upgradeFlag", "lockedInfoRoot", "lockedInfoDescription".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  void RefreshSlotDisplay();

  eng::Ref<eng::Image> slotTemplate;
  eng::Ref<eng::Image> background;
  eng::Ref<eng::Button> itemButton;
  eng::Ref<eng::Label> itemNameText;
  eng::Ref<eng::RectTransform> slotRectTransform;
  eng::Ref<eng::Image> itemIcon;
  eng::Ref<eng::Image> itemLevelBg;
  eng::Ref<eng::Label> itemLevelText;
  eng::Ref<eng::Slider> fragmentSlider;
  eng::Ref<eng::Label> fragmentNumberText;
  eng::Ref<eng::GameObject> fragmentFlag;
  eng::Ref<eng::GameObject> upgradeFlag;
  eng::Ref<eng::GameObject> lockedInfoRoot;
  eng::Ref<eng::Label> lockedInfoDescription;
  std::vector<eng::Ref<eng::Image>> _slots;
  std::shared_ptr<eng::ImageMaterial> _material;
  const DRItem* _item = nullptr;
  bool _isUnlocked = false;
  bool _nameVisible = false;
};

}  // namespace ashgrave
