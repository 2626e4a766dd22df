/*
 * Turns a table row, a merge level and an optional advanced form into a live backpack item with
 * stats, shape, picture and neighbour bonuses. Init fills the state, caches the base-level stats
 * and lays out the icon and collider. Cooldown and range are stored and must be refreshed when
 * their inputs change, while damage, health, regeneration and armour are worked out at each call
 * from the cached base, the merge factors and the battle's ability parameters. Settling and
 * unsettling keep neighbour lists matching on both sides. Merging ends in Upgrade or Advance on
 * the item that stays, and MergeTo flies the other one away and hides it.
 */
#include "game/backpack/CommonItem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "framework/SpriteAsset.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/GameKnapsack.h"
#include "game/backpack/GameKnapsackSlot.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/GameBase.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/abilities/Constant.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureGame.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.CommonItem", CommonItem);

namespace P = Constant::Ability;

namespace {

// Nearest integer, an exact half to the even one.
int R(float v) { return eng::num::RoundToInt(static_cast<double>(v)); }

// Single-precision power, as the stat tables are worked out.
float PowF(float base, int exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace

void CommonItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  Item::Load(props, ctx);
  ctx.Bind(props, "polygonCollider", polygonCollider);
}

void CommonItem::ReadMergeLevelMax() {
  // Merge levels past the factor table have no factor: the table's length is the highest level.
  // Without a configured value (none, or below 1) no item could exist; the last one is kept.
  const int configured = ConfigHelper::getMergeLevelMax();
  if (configured >= 1) _mergeLevelMax = std::min(configured, kAdvancedMergeLevel);
}

// Both checks come before the item's own fields are assigned, so a refused call leaves its
// previous row, level and stats in place. After them the order matters: the row and level must be
// set before the stats, layout and picture that are derived from them.
bool CommonItem::Init(const DRItem* config, const DRAdvancedItem* advancedConfig, int level, GameKnapsack* knapsack,
                      bool isAdItem) {
  ReadMergeLevelMax();
  if (!config) {
    eng::log::Error("生成物品失败,未找到编号为{0}的物品", 0);
    return false;
  }
  // Valid levels run from 1 to _mergeLevelMax, both included.
  if (level <= 0 || level > _mergeLevelMax) {
    eng::log::Error("创建物品失败,等级[{0}]无效", level);
    return false;
  }
  _config = config;
  _advancedConfig = advancedConfig;
  _knapsack = knapsack;
  _mergeLevel = level;
  CacheBaseParamValue();
  RefreshParameters();
  Show();
  Resize();
  RefreshDisplay();
  InitAdFlag(isAdItem);
  return true;
}

// No value means the item has no neighbour list at all; an empty vector means it has one with
// nobody alive in it. Neighbours that have since been destroyed are skipped.
std::optional<std::vector<CommonItem*>> CommonItem::ContactlessItems() const {
  if (!_hasContactless) return std::nullopt;
  std::vector<CommonItem*> out;
  for (const eng::Ref<CommonItem>& ref : _contactlessItems)
    if (CommonItem* item = ref.Get()) out.push_back(item);
  return out;
}

int CommonItem::ItemId() const { return _config ? _config->Id() : 0; }

std::span<const Int2> CommonItem::UnitSlots() const {
  if (!_config) return {};
  return _config->Slots();
}

const AbilityCenter* CommonItem::Abilities() {
  const GameBase* game = BattleHooks::CurrentGame();
  return game ? &game->GetAbilityCenter() : nullptr;
}

// Outside a battle there is no ability center and the answer is 0, which leaves the formulas that
// add it to 1 at their plain value.
float CommonItem::Param(std::string_view name) const {
  const AbilityCenter* center = Abilities();
  return center ? center->GetParam(name, ItemId(), true, true) : 0.0f;
}

// Without save data the level is 1, so the upgrade factor is raised to the power 0 and the base
// stats stay unscaled.
int CommonItem::BaseLevel() const {
  PersistentDataComponent* save = GameEntry::PersistentData();
  return save ? PersistentDataExtension::GetItemBaseLevel(*save, ItemId()) : 1;
}

void CommonItem::CacheBaseParamValue() {
  if (!_config) return;
  const int id = _config->Id();
  const int b = BaseLevel();
  const float g = ConfigHelper::getItemBaseUpgradeFactor();
  const float f = PowF(g, b - 1);

  // A remote value, where there is one, replaces the table's. Indices 0 to 3 of getEquipmentValue
  // stand for regeneration, regeneration percent, armour and armour percent, in that order.
  const float attack = RemoteConfigHelper::getEquipmentAttack(id).value_or(static_cast<float>(_config->Attack()));
  const float hp = static_cast<float>(RemoteConfigHelper::getEquipmentHp(id).value_or(_config->Hp()));
  const float regen = RemoteConfigHelper::getEquipmentValue(id, 0).value_or(static_cast<float>(_config->HpRegen()));
  const float regenPercent = RemoteConfigHelper::getEquipmentValue(id, 1).value_or(_config->HpRegenPercent());
  const float armor = RemoteConfigHelper::getEquipmentValue(id, 2).value_or(static_cast<float>(_config->Armor()));
  const float armorPercent = RemoteConfigHelper::getEquipmentValue(id, 3).value_or(_config->ArmorPercent());

  _baseParam_Attack = R(f * attack);
  _baseParam_Hp = R(f * hp);
  _baseParam_HpRegen = R(f * regen);
  _baseParam_HpRegenPercent = f * regenPercent;
  _baseParam_Armor = R(f * armor);
  _baseParam_ArmorPercent = f * armorPercent;

  // This item's attack grows by a flat 4 on its second base level, then by the factor: always from
  // the row's own attack.
  if (id == kFlatAttackItemId && b >= 2)
    _baseParam_Attack = R(PowF(g, b - 2) * (g * static_cast<float>(_config->Attack()) + 4));
}

// Multiplies the table entries from startLevel to level, both included and counted from 1: level 3
// from start 1 takes entries 0, 1 and 2. An advanced item takes entries up to the end of the
// range, whatever its level. The two limits on level and k keep the index inside the table.
float CommonItem::MergeLevelFactorOf(int level, int startLevel, bool countAsAdvanced) {
  if (level < startLevel) return 1;
  if (countAsAdvanced) level = kAdvancedMergeLevel;
  level = std::min(level, kAdvancedMergeLevel);
  float factor = 1;
  for (int k = std::max(startLevel, 1); k <= level; ++k) factor *= MergeLevelFactor[static_cast<size_t>(k - 1)];
  return factor;
}

float CommonItem::GetMergeLevelFactor(int level, int startLevel, bool includeAdvanced) const {
  if (level < startLevel) return 1;
  return MergeLevelFactorOf(level, startLevel, includeAdvanced && IsAdvanced());
}

// Sums what the neighbours grant, reading the parameter under each neighbour's item id, not this
// item's. An id counts once however many copies touch this item: neighbours 5, 5 and 7 add the
// bonus of 5 once and that of 7 once.
float CommonItem::GetSurroundIntensiveFactor(std::string_view param) const {
  if (!_hasContactless) return 0;
  const AbilityCenter* center = Abilities();
  // The list is scratch space kept between calls, so it must be emptied before the ids are
  // collected.
  repeatingItemsCache.clear();
  float sum = 0;
  for (const eng::Ref<CommonItem>& ref : _contactlessItems) {
    const CommonItem* neighbour = ref.Get();
    if (!neighbour) continue;
    const int id = neighbour->ItemId();
    if (std::find(repeatingItemsCache.begin(), repeatingItemsCache.end(), id) != repeatingItemsCache.end()) continue;
    repeatingItemsCache.push_back(id);
    if (center) sum += center->GetParam(param, id, false, false);
  }
  return sum;
}

// Cooldown and range are stored here, so a change of neighbours or abilities shows up only after
// another call; settling and unsettling make that call for the items concerned.
void CommonItem::RefreshParameters() {
  if (!_config) return;
  const float s = Param(P::ParamSpeedUp);
  const float n = GetSurroundIntensiveFactor(P::ParamSpeedUp);
  // The clamp keeps the cooldown between a fifth of the table value and the full one. Bonuses of
  // 0.3 and 0.2 halve it, while 0.5 and 0.5 would reach 0 and are held at 0.2.
  _cooldown = std::clamp(1 - s - n, 0.2f, 1.0f) * _config->Cooldown();
  // The percentage applies to the table range alone and the flat part is added after it: range 4
  // with 0.5 percent-up and 1 flat gives 7.
  _range = Param(P::ParamRangeUp) + (1 + Param(P::ParamRangePercentUp)) * _config->Range();
}

// The table row decides whether the item attacks at all: with a row attack below 1 the result is
// 0, even if a remote value was cached.
int CommonItem::GetCurrentDamage() const {
  if (!_config || _config->Attack() < 1) return 0;
  float l = GetMergeLevelFactor(_mergeLevel, 1, true) * static_cast<float>(_baseParam_Attack);
  // From merge level 2 this item adds a flat 4.5 after the second level's factor, and later
  // factors multiply that sum too. With a cached attack of 10, a product of 2 for the first two
  // levels and no bonuses, level 2 gives 24.5, which rounds to the even 24.
  if (ItemId() == kFlatAttackItemId && _mergeLevel > 1)
    l = (GetMergeLevelFactor(2, 1, false) * static_cast<float>(_baseParam_Attack) + 4.5f) *
        GetMergeLevelFactor(_mergeLevel, 3, true);
  return R((1 + Param(P::ParamDamageUp) + GetSurroundIntensiveFactor(P::ParamDamageUp)) * l);
}

float CommonItem::GetCurrentCritical() const {
  return Param(P::ParamCriticalUp) + (_config ? _config->CriticalChance() : 0.0f);
}

// As with damage, the row value gates the stat and the cached value feeds it. Neighbour bonuses
// play no part here, nor in regeneration and armour.
int CommonItem::GetCurrentHp() const {
  if (!_config || _config->Hp() < 1) return 0;
  return R((1 + Param(P::ParamHpUp)) * (GetMergeLevelFactor(_mergeLevel, 1, true) * static_cast<float>(_baseParam_Hp)));
}

int CommonItem::GetCurrentHpRegen() const {
  if (!_config || _config->HpRegen() < 1) return 0;
  return R((1 + Param(P::ParamHpRegenUp)) *
           (GetMergeLevelFactor(_mergeLevel, 1, true) * static_cast<float>(_baseParam_HpRegen)));
}

// The regeneration share grows with the armour-share parameter, as the armour share does.
float CommonItem::GetCurrentHpRegenPercent() const {
  if (!_config || _config->HpRegenPercent() <= 0) return 0;
  // The cached value is in percent and the result is a fraction: 5 with a parameter of 0.2 gives
  // 0.06. Merge levels do not raise it.
  return (1 + Param(P::ParamArmorPercentUp)) * _baseParam_HpRegenPercent * 0.01f;
}

int CommonItem::GetCurrentArmor() const {
  if (!_config || _config->Armor() < 1) return 0;
  return R((1 + Param(P::ParamArmorUp)) *
           (GetMergeLevelFactor(_mergeLevel, 1, true) * static_cast<float>(_baseParam_Armor)));
}

float CommonItem::GetCurrentArmorPercent() const {
  if (!_config || _config->ArmorPercent() <= 0) return 0;
  return (1 + Param(P::ParamArmorPercentUp)) * _baseParam_ArmorPercent * 0.01f;
}

// Adds the share of the hero's maximum health to the flat amount, which is already rounded: a
// share of 0.06 of 200 plus a flat 3 gives 15. An item with either part alone still counts.
int CommonItem::GetCurrentHpRegenCombine(int heroHpMax) const {
  if (!_config || (_config->HpRegen() < 1 && _config->HpRegenPercent() <= 0)) return 0;
  return R(GetCurrentHpRegenPercent() * static_cast<float>(heroHpMax) + static_cast<float>(GetCurrentHpRegen()));
}

int CommonItem::GetCurrentArmorCombine(int heroHpMax) const {
  if (!_config || (_config->Armor() < 1 && _config->ArmorPercent() <= 0)) return 0;
  return R(GetCurrentArmorPercent() * static_cast<float>(heroHpMax) + static_cast<float>(GetCurrentArmor()));
}

// An unlock level of 0 or below means the item can never advance.
bool CommonItem::CanAdvance() const {
  return _config && _config->UnlockAdvanced() > 0 && BaseLevel() >= _config->UnlockAdvanced();
}

// Two items merge when id and merge level match. At full level the merge can only lead to an
// advanced form, so that form must be unlocked and neither item may have one already.
bool CommonItem::CanMerge(const CommonItem* other) const {
  if (!other || !_config || !other->_config) return false;
  if (other->ItemId() != ItemId() || other->_mergeLevel != _mergeLevel) return false;
  return !IsFullLevel() || (CanAdvance() && !IsAdvanced() && !other->IsAdvanced());
}

// The slots must all hold one and the same item. An empty slot, a null slot or a second item among
// them refuses the merge, even if each item would qualify alone.
bool CommonItem::ComparisonItem(std::span<GameKnapsackSlot* const> slots) const {
  if (slots.empty()) return false;
  const CommonItem* target = nullptr;
  for (const GameKnapsackSlot* slot : slots) {
    const auto* item = slot ? dynamic_cast<const CommonItem*>(slot->CurrentItem()) : nullptr;
    if (!item) return false;
    if (target && item != target) return false;
    target = item;
  }
  return CanMerge(target);
}

// Returns the first entry of items, in their order, whose collider is among the overlaps. It
// compares id and level but not the full-level rule, so a match here does not yet mean that
// CanMerge agrees.
CommonItem* CommonItem::ContactItem(std::span<Item* const> items) const {
  eng::PolygonCollider2D* own = polygonCollider.Get();
  if (!own) return nullptr;
  eng::PhysicsWorld2D* world = eng::PhysicsWorld2D::Of(gameObject()->scene());
  if (!world) return nullptr;
  std::vector<eng::Collider2D*> found = world->OverlapCollider(*own);
  if (found.size() > 3) found.resize(3);  // as many as the overlap cache holds
  if (found.empty()) return nullptr;
  for (Item* item : items) {
    auto* other = dynamic_cast<CommonItem*>(item);
    if (!other || other == this || other->ItemId() != ItemId() || other->_mergeLevel != _mergeLevel) continue;
    if (std::find(found.begin(), found.end(), other->polygonCollider.Get()) != found.end()) return other;
  }
  return nullptr;
}

// Links both ways, because each side's bonuses depend on who touches it. This item is added to
// every live neighbour's list and that neighbour is refreshed at once; its own refresh waits until
// its list is complete.
void CommonItem::OnSettleItem(const std::vector<CommonItem*>& neighbours) {
  _contactlessItems.assign(neighbours.begin(), neighbours.end());
  _hasContactless = true;
  for (CommonItem* neighbour : neighbours) {
    if (!neighbour) continue;
    // A neighbour without a valid list may still hold old entries, so they are cleared before the
    // first new one goes in.
    if (!neighbour->_hasContactless) {
      neighbour->_contactlessItems.clear();
      neighbour->_hasContactless = true;
    }
    neighbour->_contactlessItems.push_back(this);
    neighbour->RefreshParameters();
  }
  RefreshParameters();
  HideAdFlag();
}

// Undoes the links on both sides and refreshes everyone affected. It has to run before Hide, which
// empties this item's list without telling the neighbours; after that they could no longer be
// found from here.
void CommonItem::OnUnsettleItem() {
  if (!_hasContactless) return;
  for (const eng::Ref<CommonItem>& ref : _contactlessItems) {
    CommonItem* neighbour = ref.Get();
    if (!neighbour) continue;
    std::erase_if(neighbour->_contactlessItems, [this](const eng::Ref<CommonItem>& r) { return r.Get() == this; });
    neighbour->RefreshParameters();
  }
  _contactlessItems.clear();
  _hasContactless = false;
  RefreshParameters();
}

// Clears what belongs to one use of the item, so that a later Init does not start with an old
// picture, form or neighbours.
void CommonItem::Hide() {
  Item::Hide();
  if (icon) icon->set_sprite(nullptr);
  ++_spriteRequest;  // a picture still on its way is no longer wanted
  _advancedConfig = nullptr;
  _contactlessItems.clear();
  _hasContactless = false;
}

// Gives the middle of the bounding box relative to the item's origin, which lies at the centre of
// its first unit slot. For a box 307 wide with 146 cells and a 15 gap, a first slot at x 0 gives
// 153.5 - 73 = 80.5, and one at x 1 gives -80.5. Without a knapsack the same default cell and gap
// are used as in BuildCollider, and the two must stay equal for icon and collider to line up.
eng::Vector2 CommonItem::GetCenterOffset() const {
  const eng::Vector2 size = GetSize();
  const Int2 anchor = UnitSlots().empty() ? Int2{} : UnitSlots().front();
  const GameKnapsack* k = Knapsack();
  const eng::Vector2 cell = k ? k->slotSize : eng::Vector2{146, 146};
  const eng::Vector2 gap = k ? k->spacing : eng::Vector2{15, 15};
  const eng::Vector2 iconPosition = -(cell * 0.5f + eng::Vector2::Scale(cell + gap, ToVector(anchor)));
  return size * 0.5f + iconPosition;
}

// Puts the flag on the upper-right corner of the bounding box, which is not necessarily over a
// filled cell.
void CommonItem::SetAdFlagPosition() {
  if (!adFlag) return;
  const eng::Vector2 p = GetCenterOffset() + GetSize() * 0.5f;
  if (eng::RectTransform* rect = adFlag->rectTransform())
    rect->set_anchoredPosition(p);
  else
    adFlag->transform()->set_localPosition({p.x, p.y, 0});
}

// With anchors and pivot in the middle, the anchored position is the icon's centre, which is what
// GetCenterOffset delivers.
void CommonItem::Resize() {
  const eng::Vector2 size = GetSize();
  const eng::Vector2 center = GetCenterOffset();
  if (icon) {
    if (eng::RectTransform* rect = icon->gameObject()->rectTransform()) {
      rect->set_anchorMin({0.5f, 0.5f});
      rect->set_anchorMax({0.5f, 0.5f});
      rect->set_pivot({0.5f, 0.5f});
      rect->set_anchoredPosition(center);
      rect->set_sizeDelta(size);
    }
  }
  BuildCollider();
}

void CommonItem::BuildCollider() {
  eng::PolygonCollider2D* collider = polygonCollider.Get();
  if (!collider) return;
  const GameKnapsack* k = Knapsack();
  const eng::Vector2 cell = k ? k->slotSize : eng::Vector2{146, 146};
  const eng::Vector2 gap = k ? k->spacing : eng::Vector2{15, 15};
  std::vector<eng::Vector2> points = ShapeOutline(UnitSlots(), cell, gap);
  // The outline is drawn from the box's lower-left corner; the collider's object is centred on the box.
  const eng::Vector2 half = GetSize() * 0.5f;
  // When the collider sits on the icon, the icon's own position already contains the centre
  // offset, and adding it again would shift the shape twice. For a box 307 wide with its first
  // slot at x 0, the points run from -153.5 to 153.5 on the icon, but from -73 to 234 on the item
  // itself.
  const bool onIcon = icon && collider->gameObject() == icon->gameObject();
  const eng::Vector2 shift = onIcon ? -half : GetCenterOffset() - half;
  for (eng::Vector2& p : points) p += shift;
  collider->set_points(std::move(points));
}

void CommonItem::RefreshDisplay() {
  if (!_config) return;
  const std::string path = _advancedConfig ? AssetUtility::GetItemDisplayAsset(_advancedConfig->Name())
                                           : AssetUtility::GetItemDisplayAsset(_config->Name(), _mergeLevel);
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources || !icon) return;
  // Loads can finish late or out of order. The number taken here must still be the current one
  // when the picture arrives, so an older request cannot overwrite a newer picture or bring one
  // back after Hide.
  const int token = ++_spriteRequest;
  eng::Ref<CommonItem> self(this);
  AssetUtility::LoadAssetForProcedure<fw::SpriteAsset>(
      *resources, path, [self, token](const std::shared_ptr<const fw::SpriteAsset>& asset) {
        CommonItem* item = self.Get();
        if (!item || token != item->_spriteRequest || !asset || !item->icon) return;
        item->icon->set_sprite(asset->Sprite());
      });
}

