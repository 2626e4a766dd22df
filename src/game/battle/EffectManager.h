#pragma once
// The battle's and a few menu moments' visual feedback: the merge and upgrade particles, bubble
// outlines around backpack items, flying coins and currencies, and particle effects shown as pooled
// entities. A template that failed to load leaves its feature silent.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/battle/SimpleManager.h"
#include "game/data/Enums.h"

namespace eng {
class ParticleSystem;
class Scene;
}  // namespace eng

namespace ashgrave {

class BubbleItem;
class FlyItemAnimation;
class Item;

class EffectManager : public SimpleManager {
 public:
  static EffectManager* I() { return s_instance; }
  // The scene's single effect manager on an object of its own (once, at launch); its assets load
  // when the preload asks for them.
  static EffectManager* Create(eng::Scene& scene);

  eng::Ref<FlyItemAnimation> flyItemAnimation;

  void PreloadAssets() override;
  void PlayMergeParticle(eng::Vector2 position);
  void PlayUpgradeParticle(eng::Vector2 position);
  void PlayGoldenCoin(eng::Vector2 start, eng::Vector2 end, int number, float radius);
  void PlayCurrency(CurrencyTypes currencyType, int number, float radius);
  void ShowBubbleToItem(Item* targetItem);
  void ReleaseBubble(Item* targetItem);
  void Clear();
  // Answers the effect's entity id.
  int PlayBattleEffect(int effectId, float duration, eng::Vector2 position);

  // Templates given directly (tests), as their arrival would.
  void SetParticleTemplates(const std::shared_ptr<const nlohmann::json>& merge,
                            const std::shared_ptr<const nlohmann::json>& upgrade);
  void SetBubbleTemplate(std::shared_ptr<const nlohmann::json> bubbleTemplate) {
    _bubbleTemplate = std::move(bubbleTemplate);
  }
  eng::ParticleSystem* MergeParticle() const { return _mergeParticle.Get(); }
  eng::ParticleSystem* UpgradeParticle() const { return _upgradeParticle.Get(); }
  size_t BubbleCount() const { return _bubbleItems.size(); }
  Item* BubbleTarget(size_t index) const;

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void OnDestroy() override {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  struct Bubble {
    eng::Ref<BubbleItem> bubble;
    eng::Ref<Item> target;
  };
  eng::ParticleSystem* MakeParticle(const std::shared_ptr<const nlohmann::json>& node);
  static void Restart(eng::ParticleSystem* particle, eng::Vector2 position);

  static inline EffectManager* s_instance = nullptr;
  eng::Ref<eng::ParticleSystem> _mergeParticle;
  eng::Ref<eng::ParticleSystem> _upgradeParticle;
  std::shared_ptr<const nlohmann::json> _bubbleTemplate;
  std::vector<Bubble> _bubbleItems;
};

}  // namespace ashgrave
