/*
 * Adds two buttons and an open state to the equipment card. ZoomIn is the collapsed state and
 * ZoomOut the open one: opening grows the background, shows the buttons and moves the card up to
 * its bar's parent, and collapsing puts it back where Show found it. The owner therefore sets the
 * card's parent and sibling index first, then calls Show, then registers the callbacks. Hide drops
 * the operation callback, so the same card can serve another item later.
 */
#include "game/menus/backpack/ItemCardWithButton.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/widgets/ItemIdUserData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemCardWithButton", ItemCardWithButton);

namespace {
constexpr float kZoomSeconds = 0.15f;
}

void ItemCardWithButton::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  ItemCard::Load(props, ctx);
  ctx.Bind(props, "cardBackground", cardBackground);
  ctx.Require(props, "infoButton", infoButton);
  ctx.Bind(props, "infoButtonText", infoButtonText);
  ctx.Require(props, "operationButton", operationButton);
  ctx.Bind(props, "operationButtonText", operationButtonText);
  ctx.Bind(props, "advancedFlag", advancedFlag);
}

void ItemCardWithButton::Awake() {
  ItemCard::Awake();
  if (eng::Button* button = infoButton.Get()) button->onClick.AddListener(this, [this] { OnInfoButtonClick(); });
  if (eng::Label* text = infoButtonText.Get()) text->set_text(menus::Localized("ItemCard.Info"));
  // Its own material, so greying the badge greys nothing else.
  if (eng::Image* flag = advancedFlag.Get()) flag->SetGray(flag->gray());
}

// Without a background rect the card's own rect is measured, the same fallback that
// SetBackgroundHeight uses.
float ItemCardWithButton::BackgroundHeight() const {
  const eng::RectTransform* rect = cardBackground.Get();
  if (!rect) rect = gameObject()->rectTransform();
  return rect ? rect->rect().height : 0;
}

void ItemCardWithButton::SetBackgroundHeight(float height, bool immediately) {
  eng::RectTransform* rect = cardBackground.Get();
  if (!rect) rect = gameObject()->rectTransform();
  if (!rect) return;
  eng::TweenManager* tweens = eng::TweenManager::Current();
  // A resize still running would go on writing its own height over the new one, so it is stopped
  // even when the new height is set at once.
  if (tweens) tweens->KillAll(static_cast<const eng::Object*>(rect));
  const eng::Vector2 size{rect->sizeDelta().x, height};
  if (immediately || !tweens)
    rect->set_sizeDelta(size);
  else
    tweens->SizeDelta(rect, size, kZoomSeconds).SetUpdate(true);
}

void ItemCardWithButton::Show(int itemId, bool unlocked) {
  ItemCard::Show(itemId, unlocked);
  // The place that ZoomIn returns the card to. It is read only here, so moving the card to another
  // bar or index afterwards needs a new Show.
  _originParent = gameObject()->transform()->parent();
  _originSibiling = gameObject()->transform()->GetSiblingIndex();
  // A card shown again always starts collapsed, whatever it was when it was last hidden.
  _zoomIn = false;
  // The flag is cleared first because ZoomIn returns at once when it is set, and the buttons,
  // slider and height would keep their old state.
  ZoomIn(true);
}

void ItemCardWithButton::ZoomIn(bool immediately) {
  if (_zoomIn) return;
  menus::SetActive(infoButton, false);
  menus::SetActive(operationButton, false);
  // The fragment slider belongs to the collapsed card, and only for an unlocked item; ZoomOut
  // hides it in either case.
  if (eng::Slider* slider = FragmentSlider()) slider->gameObject()->SetActive(IsUnlocked());
  SetBackgroundHeight(ZoomInHeight, immediately);
  _zoomIn = true;
  // Parent first, then index: the index counts among the children of the bar, not of the place the
  // open card was lifted to.
  if (eng::Transform* parent = _originParent.Get()) {
    gameObject()->transform()->SetParent(parent);
    gameObject()->transform()->SetSiblingIndex(_originSibiling);
  }
}

void ItemCardWithButton::ZoomOut(bool immediately) {
  if (!_zoomIn) return;
  menus::SetActive(infoButton, true);
  menus::SetActive(operationButton, true);
  if (eng::Slider* slider = FragmentSlider()) slider->gameObject()->SetActive(false);
  SetBackgroundHeight(ZoomOutHeight, immediately);
  // One level up, the card is no longer a child of its bar, so laying out the bar passes over it.
  // Without a grandparent it opens in place.
  if (eng::Transform* parent = _originParent.Get())
    if (eng::Transform* above = parent->parent()) gameObject()->transform()->SetParent(above);
  _zoomIn = false;
}

void ItemCardWithButton::Zoom() {
  if (_zoomIn)
    ZoomOut(false);
  else
    ZoomIn(false);
}

void ItemCardWithButton::Hide() {
  ItemCard::Hide();
  // RegisterButtonCallback adds a listener each time; without this a reused card would also run
  // the operation of its earlier use.
  if (eng::Button* button = operationButton.Get()) button->onClick.RemoveListeners(this);
}

void ItemCardWithButton::RefreshDisplay() {
  ItemCard::RefreshDisplay();
  const DRItem* item = Item();
  eng::Image* flag = advancedFlag.Get();
  if (!item || !flag) return;
  // An item with UnlockAdvanced of 0 or less has no badge. Otherwise the badge is grey below that
  // level: with 5, level 4 is grey and level 5 is in colour. Without saved data the level counts
  // as 1.
  flag->gameObject()->SetActive(item->UnlockAdvanced() > 0);
  PersistentDataComponent* data = GameEntry::PersistentData();
  const int level = data ? PersistentDataExtension::GetItemBaseLevel(*data, item->Id()) : 1;
  flag->SetGray(level < item->UnlockAdvanced() ? 1.0f : 0.0f);
}

void ItemCardWithButton::RegisterButtonCallback(bool equipped, Handler operation, Handler item) {
  if (eng::Label* text = operationButtonText.Get())
    text->set_text(menus::Localized(equipped ? "ItemCard.Remove" : "ItemCard.Use"));
  // An empty handler adds no listener, which is how a locked card goes without an operation.
  if (operation)
    if (eng::Button* button = operationButton.Get())
      button->onClick.AddListener(this, [this, operation] { operation(*this); });
  if (item)
    if (eng::Button* button = ItemButton()) button->onClick.AddListener(this, [this, item] { item(*this); });
}

void ItemCardWithButton::OnInfoButtonClick() {
  menus::PlayClick(10001);
  OpenItemDetailForm(ItemId());
  ZoomIn(false);
}

void ItemCardWithButton::PlayScaleAnimation() {
  // A second call must not start another endless tween, since only the last handle is kept for
  // StopScaleAnimation.
  if (_scaleAnimtion.IsActive()) return;
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!tweens) return;
  _scaleAnimtion =
      tweens->Scale(gameObject()->transform(), 1.05f, 0.5f).SetLoops(-1, eng::LoopType::Yoyo).SetUpdate(true);
}

void ItemCardWithButton::StopScaleAnimation() {
  if (_scaleAnimtion.IsActive()) _scaleAnimtion.Kill();
  // Killing the tween can leave the card at a scale between 1 and 1.05, so the scale is put back
  // by hand.
  gameObject()->transform()->set_localScale({1, 1, 1});
  _scaleAnimtion = {};
}

}  // namespace ashgrave