std::shared_ptr<const eng::Sprite> CommonItem::GetIconSprite() const { return icon ? icon->sprite() : nullptr; }

// The flag is stored even when there is no icon. A running fade is stopped first so that two fades
// do not pull the alpha in different directions; without a tween manager the final alpha is set at
// once.
void CommonItem::SetInteract(bool interact) {
  _raycastTarget = interact;
  eng::Image* image = icon.Get();
  if (!image) return;
  image->set_raycastTarget(interact);
  _alphaTweener.Kill();
  const float alpha = interact ? 1.0f : 0.65f;
  if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
    _alphaTweener = tweens->Fade(image, alpha, 0.1f);
    _alphaTweener.SetTarget(this);
  } else {
    eng::Color c = image->color();
    c.a = alpha;
    image->set_color(c);
  }
}

// The unit points stay unset, rather than empty, for an item that takes no slots, and AdvancedId
// is filled only for an advanced form.
ItemRecord CommonItem::ToItemRecord() const {
  ItemRecord record;
  if (HasTakenSlots()) {
    std::vector<Int2> points;
    for (const GameKnapsackSlot* slot : TakenSlots()) points.push_back(slot->UnitPoint());
    record.UnitPoints = std::move(points);
  }
  record.ItemId = ItemId();
  record.MergeLevel = _mergeLevel;
  if (_advancedConfig) record.AdvancedId = _advancedConfig->Id();
  record.IsAdItem = IsAdItem;
  return record;
}

