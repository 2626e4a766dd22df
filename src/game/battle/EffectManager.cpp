/*
 * Plays visual feedback from templates that arrive through load callbacks. PreloadAssets asks for
 * them, and until they come the merge, upgrade and bubble calls find nothing to show and return.
 * The two particles are instantiated once and restarted for every play, while bubbles are made on
 * demand and kept in _bubbleItems, where an inactive one is free for the next item. Coins and
 * currencies are passed on to FlyItemAnimation, and battle effects to the entity component.
 */
#include "game/battle/EffectManager.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "framework/EntityComponent.h"
#include "framework/ResourceComponent.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/Item.h"
#include "game/battle/FlyItemAnimation.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/menus/widgets/BubbleItem.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.EffectManager", EffectManager);

EffectManager* EffectManager::Create(eng::Scene& scene) {
  return scene.CreateObject("EffectManager", nullptr, false)->AddComponent<EffectManager>();
}

void EffectManager::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  SimpleManager::Load(props, ctx);
  ctx.Bind(props, "flyItemAnimation", flyItemAnimation);
}

// If no FlyItemAnimation was bound, as on the bare object that Create makes, one is added so that
// coins and currencies can still fly.
void EffectManager::Awake() {
  s_instance = this;
  if (!flyItemAnimation) flyItemAnimation = gameObject()->AddComponent<FlyItemAnimation>();
}

// Takes the particle system on the new object or below it, inactive ones included. The whole
// object is then switched off and waits for Restart to show it.
eng::ParticleSystem* EffectManager::MakeParticle(const std::shared_ptr<const nlohmann::json>& node) {
  if (!node) return nullptr;
  eng::GameObject* object = eng::Instantiate(gameObject()->scene(), node, gameObject());
  if (!object) return nullptr;
  eng::ParticleSystem* particle = object->GetComponentInChildren<eng::ParticleSystem>(true);
  object->SetActive(false);
  return particle;
}

void EffectManager::SetParticleTemplates(const std::shared_ptr<const nlohmann::json>& merge,
                                         const std::shared_ptr<const nlohmann::json>& upgrade) {
  if (merge) _mergeParticle = MakeParticle(merge);
  if (upgrade) _upgradeParticle = MakeParticle(upgrade);
}

void EffectManager::PreloadAssets() {
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources) return;
  // The callbacks hold a Ref, not a bare this, since an asset may arrive after the manager is
  // gone; Get() then answers null and the asset is dropped.
  eng::Ref<EffectManager> self(this);
  AssetUtility::LoadCommonAsset(*resources, AssetUtility::GetParticleAsset("mergeParticle"),
                                [self](const fw::AssetPtr& asset) {
                                  if (EffectManager* m = self.Get(); m && asset && asset->JsonShared())
                                    m->_mergeParticle = m->MakeParticle(asset->JsonShared());
                                });
  AssetUtility::LoadCommonAsset(*resources, AssetUtility::GetParticleAsset("upgradeParticle"),
                                [self](const fw::AssetPtr& asset) {
                                  if (EffectManager* m = self.Get(); m && asset && asset->JsonShared())
                                    m->_upgradeParticle = m->MakeParticle(asset->JsonShared());
                                });
  AssetUtility::LoadCommonAsset(*resources, AssetUtility::GetTemplateAsset("BubbleItem"),
                                [self](const fw::AssetPtr& asset) {
                                  if (EffectManager* m = self.Get(); m && asset && asset->JsonShared())
                                    m->_bubbleTemplate = asset->JsonShared();
                                });
  if (FlyItemAnimation* fly = flyItemAnimation.Get()) fly->Init();
}

