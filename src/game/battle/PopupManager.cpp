/*
 * Shows short-lived numbers over the field from a pool that grows on demand. PreloadAssets fetches
 * the template; SpawnDamage picks the look and SpawnPopup finds or creates an idle NumberPopup and
 * calls its Show. Show starts a rise and a fade, and the end of the fade calls Hide, which clears
 * Active and so makes the number available again.
 */
#include "game/battle/PopupManager.h"

#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/ResourceComponent.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.NumberPopup", NumberPopup);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.DamagePopup", DamagePopup);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.PopupManager", PopupManager);

PopupManager* PopupManager::Create(eng::Scene& scene) {
  // Spawned numbers become children of this object, so the canvas has to sit on it for them to be
  // drawn.
  eng::GameObject* object = scene.CreateObject("PopupManager", nullptr, true);
  PopupManager* manager = object->AddComponent<PopupManager>();
  // The numbers are labels placed at field positions: a canvas over the battle camera draws them
  // above the field and below every form.
  eng::Canvas* canvas = object->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
  canvas->sortingOrder = NumberSortingOrder;
  canvas->PlaceInCamera();
  return manager;
}

void NumberPopup::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "icon", icon);
  ctx.Bind(props, "text", text);
  ctx.Bind(props, "canvasGroup", canvasGroup);
}

void NumberPopup::Show(eng::Vector3 worldPosition, float distance, const std::string& info, eng::Color color,
                       float fontSize, float duration, bool showIcon) {
  if (eng::Label* label = text.Get()) {
    label->set_text(info);
    label->set_color(color);
    label->set_fontSize(static_cast<int>(fontSize));
  }
  Active = true;
  // A reused number ended its last run faded out, so its alpha has to be put back to 1.
  if (eng::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
  gameObject()->SetActive(true);
  if (eng::GameObject* mark = icon.Get()) mark->SetActive(showIcon);
  transform()->set_position({worldPosition.x, worldPosition.y, 0});
  // Tweens left from an earlier run would go on moving and fading the number, and the old fade's
  // end would hide it too early.
  _move.Kill();
  _fade.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  // Nothing can rise or fade it: back to the pool at once rather than held for ever.
  if (!tweens) {
    Hide();
    return;
  }
  _move = tweens->MoveY(transform(), worldPosition.y + distance, duration);
  eng::Ref<NumberPopup> self(this);
  eng::Ref<eng::CanvasGroup> group = canvasGroup;
  if (group) {
    _fade = tweens->Fade(group.Get(), 0, duration);
  } else {
    // Without a group the fade is only the number's clock.
    float t = 0;
    _fade = tweens->To([t] { return t; }, [](float) {}, 1, duration);
  }
  // The fade alone decides when the number goes back to the pool; the rise has no end action.
  // InExpo keeps it almost opaque for most of the time and drops the alpha near the end.
  _fade.SetEase(eng::Ease::InExpo).OnComplete([self] {
    if (NumberPopup* popup = self.Get()) popup->Hide();
  });
}

void NumberPopup::Hide() {
  Active = false;
  _move.Kill();
  _fade.Kill();
  gameObject()->SetActive(false);
}

void PopupManager::PreloadAssets() {
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources) return;
  eng::Ref<PopupManager> self(this);
  // The template arrives through a callback, and SpawnPopup drops requests until it is set. The
  // manager then shares ownership of the JSON, and a failed load leaves the earlier value in
  // place.
  AssetUtility::LoadCommonAsset(*resources, AssetUtility::GetTemplateAsset("NumberPopup"),
                                [self](const fw::AssetPtr& asset) {
                                  PopupManager* manager = self.Get();
                                  if (manager && asset && asset->JsonShared())
                                    manager->_popupTemplate = asset->JsonShared();
                                });
}

void PopupManager::SpawnDamage(eng::Vector2 worldPosition, int damage, bool isCritical) {
  // The minus sign is part of the format, so a positive amount is expected: 12 reads -12.
  const std::string info = eng::Format("-{0}", damage);
  if (isCritical)
    SpawnPopup(worldPosition, 0.25f, info, eng::Color{1, 0, 0, 1}, 75, Duration, true);
  else
    SpawnPopup(worldPosition, 0.2f, info, eng::Color{1, 1, 1, 1}, 65, Duration, false);
}

void PopupManager::SpawnPopup(eng::Vector2 worldPosition, float distance, const std::string& info, eng::Color color,
                              float fontSize, float duration, bool isCritical) {
  if (!_popupTemplate) return;
  NumberPopup* popup = nullptr;
  // The search goes by Active, which Show sets and Hide clears. The pool therefore grows only when
  // all its numbers are in use: with three showing, a fourth request creates a fourth number, and
  // later ones reuse whichever is idle.
  for (const eng::Ref<NumberPopup>& p : _popups)
    if (NumberPopup* candidate = p.Get(); candidate && !candidate->Active) {
      popup = candidate;
      break;
    }
  if (!popup) {
    eng::GameObject* object = eng::Instantiate(gameObject()->scene(), _popupTemplate, gameObject());
    popup = object ? object->GetComponent<NumberPopup>() : nullptr;
    if (!popup) {
      // An object without the component could not be shown or reused, so it is destroyed and not
      // pooled.
      if (object) gameObject()->scene().Destroy(object);
      return;
    }
    _popups.emplace_back(popup);
  }
  popup->Show({worldPosition.x, worldPosition.y, 0}, distance, info, color, fontSize, duration, isCritical);
}

void PopupManager::HideAll() {
  // Stops the running tweens as well; the numbers stay in the pool for the next spawn.
  for (const eng::Ref<NumberPopup>& p : _popups)
    if (NumberPopup* popup = p.Get()) popup->Hide();
}

}  // namespace ashgrave