// Flies this item to the target, then hides it and calls onComplete. The collider is off during
// the flight and on again before Hide, so the item can be used again. Without a tween manager all
// of this, the callback included, happens before the call returns.
void CommonItem::MergeTo(eng::Vector2 worldTarget, std::function<void()> onComplete) {
  HideAdFlag();
  if (polygonCollider) polygonCollider->set_enabled(false);
  eng::Ref<CommonItem> self(this);
  auto finish = [self, onComplete = std::move(onComplete)] {
    if (CommonItem* item = self.Get()) {
      if (item->polygonCollider) item->polygonCollider->set_enabled(true);
      item->Hide();
    }
    // This stands outside the check above, so the caller is told even when the item was destroyed
    // on the way.
    if (onComplete) onComplete();
  };
  _mergeTweener.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!tweens) {
    finish();
    return;
  }
  const float z = transform()->position().z;
  _mergeTweener = tweens->Move(transform(), {worldTarget.x, worldTarget.y, z}, 0.3f);
  _mergeTweener.SetEase(eng::Ease::InBack).SetUpdate(true).SetTarget(this).OnComplete(std::move(finish));
}

// A time this far back makes the next merge start the sound series from its first sound.
void CommonItem::ResetMergeSound() {
  lastMergeTime = -1e9;
  additionMergeSoundId = 0;
}

