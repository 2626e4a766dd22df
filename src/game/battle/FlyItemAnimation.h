#pragma once
// Icons of coins and currencies that fly from where they were won to their counter, pooled. The
// flights run on unscaled time, so they go on while the game is paused.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/data/Enums.h"

namespace eng {
class Image;
struct Sprite;
}  // namespace eng

namespace ashgrave {

class FlyItem : public eng::Behaviour {
 public:
  static constexpr float StartDelay = 0.05f;
  eng::Ref<eng::Image> icon;

  // `callback`: how far it first backs off from the end, over `callbackDuration`.
  void Show(std::shared_ptr<const eng::Sprite> sprite, eng::Vector2 start, eng::Vector2 end, float callback,
            float callbackDuration, float moveDuration);
  void Hide();

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Sequence _sequence;
};

class FlyItemAnimation : public eng::Behaviour {
 public:
  // Where a currency flies to: the main menu's counter (or its backpack tab for fragments), absent
  // while the main form is not open or that counter is hidden. The menus set it; the battle does not
  // reach up into them.
  static inline std::function<std::optional<eng::Vector2>(CurrencyTypes)> CurrencyTarget;

  void Init();
  void PlayGoldenCoin(eng::Vector2 start, eng::Vector2 end, int number, float radius);
  void PlayCurrency(CurrencyTypes currencyType, int number, float radius);
  void Play(std::shared_ptr<const eng::Sprite> sprite, eng::Vector2 start, eng::Vector2 end, int number, float radius);

  void SetTemplate(std::shared_ptr<const nlohmann::json> flyItemTemplate) {
    _flyItemTemplate = std::move(flyItemTemplate);
  }
  const std::vector<eng::Ref<FlyItem>>& ItemsCache() const { return itemsCache; }

 private:
  void LoadIconAndPlay(const std::string& iconName, eng::Vector2 start, eng::Vector2 end, int number, float radius);

  std::shared_ptr<const nlohmann::json> _flyItemTemplate;
  std::vector<eng::Ref<FlyItem>> itemsCache;
};

}  // namespace ashgrave
