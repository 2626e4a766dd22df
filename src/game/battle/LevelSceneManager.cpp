/*
 * Builds the battle field and brings it to a playable state, then moves and shakes it.
 * LoadLevelScene starts up to three asynchronous loads, and each arrival ends in CheckComplete,
 * which reports once the floor sprite, the hero and the enemy template are all present. The
 * arriving background also passes through FitScreen, which sets the scale MoveTo uses and the
 * camera rest position the shake is added to. Update advances the scroll and the shake, and Clear
 * takes the field back to its bare state between battles.
 */
#include "game/battle/LevelSceneManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/Asset.h"
#include "framework/SpriteAsset.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/Player.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.LevelSceneManager", LevelSceneManager);

LevelSceneManager* LevelSceneManager::Create(eng::Scene& scene) {
  eng::GameObject* root = scene.CreateObject("LevelScene", nullptr, false);
  eng::GameObject* floorObject = scene.CreateObject("Floor", root, false);
  auto* floorRenderer = floorObject->AddComponent<eng::SpriteRenderer>();
  floorRenderer->sortingOrder = -100;
  eng::GameObject* cameraObject = scene.CreateObject("GameCamera", root, false);
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  // Black like the screen's own clear, so nothing changes before a battle lays its floor.
  camera->set_backgroundColor(eng::Color::Black());
  cameraObject->transform()->set_position({0, 0, -10});
  eng::GameObject* spawnRoot = scene.CreateObject("PlayerSpawnRoot", root, false);
  spawnRoot->transform()->set_localPosition({PlayerSpawnPosition.x, PlayerSpawnPosition.y, 0});
  eng::GameObject* spawnerObject = scene.CreateObject("EnemySpawner", root, false);
  spawnerObject->transform()->set_localPosition({SpawnerPosition.x, SpawnerPosition.y, 0});
  auto* spawner = spawnerObject->AddComponent<EnemySpawner>();
  spawner->spawnWidth = SpawnHalfWidth;
  auto* manager = root->AddComponent<LevelSceneManager>();
  manager->floor = floorRenderer;
  manager->gameCamera = camera;
  manager->playerSpawnRoot = spawnRoot->transform();
  manager->enemySpawner = spawner;
  // Activation comes last, when the manager's references and the spawner's width are already
  // filled in.
  root->SetActive(true);
  return manager;
}

// A hero set here makes LoadLevelScene skip loading the hero template.
void LevelSceneManager::SetPlayer(Player* player) { _player = player; }

void LevelSceneManager::Awake() {
  s_instance = this;
  // The resting height. MoveTo measures its offsets from here and not from the current position,
  // so repeated calls do not add up.
  _originY = transform()->position().y;
}

void LevelSceneManager::OnDestroy() {
  // The check keeps a destroyed manager from clearing the pointer when another one has taken it
  // over.
  if (s_instance == this) s_instance = nullptr;
}

