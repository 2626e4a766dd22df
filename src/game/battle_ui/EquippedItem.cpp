/*
 * Turns one placed item into timed actions during a wave. Init binds the item and a random
 * starting point; Tick then counts up to the item's cooldown and calls Execute, which fires
 * through PrepareShots, heals and armours, or does both, by the item's equipment type. Pictures
 * load asynchronously and are matched to their request by a token, since a cell can be given
 * another item before a load ends. Clear unbinds the item and makes the cell free for the bar to
 * use again.
 */
#include "game/battle_ui/EquippedItem.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/ResourceComponent.h"
#include "framework/SpriteAsset.h"
#include "game/backpack/CommonItem.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Enemy.h"
#include "game/battle/GameBase.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/Player.h"
#include "game/battle/abilities/AbilityCenter.h"
#include "game/battle/entities/EntityData.h"
#include "game/battle/entities/EntityExtension.h"
#include "game/battle/entities/ProjectileAction.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.EquippedItem", EquippedItem);

void EquippedItem::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "background", background);
  ctx.Bind(props, "icon", icon);
  ctx.Bind(props, "cover", cover);
}

void EquippedItem::Init(CommonItem* item, float scale, eng::Vector2 localPosition) {
  _paused = false;
  _activity = true;
  _item = item;
  transform()->set_localScale({scale, scale, scale});
  if (auto* rect = dynamic_cast<eng::RectTransform*>(transform())) rect->set_anchoredPosition(localPosition);
  gameObject()->SetActive(true);
  _cooldown = item ? item->Cooldown() : 0;
  // Cells start out of step, so equal items do not fire together.
  _timer = BattleHooks::Random().Range(0.0f, _cooldown);
  // Cells are reused, so what the last item gathered here must not carry over.
  _statsDic = StatsDic();
  RefreshDisplay();
}

void EquippedItem::RefreshDisplay() {
  CommonItem* item = _item.Get();
  const DRItem* row = item ? item->Config() : nullptr;
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (row && resources) {
    const DRAdvancedItem* advanced = item->AdvancedConfig();
    // An advanced item has one picture under its own name and the S frame; a plain one has a
    // picture for each merge level and its row's quality frame.
    const std::string iconPath = advanced ? AssetUtility::GetItemDisplayAsset(advanced->Name())
                                          : AssetUtility::GetItemDisplayAsset(row->Name(), item->MergeLevel());
    const std::string framePath = AssetUtility::GetEquippedItemFrameAsset(advanced ? Quality::S : row->Quality());
    eng::Ref<EquippedItem> self(this);
    const eng::Vector2 iconScale = row->IconScale();
    // A callback applies its picture only if its token is still the newest. If request 3 finishes
    // after request 4 was made, it is dropped, so an old item's icon cannot cover the new one. The
    // frame has its own counter because the two loads finish independently.
    const int iconToken = ++_iconRequest;
    AssetUtility::LoadAssetForProcedure<fw::SpriteAsset>(
        *resources, iconPath, [self, iconToken, iconScale](const std::shared_ptr<const fw::SpriteAsset>& asset) {
          EquippedItem* cell = self.Get();
          if (!cell || iconToken != cell->_iconRequest || !asset || !cell->icon) return;
          cell->icon->set_sprite(asset->Sprite());
          cell->icon->transform()->set_localScale({iconScale.x, iconScale.y, 0});
        });
    const int frameToken = ++_frameRequest;
    AssetUtility::LoadAssetForProcedure<fw::SpriteAsset>(
        *resources, framePath, [self, frameToken](const std::shared_ptr<const fw::SpriteAsset>& asset) {
          EquippedItem* cell = self.Get();
          if (!cell || frameToken != cell->_frameRequest || !asset || !cell->background) return;
          cell->background->set_sprite(asset->Sprite());
        });
  }
  RefreshCover();
}

void EquippedItem::RefreshCover() {
  // The shade empties as the item gets ready: cooldown 4 with timer 1 gives 0.75. The test for a
  // positive cooldown avoids dividing by zero.
  if (eng::Image* shade = cover.Get()) shade->fillAmount = _cooldown > 0 ? 1 - _timer / _cooldown : 0;
}

void EquippedItem::Clear() {
  // TakeCell picks a cell only when this flag is off and its object is inactive, so both must be
  // cleared.
  _activity = false;
  _item = nullptr;
  gameObject()->SetActive(false);
}

