/*
 * Keeps the hero's HP as a base part plus a part from placed items, and passes later changes on to
 * the battle's health display. InitStatus comes first and SetEquippedItemHp then adds the items'
 * share; TakeDamage, Heal and ReinForce rework _playerInjury from the resulting HP, so the next
 * item change can start from it. OnAttack raises _isInAttackAnimation and the listener set in
 * OnCreate lowers it again.
 */
#include "game/battle/Player.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/GameBase.h"
#include "game/battle/buffs/Buff.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.Player", Player);

void Player::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  Character::Load(props, ctx);
  // Keeps its own copy of the node for later use. A missing or non-object value leaves the
  // template null, and RefreshDisplay then creates no new display items.
  if (const auto it = props.find("weaponDisplayTemplate"); it != props.end() && it->is_object())
    weaponDisplayTemplate = std::make_shared<const nlohmann::json>(*it);
  ctx.Bind(props, "backRoot", backRoot);
}

void Player::OnCreate() {
  Character::OnCreate();
  _leftAttackAnimation = true;
  if (eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get()) {
    const eng::Ref<Player> self(this);
    // Both attack animations have player_attack in their names, and this match is what ends an
    // attack; a completed player_idle is ignored. The listener holds a Ref so that it can tell
    // when the player is gone.
    skeleton->AddCompleteListener([self](eng::TrackEntry& entry) {
      Player* player = self.Get();
      if (!player || entry.animationName.find("player_attack") == std::string::npos) return;
      player->_isInAttackAnimation = false;
      if (eng::SkeletonAnimation* s = player->_skeletonAnimation.Get()) s->SetAnimation(0, "player_idle", true);
    });
    if (skeleton->HasAnimation("player_idle")) skeleton->SetAnimation(0, "player_idle", true);
  }
}

void Player::Update(const eng::Time& time) {
  Character::Update(time);
  // Developer key: a blow of 10 to try the hero's health display.
  if (const eng::Input* input = eng::Input::Current(); input && input->GetKeyDown(eng::KeyCode::D))
    TakeDamage(10, true, false, eng::Color::White());
}

void Player::InitStatus(int hpMax, int hp, int armor) {
  Character::InitStatus(hpMax, hp, armor);
  _quippedItemHpMax = 0;
  _playerInjury = 0;
  _isDeath = false;
}

void Player::InitStatus(const PlayerHpStats& stats) {
  // This call zeroes _playerInjury, so the saved injuries have to be written after it. The item
  // share is zero too, which leaves GetHpMax() at the base until SetEquippedItemHp runs.
  InitStatus(stats.BaseHpMax, stats.CurrentHp, 0);
  _injury = stats.BaseInjury;
  _playerInjury = stats.PlayerInjury;
}

void Player::RefreshHealth() {
  if (GameBase* game = BattleHooks::CurrentGame()) game->RefreshPlayerHealth(GetHp(), GetHpMax(), GetArmor());
}

void Player::TakeDamage(int damage, bool melee, bool critical, eng::Color damageColor) {
  if (IsDeath()) return;
  Character::TakeDamage(damage, melee, critical, damageColor);
  // Injury counts against the base maximum only: with a base of 100, 120 HP gives 0 and 70 HP
  // gives 30.
  _playerInjury = std::max(0, _baseHpMax - _currentHp);
  RefreshHealth();
}

void Player::Heal(float hp) {
  Character::Heal(hp);
  _playerInjury = std::max(0, _baseHpMax - _currentHp);
  RefreshHealth();
}

void Player::ReinForce(float armor) {
  Character::ReinForce(armor);
  const float now = BattleHooks::GameTime();
  // Armour is added on each call but the sound is held back: played at 10.0, it stays silent at
  // 10.5 and may play again from 10.75. A silent call does not move the limit.
  if (now >= _nextArmorSoundPlayTime) {
    SoundExtension::PlaySound(ArmorSound, true);
    _nextArmorSoundPlayTime = now + ArmorSoundInterval;
  }
  _playerInjury = std::max(0, _baseHpMax - _currentHp);
  RefreshHealth();
}

