/*
 * Draws one tab button and keeps two facts apart: whether a notification is wanted and whether the
 * tab is unlocked. The red dot shows when both hold, so either can change first. RefreshDisplay
 * sets the lock and the selected look, by animation or at once, and the selected button also
 * colours the shared background. The backpack variant adds a second marker that takes the place of
 * the dot.
 */
#include "game/menus/main/MainFormMenuButton.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "game/data/ConfigHelper.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormMenuButton", MainFormMenuButton);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormMenuBackpackButton", MainFormMenuBackpackButton);

void MainFormMenuButton::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  int type = 0;
  // If the property is absent, the type stays Unknown.
  if (eng::ReadProperty(props, "optionType", type)) optionType = static_cast<MenuOptionTypes>(type);
  ctx.Bind(props, "background", background);
  ctx.Bind(props, "optionIcon", optionIcon);
  ctx.Require(props, "optionButton", optionButton);
  ctx.Bind(props, "optionText", optionText);
  ctx.Bind(props, "notify", notify);
  ctx.Bind(props, "lockGo", lockGo);
  ctx.Bind(props, "lockText", lockText);
  eng::ReadProperty(props, "selectedBgSprite", selectedBgSprite);
  eng::ReadProperty(props, "unselectedBgSprite", unselectedBgSprite);
  eng::ReadProperty(props, "color1", color1);
  eng::ReadProperty(props, "color2", color2);
}

void MainFormMenuButton::Awake() { SetNotifyVisible(false); }

// Stores the wish even while the tab is locked, so the dot can appear when RefreshDisplay later
// reports it unlocked.
void MainFormMenuButton::SetNotifyVisible(bool visible) {
  _notifyVisible = visible;
  menus::SetActive(notify, _notifyVisible && _unlocked);
}

bool MainFormMenuButton::NotifyShown() const {
  const eng::GameObject* dot = notify.Get();
  return dot && dot->activeSelf();
}

void MainFormMenuButton::RefreshDisplay(bool unlocked, bool selected, eng::Gradient* gradient, bool immediately) {
  _unlocked = unlocked;
  // The dot follows the lock at once.
  SetNotifyVisible(_notifyVisible);
  if (lockGo) {
    lockGo->SetActive(!unlocked);
    // The configured level is shown one higher: a value of 4 is printed as 5.
    if (eng::Label* label = lockText.Get())
      label->set_text(menus::LocalizedFormat("Common.LevelUnlock", ConfigHelper::getMenuUnlockLevel(optionType) + 1));
  }
  menus::LoadSprite(background.Get(), selected ? selectedBgSprite : unselectedBgSprite);
  // A click in the middle of the last animation starts from where it stopped.
  _iconTween.Kill();
  // Needed for an immediate change too: a tween left running would go on overwriting the position
  // or scale set below.
  _textTween.Kill();
  // When selected, the icon rises to 60 and the text has full size; otherwise the icon rests at 10
  // and the text is scaled to 0, which hides it.
  const float iconY = selected ? IconTargetYBySelected : IconTargetYByOrigin;
  const eng::Vector3 textScale = selected ? eng::Vector3::One() : eng::Vector3{0, 0, 0};
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (eng::Image* icon = optionIcon.Get()) {
    eng::Transform* t = icon->gameObject()->transform();
    // Without a tween manager the final state is set directly, so the button still ends up right.
    // Only y changes; x and z are kept.
    if (immediately || !tweens) {
      eng::Vector3 p = t->localPosition();
      p.y = iconY;
      t->set_localPosition(p);
    } else {
      _iconTween = tweens->LocalMoveY(t, iconY, AnimtionTime).SetUpdate(true).SetTarget(icon->gameObject());
    }
  }
  if (eng::Label* text = optionText.Get()) {
    eng::Transform* t = text->gameObject()->transform();
    if (immediately || !tweens)
      t->set_localScale(textScale);
    else
      _textTween = tweens->Scale(t, textScale, AnimtionTime).SetUpdate(true).SetTarget(text->gameObject());
  }
  // The gradient is shared by all the tab buttons, so an unselected one must leave it alone or it
  // would overwrite the selected tab's colours.
  if (selected && gradient) {
    gradient->from = color1;
    gradient->to = color2;
  }
}

void MainFormMenuBackpackButton::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  MainFormMenuButton::Load(props, ctx);
  ctx.Bind(props, "canEquipNotify", canEquipNotify);
}

void MainFormMenuBackpackButton::Awake() {
  MainFormMenuButton::Awake();
  menus::SetActive(canEquipNotify, false);
}

// Showing the marker stores false as the dot's wish, so hiding the marker later does not bring the
// dot back; that takes a new SetNotifyVisible(true). Callers therefore set the dot first and then
// call this.
void MainFormMenuBackpackButton::SetCanEquipNotifyVisible(bool visible) {
  // Either the can-equip marker or the red dot, never both.
  SetNotifyVisible(visible ? false : _notifyVisible);
  menus::SetActive(canEquipNotify, visible);
}

bool MainFormMenuBackpackButton::CanEquipNotifyShown() const {
  const eng::GameObject* marker = canEquipNotify.Get();
  return marker && marker->activeSelf();
}

}  // namespace ashgrave