void EquippedItem::Update(const eng::Time& time) { Tick(time.deltaTime); }

void EquippedItem::Tick(float elapseSeconds) {
  if (!_activity || _paused) return;
  CommonItem* item = _item.Get();
  if (!item) return;
  _timer += elapseSeconds;
  RefreshCover();
  // The item's cooldown now: an ability that changes it during a wave counts at once.
  if (_timer >= item->Cooldown()) {
    // The shade is scaled by this stored value, so it takes up a changed cooldown only here, or in
    // Init.
    _cooldown = item->Cooldown();
    // The excess is dropped, not carried over: at cooldown 2 a timer of 2.05 restarts from 0. One
    // Tick therefore performs at most one action, however long the frame was.
    _timer = 0;
    Execute();
  }
}

std::vector<std::shared_ptr<WeaponProjectileData>> EquippedItem::PrepareShots(eng::Vector2 from,
                                                                              eng::Vector3 targetCentre) {
  CommonItem* item = _item.Get();
  const DRItem* row = item ? item->Config() : nullptr;
  if (!row) return {};
  auto data = WeaponProjectileData::Create(*item);
  data->Position = {from.x, from.y, 0};
  data->Rotation = EntityExtension::SignedAngleFromUp({targetCentre.x - from.x, targetCentre.y - from.y});
  for (const std::string& name : row->Actions())
    if (auto action = ProjectileActionFactory::CreateProjectileAction(name))
      data->AddProjectileAction(std::move(action));
  // The item's own shot starts as the first element; Execute judges the whole attack by whichever
  // shot is first after the abilities ran.
  std::vector<std::shared_ptr<WeaponProjectileData>> shots{data};
  if (GameBase* game = BattleHooks::CurrentGame()) {
    const auto& abilities = game->GetAbilityCenter().SortedAbilities();
    // Each ability works on the list as the earlier ones left it, so their order affects the
    // result.
    for (size_t i = 0; i < abilities.size(); ++i) abilities[i]->OnEquippedItemAttack(*this, shots);
  }
  return shots;
}

void EquippedItem::Execute() {
  CommonItem* item = _item.Get();
  const DRItem* row = item ? item->Config() : nullptr;
  LevelSceneManager* scene = LevelSceneManager::I();
  Player* hero = scene ? scene->GetPlayer() : nullptr;
  if (!row || !hero) return;
  const EquipmentTypes type = row->EquipmentType();
  if (type == EquipmentTypes::Weapon || type == EquipmentTypes::Mixed) {
    const eng::Vector3 heroAt = hero->transform()->position();
    const eng::Vector2 p{heroAt.x, heroAt.y};
    // With no enemy in range nothing is fired, and as Tick has already reset the timer, the next
    // try comes a full cooldown later.
    Enemy* target = scene->GetEnemyForPlayerRange(p, item->Range(), row->Target() == TargetTypes::Random, nullptr);
    if (target) {
      const std::vector<std::shared_ptr<WeaponProjectileData>> shots = PrepareShots(p, target->GetCenterPosition());
      // If the first shot is missing or has no damage, the whole attack is dropped, added shots
      // included, and the hero neither attacks nor makes a sound.
      if (!shots.empty() && shots.front() && shots.front()->damage > 0) {
        for (const auto& shot : shots) EntityExtension::ShowWeaponProjectile(GameEntry::Entity(), row->Name(), shot);
        hero->OnAttack();
        const DRAdvancedItem* advanced = item->AdvancedConfig();
        // An advanced form without a sound of its own, marked by 0 or less, uses the base item's.
        SoundExtension::PlaySound(
            advanced && advanced->AttackSound() > 0 ? advanced->AttackSound() : row->AttackSound(), true);
      }
    }
  }
  // A separate test, not an else, so a Mixed item reaches both parts, and its healing and armour
  // work even when no enemy was in range.
  if (type == EquipmentTypes::Armor || type == EquipmentTypes::Mixed) {
    const int heal = item->GetCurrentHpRegenCombine(hero->GetHpMax());
    if (heal > 0) hero->Heal(static_cast<float>(heal));
    const int armor = item->GetCurrentArmorCombine(hero->GetHpMax());
    if (armor > 0) hero->ReinForce(static_cast<float>(armor));
  }
}

}  // namespace ashgrave