// The climb stops one level below the manager. With manager, root and child nested in that order,
// a particle on the child moves root; going one step further would move the manager and everything
// under it.
void EffectManager::Restart(eng::ParticleSystem* particle, eng::Vector2 position) {
  if (!particle) return;
  eng::GameObject* object = particle->gameObject();
  // The particle may sit below the instantiated root: move and restart the root.
  while (object->transform()->parent() && object->transform()->parent()->gameObject() != nullptr &&
         object->transform()->parent()->gameObject()->GetComponent<EffectManager>() == nullptr)
    object = object->transform()->parent()->gameObject();
  object->transform()->set_position({position.x, position.y, 0});
  // Each kind of particle has one instance, so an effect still running from the last call is cut
  // off and starts over at the new place.
  object->SetActive(false);
  object->SetActive(true);
  particle->Play();
}

void EffectManager::PlayMergeParticle(eng::Vector2 position) { Restart(_mergeParticle.Get(), position); }
void EffectManager::PlayUpgradeParticle(eng::Vector2 position) { Restart(_upgradeParticle.Get(), position); }

void EffectManager::PlayGoldenCoin(eng::Vector2 start, eng::Vector2 end, int number, float radius) {
  if (FlyItemAnimation* fly = flyItemAnimation.Get()) fly->PlayGoldenCoin(start, end, number, radius);
}

void EffectManager::PlayCurrency(CurrencyTypes currencyType, int number, float radius) {
  if (FlyItemAnimation* fly = flyItemAnimation.Get()) fly->PlayCurrency(currencyType, number, radius);
}

void EffectManager::ShowBubbleToItem(Item* targetItem) {
  if (!_bubbleTemplate || !targetItem) return;
  Bubble* slot = nullptr;
  // Reuses the first bubble whose own object is switched off. An entry whose bubble was destroyed
  // fails the Get() check and is passed over.
  for (Bubble& b : _bubbleItems)
    if (BubbleItem* bubble = b.bubble.Get(); bubble && !bubble->gameObject()->activeSelf()) {
      slot = &b;
      break;
    }
  if (!slot) {
    eng::GameObject* object = eng::Instantiate(gameObject()->scene(), _bubbleTemplate, gameObject());
    BubbleItem* bubble = object ? object->GetComponent<BubbleItem>() : nullptr;
    if (!bubble) {
      // Without this, a template that lacks a BubbleItem would leave a stray object behind on
      // every call.
      if (object) gameObject()->scene().Destroy(object);
      return;
    }
    _bubbleItems.push_back({bubble, nullptr});
    // Taken after push_back, which may move the vector's storage and leave older pointers
    // dangling.
    slot = &_bubbleItems.back();
  }
  slot->target = targetItem;
  const auto slots = targetItem->UnitSlots();
  slot->bubble->Show(targetItem->gameObject(), targetItem->GetCenterOffset(),
                     std::vector<Int2>(slots.begin(), slots.end()), dynamic_cast<CommonItem*>(targetItem) == nullptr);
}

void EffectManager::ReleaseBubble(Item* targetItem) {
  for (Bubble& b : _bubbleItems)
    if (BubbleItem* bubble = b.bubble.Get(); bubble && b.target.Get() == targetItem && targetItem) {
      // Back under the manager first, so that the bubble kept for reuse hangs below no other
      // object.
      bubble->transform()->SetParent(transform(), false);
      bubble->Hide();
      b.target = nullptr;
      return;
    }
}

// Frees every bubble but keeps the entries, so BubbleCount stays the same and later items reuse
// the objects.
void EffectManager::Clear() {
  for (Bubble& b : _bubbleItems)
    if (BubbleItem* bubble = b.bubble.Get()) {
      bubble->transform()->SetParent(transform(), false);
      bubble->Hide();
      b.target = nullptr;
    }
}

// Null for an index past the end and also for a bubble that is free.
Item* EffectManager::BubbleTarget(size_t index) const {
  return index < _bubbleItems.size() ? _bubbleItems[index].target.Get() : nullptr;
}

int EffectManager::PlayBattleEffect(int effectId, float duration, eng::Vector2 position) {
  return EntityExtension::ShowParticleEffect(GameEntry::Entity(), effectId, duration, position, 1);
}

}  // namespace ashgrave