// Merges in quick succession climb through four sounds. The 2.5 seconds count from the previous
// merge, not from the first: after a reset, merges at 0, 2, 4, 6 and 8 seconds play offsets 0, 1,
// 2, 3 and 3, and one at 10.5 starts over at 0. Unscaled time keeps the window independent of the
// game's speed.
void CommonItem::PlayUpgradeSound() {
  const eng::Engine* engine = eng::Engine::Current();
  const double t = engine ? engine->GetTime().unscaledTime : 0.0;
  if (t >= lastMergeTime + 2.5) {
    SoundExtension::PlaySound(kMergeSoundId);
    additionMergeSoundId = 0;
  } else {
    additionMergeSoundId = std::min(additionMergeSoundId + 1, 3);
    SoundExtension::PlaySound(kMergeSoundId + additionMergeSoundId);
  }
  lastMergeTime = t;
}

// Does not check the level limit, so the caller must have settled that the merge is allowed.
// Cooldown and range need no refresh because they do not depend on the merge level; damage and
// health read the new level when next asked.
void CommonItem::Upgrade() {
  ++_mergeLevel;
  PlayUpgradeSound();
  if (BackpackHooks::PlayMergeParticle) BackpackHooks::PlayMergeParticle(GetCenterPosition());
  if (_config) TrackHelper::levelActionUpgradeEquipment(_config->Name(), _mergeLevel);
  RefreshDisplay();
  // Reaching level 2 is not saved, level 3 and up are. The hook expects a current battle, and
  // calling an unset std::function would throw, so both are tested.
  if (_mergeLevel > 2 && ProcedureGame::CurrentGame() && BackpackHooks::SaveLevelRecord)
    BackpackHooks::SaveLevelRecord();
}