void LevelSceneManager::LoadLevelScene(const std::string& backgroundName, std::function<void()> onCompleted) {
  // The old floor has to go first, or CheckComplete could pass on the previous battle's background
  // as soon as another load arrives.
  if (eng::SpriteRenderer* f = floor.Get()) f->sprite = nullptr;
  _loadCompleteCallback = std::move(onCompleted);
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources) {
    eng::log::Error("The level scene can not load without the resource manager.");
    return;
  }
  // The callbacks may run after the manager is destroyed, so they hold a reference they can test
  // instead of a bare this.
  const eng::Ref<LevelSceneManager> self(this);
  // Numbers the background requests. If request 2 starts before the background of request 1
  // arrives, the late one finds the counter at 2 and is dropped, so it can't replace the newer
  // floor.
  const int request = ++_backgroundRequest;
  AssetUtility::LoadAssetForProcedure<fw::SpriteAsset>(
      *resources, AssetUtility::GetLevelBackground(backgroundName),
      [self, request](const std::shared_ptr<const fw::SpriteAsset>& asset) {
        LevelSceneManager* manager = self.Get();
        if (!manager || manager->_backgroundRequest != request || !asset) return;
        manager->SetFloorSprite(asset->Sprite());
        manager->CheckComplete();
      });
  // The flag keeps a second call, made while the template is still loading, from creating a second
  // hero.
  if (!_player && !_playerLoading) {
    _playerLoading = true;
    AssetUtility::LoadCommonAsset(
        *resources, AssetUtility::GetEntityAsset("Player"), [self](const std::shared_ptr<const fw::Asset>& asset) {
          LevelSceneManager* manager = self.Get();
          if (!manager) return;
          // Cleared before the checks below, so that after a failure the next LoadLevelScene tries
          // again.
          manager->_playerLoading = false;
          eng::Transform* root = manager->playerSpawnRoot.Get();
          eng::GameObject* object =
              asset && asset->JsonShared() && root
                  ? eng::Instantiate(root->gameObject()->scene(), asset->JsonShared(), root->gameObject())
                  : nullptr;
          Player* player = object ? object->GetComponent<Player>() : nullptr;
          if (!player) {
            eng::log::Error("The hero's template carries no hero.");
            if (object) object->scene().Destroy(object);
            return;
          }
          // The hero stays hidden after loading; this class does not show it.
          object->SetActive(false);
          manager->_player = player;
          manager->CheckComplete();
        });
  }
  EnemySpawner* spawner = enemySpawner.Get();
  // Guarded like the hero: loaded only while the spawner has no template and no request is under
  // way.
  if (spawner && !spawner->enemyTemplate && !_enemyTemplateLoading) {
    _enemyTemplateLoading = true;
    AssetUtility::LoadCommonAsset(*resources, AssetUtility::GetEntityAsset("Enemy"),
                                  [self](const std::shared_ptr<const fw::Asset>& asset) {
                                    LevelSceneManager* manager = self.Get();
                                    if (!manager) return;
                                    manager->_enemyTemplateLoading = false;
                                    if (EnemySpawner* s = manager->enemySpawner.Get(); s && asset)
                                      s->enemyTemplate = asset->JsonShared();
                                    manager->CheckComplete();
                                  });
  }
}

// Safe to call after each load in whatever order they arrive, since it returns until the last
// piece is there.
void LevelSceneManager::CheckComplete() {
  const eng::SpriteRenderer* f = floor.Get();
  const EnemySpawner* spawner = enemySpawner.Get();
  if (!f || !f->sprite || !_player || !spawner || !spawner->enemyTemplate) return;
  if (!_loadCompleteCallback) return;
  // The callback is taken out and the member emptied before the call. It therefore runs once per
  // load, and a callback that starts another load does not have its new callback wiped afterwards.
  auto callback = std::move(_loadCompleteCallback);
  _loadCompleteCallback = nullptr;
  callback();
}

void LevelSceneManager::SetFloorSprite(std::shared_ptr<const eng::Sprite> sprite) {
  if (eng::SpriteRenderer* f = floor.Get()) f->sprite = std::move(sprite);
  FitScreen();
}

// Fits the floor's width to the screen and lines up the bottom edges. For a 1080x2400 sprite at
// 100 pixels per unit on a 1080x1920 screen, w is 10.8, h is 24 and s, half the visible height, is
// 9.6. The camera then sits 2.4 below the field's centre, so the view ends 12 below it, where the
// floor ends. _screenScale comes out as 1.
void LevelSceneManager::FitScreen() {
  eng::SpriteRenderer* f = floor.Get();
  eng::Camera* camera = gameCamera.Get();
  if (!f || !f->sprite || !camera) {
    eng::log::Error("适配屏幕失败");
    return;
  }
  const eng::Vector2 size = f->sprite->size();
  const float ppu = f->pixelsPerUnit;
  const float w = size.x / ppu;
  const float h = size.y / ppu;
  const eng::Vector2 screen = camera->viewportSize();
  const float s = screen.y / screen.x * w * 0.5f;
  camera->set_orthographicSize(s);
  const eng::Vector3 p = transform()->position();
  camera->transform()->set_position({p.x, p.y - (h / 2 - s), -10});
  // The camera rides with the field when it scrolls; the shake moves it about this rest.
  _cameraRest = camera->transform()->localPosition();
  const eng::Vector3 cam = camera->transform()->position();
  _screenScale = s * ppu * 2 / screen.y;
  // The visible area at the time of the fit; scrolling does not update it.
  _worldRect = {cam.x - w / 2, cam.y - s, w, 2 * s};
}

