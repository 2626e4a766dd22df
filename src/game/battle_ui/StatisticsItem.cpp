/*
 * Shows one item's share as a percentage and a bar, beside its icon, quality frame and name. Show
 * sets the row up for an item and starts the bar from zero, UpdateValue moves it on to a new
 * share, and Hide stops it. _lastValue ties these calls together: it holds the last share given,
 * which is where the next bar movement starts.
 */
#include "game/battle_ui/StatisticsItem.h"

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Slider.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.StatisticsItem", StatisticsItem);

namespace {
// The row's picture is the item at merge level 2, the look it has for most of a battle.
constexpr int kDisplayMergeLevel = 2;
}  // namespace

void StatisticsItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "qualityFrame", qualityFrame);
  ctx.Bind(props, "itemIcon", itemIcon);
  ctx.Bind(props, "statisticsSlider", statisticsSlider);
  ctx.Bind(props, "statisticsValue", statisticsValue);
  ctx.Bind(props, "itemName", itemName);
}

// Takes a fraction of 1, not a percentage: 0.256 gives 25.6%.
std::string StatisticsItem::FormatPercent(float percent) {
  return eng::Format("{0:F1}%", static_cast<double>(percent) * 100.0);
}

void StatisticsItem::Show(int itemId, float percent) {
  gameObject()->SetActive(true);
  _tweener.Kill();
  if (eng::Slider* slider = statisticsSlider.Get()) slider->SetValueWithoutNotify(0);
  // Has to be zero before UpdateValue runs, which puts the bar at _lastValue before moving it.
  _lastValue = 0;
  ItemId = itemId;
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRItem>* table = tables ? tables->GetDataTable<DRItem>() : nullptr;
  _drItem = table ? table->GetDataRow(itemId) : nullptr;
  // Called before the row is checked, so an item without a row still shows its share.
  UpdateValue(percent);
  if (!_drItem) {
    eng::log::Warning("A damage share names item {0}, which has no row.", itemId);
    if (eng::Label* name = itemName.Get()) name->set_text("");
    return;
  }
  // Copied so that the callback does not reach for _drItem, which a later Show may have changed.
  const eng::Vector2 scale = _drItem->IconScale();
  menus::LoadSprite(itemIcon.Get(), AssetUtility::GetItemDisplayAsset(_drItem->Name(), kDisplayMergeLevel),
                    [scale](eng::Image& icon) {
                      icon.transform()->set_localScale({scale.x, scale.y, 1});
                    });
  menus::LoadSprite(qualityFrame.Get(), AssetUtility::GetEquippedItemFrameAsset(_drItem->Quality()));
  if (eng::Label* name = itemName.Get())
    name->set_text(PopupSupport::Localized(LocalizationUtility::GetItemNameKey(_drItem->Name())));
}

void StatisticsItem::UpdateValue(float percent) {
  if (eng::Label* value = statisticsValue.Get()) value->set_text(FormatPercent(percent));
  _tweener.Kill();
  eng::Slider* slider = statisticsSlider.Get();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (slider && tweens) {
    // The bar starts from the last target, not from where a stopped tween left it: killed at 0.3
    // on its way to 0.5, it jumps to 0.5 and goes on to the new share.
    slider->SetValueWithoutNotify(_lastValue);
    // The callbacks hold a Ref and test it at each step, so they do nothing once the slider is
    // gone.
    eng::Ref<eng::Slider> ref(slider);
    _tweener = tweens->To([ref] { return ref ? ref->value() : 0.0f; },
                          [ref](float v) {
                            if (eng::Slider* s = ref.Get()) s->SetValueWithoutNotify(v);
                          },
                          percent, BarTweenSeconds);
    _tweener.SetTarget(slider);
  } else if (slider) {
    slider->SetValueWithoutNotify(percent);
  }
  _lastValue = percent;
}

void StatisticsItem::Hide() {
  // Stopped first, so no tween goes on moving a hidden bar. _lastValue can stay as it is, because
  // Show sets it to zero.
  _tweener.Kill();
  gameObject()->SetActive(false);
  ItemId = 0;
}

}  // namespace ashgrave
