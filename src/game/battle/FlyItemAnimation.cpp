/*
 * Flies icons from one point to another, for example coins or gems towards a currency display.
 * Init loads the item template; the play calls then load an icon and, when it arrives, Play
 * scatters the start points and launches one FlyItem each. An item backs away from its target,
 * flies to it, then hides itself, and an inactive item in itemsCache is free for the next flight.
 * Both loads finish through callbacks, so a flight requested before the template is there shows
 * nothing.
 */
#include "game/battle/FlyItemAnimation.h"

#include <cmath>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/ResourceComponent.h"
#include "framework/SpriteAsset.h"
#include "game/battle/BattleHooks.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.FlyItem", FlyItem);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.FlyItemAnimation", FlyItemAnimation);

void FlyItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "icon", icon);
}

// The direction d points from the end to the start, so the first leg moves away from the target
// before the flight to it. From (3, 0) to (0, 4) the length is 5 and d is (0.6, -0.8); with
// callback 0.5 the item first backs off to (3.3, -0.4).
void FlyItem::Show(std::shared_ptr<const eng::Sprite> sprite, eng::Vector2 start, eng::Vector2 end, float callback,
                   float callbackDuration, float moveDuration) {
  gameObject()->SetActive(true);
  if (eng::Image* image = icon.Get()) image->set_sprite(std::move(sprite));
  transform()->set_position({start.x, start.y, 0});
  eng::Vector2 d{start.x - end.x, start.y - end.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // With the two points together there is no direction to divide out, so d is zero and the first
  // leg stays in place.
  d = length < 1e-5f ? eng::Vector2{} : eng::Vector2{d.x / length, d.y / length};
  // A flight still running on this item would pull it about together with the new one.
  _sequence.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  // Nothing can fly it: back to the pool at once rather than held for ever.
  if (!tweens) {
    Hide();
    return;
  }
  eng::Ref<FlyItem> self(this);
  _sequence = tweens->NewSequence();
  _sequence.AppendInterval(StartDelay)
      .Append(tweens->Move(transform(), {start.x + d.x * callback, start.y + d.y * callback, 0}, callbackDuration)
                  .SetEase(eng::Ease::OutCubic))
      .Append(tweens->Move(transform(), {end.x, end.y, 0}, moveDuration))
      .AppendCallback([self] {
        if (FlyItem* item = self.Get()) item->Hide();
      });
  _sequence.SetUpdate(true);
}

// Turning the object inactive is also what returns it to the pool, as Play looks for items that
// are not activeSelf. The kill stops a flight that is cut short from moving the hidden item.
void FlyItem::Hide() {
  _sequence.Kill();
  gameObject()->SetActive(false);
}

void FlyItemAnimation::Init() {
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources) return;
  eng::Ref<FlyItemAnimation> self(this);
  AssetUtility::LoadCommonAsset(*resources, AssetUtility::GetTemplateAsset("FlyItem"),
                                [self](const fw::AssetPtr& asset) {
                                  FlyItemAnimation* animation = self.Get();
                                  if (animation && asset && asset->JsonShared())
                                    animation->_flyItemTemplate = asset->JsonShared();
                                });
}

// The flight starts from the load callback, so its values are captured by copy. The Ref is checked
// there because this component may be gone by the time the icon arrives.
void FlyItemAnimation::LoadIconAndPlay(const std::string& iconName, eng::Vector2 start, eng::Vector2 end, int number,
                                       float radius) {
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources) return;
  eng::Ref<FlyItemAnimation> self(this);
  AssetUtility::LoadAssetForProcedure<fw::SpriteAsset>(
      *resources, AssetUtility::GetCurrencyIconAsset(iconName),
      [self, start, end, number, radius](const std::shared_ptr<const fw::SpriteAsset>& asset) {
        FlyItemAnimation* animation = self.Get();
        if (animation && asset) animation->Play(asset->Sprite(), start, end, number, radius);
      });
}

void FlyItemAnimation::PlayGoldenCoin(eng::Vector2 start, eng::Vector2 end, int number, float radius) {
  LoadIconAndPlay("GoldenCoin", start, end, number, radius);
}

// The flight starts at the origin and ends where CurrencyTarget says. With no hook set or no
// target given, end stays empty and the icon isn't even loaded.
void FlyItemAnimation::PlayCurrency(CurrencyTypes currencyType, int number, float radius) {
  std::optional<eng::Vector2> end;
  switch (currencyType) {
    case CurrencyTypes::Gem:
    case CurrencyTypes::Money:
    case CurrencyTypes::Energy:
    case CurrencyTypes::Fragment:
      if (CurrencyTarget) end = CurrencyTarget(currencyType);
      break;
    default:
      // Any other kind flies to the origin, as long as the main form is there to see it.
      if (CurrencyTarget && CurrencyTarget(CurrencyTypes::Unknown)) end = eng::Vector2{};
      break;
  }
  if (!end) return;
  LoadIconAndPlay(EnumToString(currencyType), {0, 0}, *end, number, radius);
}

void FlyItemAnimation::Play(std::shared_ptr<const eng::Sprite> sprite, eng::Vector2 start, eng::Vector2 end, int number,
                            float radius) {
  // The template arrives through Init's callback; until then the request is dropped, not queued.
  if (!_flyItemTemplate) return;
  eng::Random& random = BattleHooks::Random();
  for (int i = 0; i < number; ++i) {
    const float callbackDuration = random.Range(0.4f, 0.7f);
    const float moveDuration = random.Range(0.3f, 0.8f);
    const float callback = random.Range(0.2f, 0.5f);
    // A point inside the unit circle, by angle and the root of a uniform draw.
    const float angle = random.Range(0.0f, 6.2831853f);
    // The root spreads the points evenly over the disc, where a plain draw would crowd the centre:
    // a draw of 0.25 gives half the radius, and the inner half holds a quarter of the area.
    const float r = std::sqrt(random.Range(0.0f, 1.0f)) * radius;
    const eng::Vector2 from{start.x + std::cos(angle) * r, start.y + std::sin(angle) * r};
    FlyItem* item = nullptr;
    // Show activates the item at once, so the next pass of the loop doesn't choose the same one
    // again.
    for (const eng::Ref<FlyItem>& cached : itemsCache)
      if (FlyItem* c = cached.Get(); c && !c->gameObject()->activeSelf()) {
        item = c;
        break;
      }
    if (!item) {
      eng::GameObject* object = eng::Instantiate(gameObject()->scene(), _flyItemTemplate, gameObject());
      item = object ? object->GetComponent<FlyItem>() : nullptr;
      if (!item) {
        if (object) gameObject()->scene().Destroy(object);
        // Ends the whole batch, as the same template would be used for the remaining items; those
        // already launched fly on.
        return;
      }
      itemsCache.emplace_back(item);
    }
    item->Show(sprite, from, end, callback, callbackDuration, moveDuration);
  }
}

}  // namespace ashgrave