void LevelSceneManager::MoveTo(float offset, bool immediately) {
  const eng::SpriteRenderer* f = floor.Get();
  if (!f || !f->sprite) return;
  _moving = false;
  // With _screenScale at 1, an offset of 300 puts the field 3 world units above _originY.
  const float target = _originY + _screenScale * offset * 0.01f;
  if (immediately) {
    transform()->set_position({0, target, 0});
    return;
  }
  _moving = true;
  // Starting from the current height lets a new scroll take over from a running one without a
  // jump.
  _moveFrom = transform()->position().y;
  _moveTo = target;
  _moveElapsed = 0;
}

void LevelSceneManager::Clear() {
  if (Player* player = _player.Get()) player->StopBattle();
  if (EnemySpawner* spawner = enemySpawner.Get()) spawner->StopSpawn();
  // MoveTo needs the floor; the field goes back before the floor goes.
  MoveTo(0, true);
  // MoveTo returns early when the floor is already bare and would leave a running scroll active,
  // so it is stopped here too.
  _moving = false;
  if (eng::SpriteRenderer* f = floor.Get()) f->sprite = nullptr;
}

Enemy* LevelSceneManager::GetEnemyForPlayerRange(eng::Vector2 startPosition, float range, bool random,
                                                 const std::vector<Enemy*>* ignoreEnemies) const {
  const EnemySpawner* spawner = enemySpawner.Get();
  return spawner ? spawner->GetEnemyByRange(startPosition, range, random, ignoreEnemies) : nullptr;
}

// Ten steps in 0.15 seconds, so a new offset about every 0.015 seconds.
void LevelSceneManager::CameraShake() { Shake(0.15f, 0.1f, 10, 90); }

// A new shake replaces the running one, while a duration of 0 or less leaves it untouched. At
// least one step is assumed, which avoids dividing by zero.
void LevelSceneManager::Shake(float duration, float strength, int vibrato, float /*randomness*/) {
  if (duration <= 0) return;
  _shakeLeft = _shakeDuration = duration;
  _shakeStrength = strength;
  _shakeInterval = duration / static_cast<float>(std::max(vibrato, 1));
  // At 0 the next Update picks an offset at once instead of waiting an interval.
  _shakeTick = 0;
}

void LevelSceneManager::Update(const eng::Time& time) {
  if (_moving) {
    // Unscaled time keeps the scroll going while game time is slowed or stopped; the shake below
    // uses scaled time and halts with it.
    _moveElapsed += time.unscaledDeltaTime;
    const float t = std::min(_moveElapsed / MoveToDuration, 1.0f);
    eng::Vector3 p = transform()->position();
    p.y = _moveFrom + (_moveTo - _moveFrom) * t;
    transform()->set_position(p);
    if (t >= 1) _moving = false;
  }
  eng::Camera* camera = gameCamera.Get();
  if (!camera || _shakeLeft <= 0) return;
  _shakeLeft -= time.deltaTime;
  _shakeTick -= time.deltaTime;
  if (_shakeLeft <= 0) {
    // The last step writes a zero offset, which puts the camera back exactly at rest before later
    // frames return early.
    _shakeOffset = {};
  } else if (_shakeTick <= 0) {
    // Between ticks the last offset is held. Halfway through a shake of strength 0.1, each axis is
    // drawn from -0.05 to 0.05.
    _shakeTick = _shakeInterval;
    // Fades out over the shake.
    const float amount = _shakeStrength * (_shakeLeft / _shakeDuration);
    eng::Random& random = BattleHooks::Random();
    _shakeOffset = {random.Range(-amount, amount), random.Range(-amount, amount), 0};
  }
  // Set in local space, so the shake adds to the field's scroll instead of overwriting it.
  camera->transform()->set_localPosition(_cameraRest + _shakeOffset);
}

}  // namespace ashgrave
