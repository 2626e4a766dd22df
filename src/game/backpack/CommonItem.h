#pragma once
// An equipment item in the backpack: a row of the item table at a merge level, optionally in one of
// its two advanced forms. Its stats combine the row (or its remote override), the player's base
// level of the item, the merge-level factors and the battle's named parameters, including the
// bonuses of the neighbours it touches while placed.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Physics2D.h"
#include "engine/Ref.h"
#include "game/backpack/Item.h"

namespace ashgrave {

class AbilityCenter;
class DRItem;
class DRAdvancedItem;

class CommonItem final : public Item {
 public:
  // Entry k belongs to merge level k + 1; an advanced item counts as the last level.
  static constexpr std::array<float, 5> MergeLevelFactor{1, 1.5f, 1.53f, 1.52f, 2};
  static constexpr int kAdvancedMergeLevel = static_cast<int>(MergeLevelFactor.size());
  // The item whose attack grows by a fixed amount besides its factors.
  static constexpr int kFlatAttackItemId = 1001;
  static constexpr int kMergeSoundId = 10035;

  eng::Ref<eng::PolygonCollider2D> polygonCollider;

  // False, logged, without a row or with a level outside 1..the highest merge level.
  bool Init(const DRItem* config, const DRAdvancedItem* advancedConfig, int level, GameKnapsack* knapsack,
            bool isAdItem);

  std::span<const Int2> UnitSlots() const override;
  void Hide() override;
  eng::Vector2 GetCenterOffset() const override;
  void SetAdFlagPosition() override;
  ItemRecord ToItemRecord() const override;

  void Resize();
  void RefreshDisplay();
  void SetInteract(bool interact);
  std::shared_ptr<const eng::Sprite> GetIconSprite() const;

  // ---- what the battle reads ----
  int ItemId() const;
  const DRItem* Config() const { return _config; }
  const DRAdvancedItem* AdvancedConfig() const { return _advancedConfig; }
  bool IsAdvanced() const { return _advancedConfig != nullptr; }
  int MergeLevel() const { return _mergeLevel; }
  bool IsFullLevel() const { return _mergeLevel >= _mergeLevelMax; }
  bool RaycastTarget() const { return _raycastTarget; }
  float Cooldown() const { return _cooldown; }
  float Range() const { return _range; }
  // The neighbour list while placed (absent when it has none), without neighbours gone since.
  std::optional<std::vector<CommonItem*>> ContactlessItems() const;

  // The highest merge level: the configured one, never above the factor table; 4 until the
  // first item is initialised.
  static int MergeLevelMax() { return _mergeLevelMax; }
  static void ReadMergeLevelMax();

  // ---- stats ----
  void CacheBaseParamValue();
  void RefreshParameters();
  float GetMergeLevelFactor(int level, int startLevel, bool includeAdvanced) const;
  static float MergeLevelFactorOf(int level, int startLevel, bool countAsAdvanced);
  float GetSurroundIntensiveFactor(std::string_view param) const;
  int GetCurrentDamage() const;
  float GetCurrentCritical() const;
  int GetCurrentHp() const;
  int GetCurrentHpRegen() const;
  float GetCurrentHpRegenPercent() const;
  int GetCurrentArmor() const;
  float GetCurrentArmorPercent() const;
  int GetCurrentHpRegenCombine(int heroHpMax) const;
  int GetCurrentArmorCombine(int heroHpMax) const;
  int BaseAttack() const { return _baseParam_Attack; }
  int BaseHp() const { return _baseParam_Hp; }
  int BaseHpRegen() const { return _baseParam_HpRegen; }
  int BaseArmor() const { return _baseParam_Armor; }
  float BaseHpRegenPercent() const { return _baseParam_HpRegenPercent; }
  float BaseArmorPercent() const { return _baseParam_ArmorPercent; }

  // ---- rules ----
  bool CanAdvance() const;
  bool CanMerge(const CommonItem* other) const;
  bool ComparisonItem(std::span<GameKnapsackSlot* const> slots) const;
  // The first equipment item of `items` (same row and level) whose collider this one overlaps.
  CommonItem* ContactItem(std::span<Item* const> items) const;
  void OnSettleItem(const std::vector<CommonItem*>& neighbours);
  void OnUnsettleItem();
  void MergeTo(eng::Vector2 worldTarget, std::function<void()> onComplete);
  void Upgrade();
  // False, logged, for an id that names no advanced row.
  bool Advance(int advancedId);
  static void PlayUpgradeSound();
  // The sound the last merge played.
  static int LastMergeSoundId() { return kMergeSoundId + additionMergeSoundId; }
  // The merge-sound combo starts afresh (a new run, tests).
  static void ResetMergeSound();

  // Itself, "polygonCollider" a path to the collider on the item's picture.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  // A named parameter of the current battle for this item (the global value included), 0 without one.
  float Param(std::string_view name) const;
  static const AbilityCenter* Abilities();
  int BaseLevel() const;
  void BuildCollider();

  const DRItem* _config = nullptr;
  const DRAdvancedItem* _advancedConfig = nullptr;
  int _mergeLevel = 1;
  float _cooldown = 0;
  float _range = 0;
  bool _raycastTarget = true;
  std::vector<eng::Ref<CommonItem>> _contactlessItems;
  bool _hasContactless = false;
  int _baseParam_Attack = 0;
  int _baseParam_Hp = 0;
  int _baseParam_HpRegen = 0;
  int _baseParam_Armor = 0;
  float _baseParam_HpRegenPercent = 0;
  float _baseParam_ArmorPercent = 0;
  int _spriteRequest = 0;
  eng::Tween _alphaTweener;
  eng::Tween _mergeTweener;
  mutable std::vector<int> repeatingItemsCache;

  static inline int _mergeLevelMax = 4;
  static inline double lastMergeTime = -1e9;
  static inline int additionMergeSoundId = 0;
};

// The outline of a shape's cells, bridged across the gaps between neighbours, in layout units from
// the lower-left corner of the shape's box, counter-clockwise without repeated or collinear points.
std::vector<eng::Vector2> ShapeOutline(std::span<const Int2> shape, eng::Vector2 slotSize, eng::Vector2 spacing);

}  // namespace ashgrave