// Gives the item its advanced form and leaves _mergeLevel as it is. An unknown id is logged and
// changes nothing.
bool CommonItem::Advance(int advancedId) {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<DRAdvancedItem>* table = tables ? tables->GetDataTable<DRAdvancedItem>() : nullptr;
  const DRAdvancedItem* row = table ? table->GetDataRow(advancedId) : nullptr;
  if (!row) {
    eng::log::Error("Advanced item '{0}' does not exist; item '{1}' stays as it is.", advancedId, ItemId());
    return false;
  }
  _advancedConfig = row;
  if (BackpackHooks::AddAbility) BackpackHooks::AddAbility(row->Ability());
  PlayUpgradeSound();
  if (BackpackHooks::PlayMergeParticle) BackpackHooks::PlayMergeParticle(GetCenterPosition());
  if (_config) TrackHelper::levelActionUpgradeEquipment(_config->Name(), kAdvancedMergeLevel);
  RefreshDisplay();
  // Saving comes last, when the form and its ability are in place. Unlike Upgrade, it does not
  // depend on the merge level.
  if (ProcedureGame::CurrentGame() && BackpackHooks::SaveLevelRecord) BackpackHooks::SaveLevelRecord();
  return true;
}

// Traces the shape as a polygon, counter-clockwise from the box's lower-left corner. It marks
// filled grid cells, collects their outer edges, chains these into a loop and keeps the corners
// where the direction turns. One loop is returned, so the cells should be joined by their sides; a
// hole they enclose is not cut out.
std::vector<eng::Vector2> ShapeOutline(std::span<const Int2> shape, eng::Vector2 slotSize, eng::Vector2 spacing) {
  const Int2 n = ShapeExtent(shape);
  if (n.x == 0 || n.y == 0) return {};
  // A fine grid: even columns and rows are cells, odd ones the gaps between them. A gap is filled
  // where the cells on both sides are (all four around a crossing).
  const int w = 2 * n.x - 1, h = 2 * n.y - 1;
  auto has = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= n.x || y >= n.y) return false;
    return std::find(shape.begin(), shape.end(), Int2{x, y}) != shape.end();
  };
  auto filled = [&](int i, int j) {
    // Anything beyond the grid counts as empty, which gives the cells at its border their outer
    // edges.
    if (i < 0 || j < 0 || i >= w || j >= h) return false;
    // Halving a gap's index gives the cell before it: column 1 lies between cells 0 and 1.
    const int x = i / 2, y = j / 2;
    const bool gapX = i % 2 == 1, gapY = j % 2 == 1;
    if (!gapX && !gapY) return has(x, y);
    if (gapX && !gapY) return has(x, y) && has(x + 1, y);
    if (!gapX && gapY) return has(x, y) && has(x, y + 1);
    return has(x, y) && has(x + 1, y) && has(x, y + 1) && has(x + 1, y + 1);
  };
  // Boundary edges, counter-clockwise around the filled area, keyed by their start corner.
  std::multimap<std::pair<int, int>, std::pair<int, int>> edges;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (!filled(i, j)) continue;
      // Each side facing an empty cell becomes an edge with the filled area on its left, so one
      // edge ends where the next begins.
      if (!filled(i, j - 1)) edges.insert({{i, j}, {i + 1, j}});
      if (!filled(i + 1, j)) edges.insert({{i + 1, j}, {i + 1, j + 1}});
      if (!filled(i, j + 1)) edges.insert({{i + 1, j + 1}, {i, j + 1}});
      if (!filled(i - 1, j)) edges.insert({{i, j + 1}, {i, j}});
    }
  if (edges.empty()) return {};
  std::vector<std::pair<int, int>> corners;
  // The map is sorted, so the walk starts at the lowest of the leftmost corners, which is on an
  // outer boundary and not on a hole.
  const std::pair<int, int> start = edges.begin()->first;
  std::pair<int, int> at = start;
  while (true) {
    auto it = edges.find(at);
    if (it == edges.end()) break;
    corners.push_back(at);
    at = it->second;
    // A used edge is removed, so the walk cannot repeat it and must end.
    edges.erase(it);
    if (at == start) break;
  }
  auto coordinate = [](int k, float cell, float gap) {
    return static_cast<float>((k + 1) / 2) * cell + static_cast<float>(k / 2) * gap;
  };
  std::vector<eng::Vector2> points;
  const size_t count = corners.size();
  for (size_t c = 0; c < count; ++c) {
    const auto& prev = corners[(c + count - 1) % count];
    const auto& cur = corners[c];
    const auto& next = corners[(c + 1) % count];
    // Edges are one grid step long, so a straight side passes through several corners; those in
    // line with both neighbours add nothing to the polygon.
    const bool collinear = (prev.first == cur.first && cur.first == next.first) ||
                           (prev.second == cur.second && cur.second == next.second);
    if (collinear) continue;
    points.push_back({coordinate(cur.first, slotSize.x, spacing.x), coordinate(cur.second, slotSize.y, spacing.y)});
  }
  return points;
}

}  // namespace ashgrave
