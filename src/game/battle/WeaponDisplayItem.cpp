/*
 * Places one weapon sprite from a list of numbers and loads its picture through a callback. Show
 * activates the object, applies the layout at once and sets the sprite when the load reports back;
 * Hide only deactivates it, so the same item can be shown again.
 */
#include "game/battle/WeaponDisplayItem.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "framework/SpriteAsset.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.WeaponDisplayItem", WeaponDisplayItem);

void WeaponDisplayItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "model", model);
}

void WeaponDisplayItem::Awake() {
  if (!model) model = GetComponentInChildren<eng::SpriteRenderer>(true);
}

void WeaponDisplayItem::Show(const std::string& spriteAsset, const std::vector<float>& values) {
  gameObject()->SetActive(true);
  if (!model) model = GetComponentInChildren<eng::SpriteRenderer>(true);
  // A short list is allowed: {3, 45} gives sorting order 5 and rotation 45, with position 0, 0 and
  // scale 1, 1 from the fallbacks.
  const auto value = [&values](size_t i, float fallback) { return i < values.size() ? values[i] : fallback; };
  if (eng::SpriteRenderer* renderer = model.Get()) renderer->sortingOrder = eng::num::RoundToInt(value(0, 0)) + 2;
  transform()->set_localRotation(value(1, 0));
  transform()->set_localPosition({value(2, 0), value(3, 0), 0});
  transform()->set_localScale({value(4, 1), value(5, 1), 0});
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources || spriteAsset.empty()) return;
  const eng::Ref<WeaponDisplayItem> self(this);
  // The newest request wins: a slot refreshed twice shows the later sprite.
  const int request = ++_request;
  AssetUtility::LoadCommonAsset<fw::SpriteAsset>(*resources, spriteAsset,
                                                 [self, request](const std::shared_ptr<const fw::SpriteAsset>& asset) {
                                                   WeaponDisplayItem* item = self.Get();
                                                   // If request 1 is answered after request 2 was made,
                                                   // 1 no longer equals _request and its sprite is
                                                   // dropped. A failed load keeps the sprite shown so
                                                   // far.
                                                   if (!item || item->_request != request || !asset) return;
                                                   if (eng::SpriteRenderer* r = item->model.Get())
                                                     r->sprite = asset->Sprite();
                                                 });
}

void WeaponDisplayItem::Hide() { gameObject()->SetActive(false); }

}  // namespace ashgrave