void Player::ClearArmor() {
  Character::ClearArmor();
  RefreshHealth();
}

eng::Vector3 Player::GetCenterPosition() const { return transform()->position(); }

void Player::SetEquippedItemHp(int sumOfItemsCurrentHp) {
  _quippedItemHpMax = sumOfItemsCurrentHp;
  // The item share of HP is cut at 0. Base 100, sum 30, _injury 50 and _playerInjury 20 give a = 0
  // and 80 HP; with _injury 10 and _playerInjury 0, a is 20 and HP is 120.
  const int a = _playerInjury + _quippedItemHpMax - _injury;
  _currentHp = _baseHpMax + std::max(a, 0) - _playerInjury;
  RefreshHealth();
}

void Player::OnDeath() {
  // Set before GameOver, so TakeDamage already ignores further blows while the battle reacts.
  _isDeath = true;
  if (GameBase* game = BattleHooks::CurrentGame()) game->GameOver();
}

void Player::Comeback() {
  // Cleared first, so IsDeath() is already false during the heal and the health refresh.
  _isDeath = false;
  Heal(static_cast<float>(GetHpMax()));
}

PlayerHpStats Player::GetPlayerHpStats() const {
  PlayerHpStats stats;
  stats.CurrentHp = _currentHp;
  stats.BaseHpMax = _baseHpMax;
  stats.BaseInjury = _injury;
  stats.PlayerInjury = _playerInjury;
  return stats;
}

void Player::OnAttack() {
  if (_isInAttackAnimation) return;
  _isInAttackAnimation = true;
  if (eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get())
    skeleton->SetAnimation(0, _leftAttackAnimation ? "player_attack1" : "player_attack2", false);
  _leftAttackAnimation = !_leftAttackAnimation;
}

std::string Player::CurrentAnimation() const {
  const eng::SkeletonAnimation* skeleton = _skeletonAnimation.Get();
  return skeleton ? skeleton->CurrentAnimationName(0) : std::string();
}

void Player::StartBattle(const DisplaySlotList& displayItems) {
  gameObject()->SetActive(true);
  _inBattle = true;
  RefreshDisplay(displayItems);
  for (Buff* buff : Buffs()) buff->OnStartBattle();
}

void Player::StopBattle() {
  gameObject()->SetActive(false);
  _inBattle = false;
  for (Buff* buff : Buffs()) buff->OnStartBackpack();
  ClearArmor();
}

void Player::RefreshDisplay(const DisplaySlotList& items) {
  // Hiding all items turns the list into a pool: each filled slot takes the first inactive one,
  // and Show makes it active, so the next slot passes it over. Three filled slots with two pooled
  // items create one more.
  for (const auto& item : _weaponDisplayItems)
    if (WeaponDisplayItem* display = item.Get()) display->Hide();
  for (const auto& slot : items) {
    if (!slot) continue;
    WeaponDisplayItem* display = nullptr;
    for (const auto& item : _weaponDisplayItems)
      if (WeaponDisplayItem* d = item.Get(); d && !d->gameObject()->activeSelf()) {
        display = d;
        break;
      }
    if (!display) {
      if (!weaponDisplayTemplate) continue;
      eng::GameObject* parent = backRoot ? backRoot->gameObject() : gameObject();
      eng::GameObject* object = eng::Instantiate(gameObject()->scene(), weaponDisplayTemplate, parent);
      display = object ? object->GetComponent<WeaponDisplayItem>() : nullptr;
      if (!display) continue;
      _weaponDisplayItems.emplace_back(display);
    }
    display->Show(slot->spriteAsset, slot->displayValue);
  }
}

int Player::ShownWeaponCount() const {
  int n = 0;
  for (const auto& item : _weaponDisplayItems)
    if (const WeaponDisplayItem* d = item.Get(); d && d->gameObject()->activeSelf()) ++n;
  return n;
}

}  // namespace ashgrave
