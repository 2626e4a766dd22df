/*
 * Pages through one item's pictures: a page for each merge level, then two advanced pages if the
 * item has them. OnOpen finds the item, works out the last index and clamps the starting page; the
 * arrow buttons then move _index, and RefreshDisplay redraws the form from _index and _drItem.
 * IndexMax and PageAt must agree on the page layout, since one bounds the index that the other
 * decodes. When the item's row can't be found, ShowNothing leaves an empty form on which the
 * arrows do nothing.
 */
#include "game/battle_ui/ItemDisplayForm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/SoundExtension.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemDisplayForm", ItemDisplayForm);

namespace {

// Two zeros mean no advanced forms; any other pair adds the two advanced pages.
bool HasAdvanced(Int2 advanced) { return !(advanced.x == 0 && advanced.y == 0); }

template <class Row>
const Row* FindRow(int id) {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

}  // namespace

// The last page index, counted from 0. With a top merge level of 4, a plain item has pages 0 to 3
// and one with advanced forms has pages 0 to 5.
int ItemDisplayForm::IndexMax(Int2 advanced, int mergeLevelMax) {
  return HasAdvanced(advanced) ? mergeLevelMax + 1 : mergeLevelMax - 1;
}

// With a top merge level of 4 and advanced ids, page 3 gives level 4, page 4 gives advanced.x and
// page 5 advanced.y, both labelled level 5. The page is not checked here: callers keep it between
// 0 and IndexMax.
ItemDisplayForm::Page ItemDisplayForm::PageAt(int page, Int2 advanced, int mergeLevelMax) {
  Page p;
  if (page < mergeLevelMax || !HasAdvanced(advanced)) {
    p.level = page + 1;
    return p;
  }
  p.advanced = true;
  p.advancedId = page == mergeLevelMax ? advanced.x : advanced.y;
  p.level = mergeLevelMax + 1;
  return p;
}

void ItemDisplayForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "nameText", nameText);
  ctx.Bind(props, "levelText", levelText);
  ctx.Bind(props, "itemIcon", itemIcon);
  ctx.Bind(props, "background", background);
  ctx.Require(props, "preButton", preButton);
  ctx.Require(props, "nextButton", nextButton);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Bind(props, "abilityFrame", abilityFrame);
  ctx.Bind(props, "content", content);
}

void ItemDisplayForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // Added here and not in OnOpen, which would add another listener at each opening.
  if (eng::Button* b = preButton.Get()) b->onClick.AddListener(this, [this] { OnPreButtonClick(); });
  if (eng::Button* b = nextButton.Get()) b->onClick.AddListener(this, [this] { OnNextButtonClick(); });
  if (eng::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
}

void ItemDisplayForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  const auto* param = UserDataAs<ItemDisplayFormParam>(userData);
  const DRItem* row = param ? FindRow<DRItem>(param->ItemId) : nullptr;
  if (!row) {
    if (param)
      eng::log::Error("Open ItemDisplayForm Fail: item {0} has no row.", param->ItemId);
    else
      eng::log::Error("Open ItemDisplayForm Fail");
    ShowNothing();
    return;
  }
  _drItem = row->Id();
  _indexMax = IndexMax(row->Advanced(), ConfigHelper::getMergeLevelMax());
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow: a
  // top merge level of 0 without advanced forms gives an _indexMax of -1.
  _index = std::clamp(param->Page, 0, std::max(0, _indexMax));
  // An earlier failed opening may have hidden the content.
  menus::SetActive(content, true);
  RefreshDisplay();
}

int ItemDisplayForm::ItemId() const { return _drItem.value_or(0); }

void ItemDisplayForm::ShowNothing() {
  _drItem.reset();
  _index = 0;
  _indexMax = 0;
  menus::SetActive(content, false);
  if (eng::Label* label = nameText.Get()) label->set_text("");
  menus::SetActive(preButton, false);
  menus::SetActive(nextButton, false);
  menus::SetActive(abilityFrame, false);
}

void ItemDisplayForm::ResizePanel(float height) {
  eng::RectTransform* rect = background.Get();
  if (!rect) return;
  // A resize still under way from the previous page is stopped first, or two tweens would drive
  // the same size.
  _resize.Kill();
  const eng::Vector2 size{rect->sizeDelta().x, height};
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (tweens)
    _resize = tweens->SizeDelta(rect, size, ResizeSeconds).SetUpdate(true);
  else
    rect->set_sizeDelta(size);
}

void ItemDisplayForm::RefreshDisplay() {
  const DRItem* row = _drItem ? FindRow<DRItem>(*_drItem) : nullptr;
  if (!row) {
    ShowNothing();
    return;
  }
  const int m = ConfigHelper::getMergeLevelMax();
  menus::SetActive(preButton, _index > 0);
  menus::SetActive(nextButton, _index < _indexMax);
  const Page page = PageAt(_index, row->Advanced(), m);
  std::string name = row->Name();
  std::string picture;
  if (!page.advanced) {
    menus::SetActive(abilityFrame, false);
    ResizePanel(ZoominHeight);
    picture = AssetUtility::GetItemDisplayAsset(row->Name(), page.level);
  } else {
    menus::SetActive(abilityFrame, true);
    ResizePanel(ZoomoutHeight);
    const DRAdvancedItem* advanced = FindRow<DRAdvancedItem>(page.advancedId);
    // Without an advanced row the page keeps its place: the item's own name stands and the ability
    // frame is hidden again.
    if (!advanced) {
      eng::log::Error("Item {0} names advanced form {1}, which has no row.", row->Id(), page.advancedId);
      menus::SetActive(abilityFrame, false);
    } else {
      if (ItemDetailAbilityFrame* frame = abilityFrame.Get())
        frame->RefreshDisplay(row->Id(), advanced->Ability(), 0, true);
      name = advanced->Name();
      picture = AssetUtility::GetItemDisplayAsset(advanced->Name());
    }
  }
  if (eng::Label* label = nameText.Get()) label->set_text(menus::Localized(LocalizationUtility::GetItemNameKey(name)));
  if (eng::Label* label = levelText.Get()) label->set_text(menus::LocalizedFormat("ItemDisplay.Level", page.level));
  // The scale comes from the item's row on advanced pages too, and is copied so that the callback
  // needs no row when it runs.
  const eng::Vector2 scale = row->IconScale();
  menus::LoadSprite(itemIcon.Get(), picture, [scale](eng::Image& image) {
    image.transform()->set_localScale({scale.x, scale.y, 1});
  });
}

void ItemDisplayForm::OnPreButtonClick() {
  if (!_drItem) return;
  _index = std::max(0, _index - 1);
  RefreshDisplay();
}

void ItemDisplayForm::OnNextButtonClick() {
  if (!_drItem) return;
  _index = std::min(_indexMax, _index + 1);
  RefreshDisplay();
}

void ItemDisplayForm::OnCloseButtonClick() {
  SoundExtension::PlaySound(10002);
  ImmediatelyClose();
}

}  // namespace ashgrave
