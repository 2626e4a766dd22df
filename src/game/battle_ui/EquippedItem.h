#pragma once
// One cell of the bar of placed items during a wave. It counts the item's cooldown on game time and
// each time it runs out performs the item's action: a weapon fires at an enemy in range, an armour
// item heals and armours the hero, a mixed item does both. Cells are pooled by the bar.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/battle/abilities/StatsDic.h"

namespace eng {
class Image;
}

namespace ashgrave {

class CommonItem;
class WeaponProjectileData;

class EquippedItem : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> background;
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Image> cover;

  void Init(CommonItem* item, float scale, eng::Vector2 localPosition);
  void Execute();
  // The shots of one attack from `from` at `targetCentre`: the item's shot with its table actions,
  // then as every ability of the battle, in priority order, changes or adds to them. Empty
  // without an item.
  std::vector<std::shared_ptr<WeaponProjectileData>> PrepareShots(eng::Vector2 from, eng::Vector3 targetCentre);
  void PauseAction() { _paused = true; }
  void RefreshDisplay();
  void Clear();
  // Two weapon abilities flash the cell; nothing to show yet.
  void ShowSpecialEffect() {}
  void HideSpecialEffect() {}

  // The cooldown counting of one frame of game time (Update calls it; tests step it directly).
  void Tick(float elapseSeconds);

  bool Activity() const { return _activity; }
  bool Paused() const { return _paused; }
  StatsDic& GetStatsDic() { return _statsDic; }
  CommonItem* Item() const { return _item.Get(); }
  float Timer() const { return _timer; }

  // "background", "icon", "cover": paths in the cell's template.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Update(const eng::Time& time) override;

 private:
  void RefreshCover();

  bool _activity = false;
  eng::Ref<CommonItem> _item;
  float _timer = 0;
  float _cooldown = 0;
  bool _paused = false;
  StatsDic _statsDic;
  int _iconRequest = 0;
  int _frameRequest = 0;
};

}  // namespace ashgrave
