#pragma once
// The battle field, one scene object for the whole run: the level's background as the floor, the game
// camera fitted to it, the hero's spawn point and the enemy spawner. It loads the background for every
// battle and, once per run, the hero and the monster template, and tells the battle when all are there.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/battle/SimpleManager.h"

namespace eng {
class Camera;
class GameObject;
class Scene;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace eng

namespace ashgrave {

class Enemy;
class EnemySpawner;
class Player;

class LevelSceneManager : public SimpleManager {
 public:
  static constexpr float MoveToDuration = 0.35f;
  // Where the hero stands and where the spawn band lies, in the manager's space (the floor is
  // centred on it).
  static constexpr eng::Vector2 PlayerSpawnPosition{0, -6.2f};
  static constexpr eng::Vector2 SpawnerPosition{0, 8.4f};
  static constexpr float SpawnHalfWidth = 4.2f;

  static LevelSceneManager* I() { return s_instance; }
  // Builds the field's objects under a new root in the scene (once, at launch).
  static LevelSceneManager* Create(eng::Scene& scene);

  eng::Ref<eng::SpriteRenderer> floor;
  eng::Ref<eng::Camera> gameCamera;
  eng::Ref<eng::Transform> playerSpawnRoot;
  eng::Ref<EnemySpawner> enemySpawner;

  // The background "Sprites/LevelBackground/{name}.png"; onCompleted once it, the hero and the monster
  // template are all there (the latter two load only in the first battle of the run).
  void LoadLevelScene(const std::string& backgroundName, std::function<void()> onCompleted);
  // Back to the menu: the hero hidden, the wave stopped, the field back in place and bare.
  void Clear();
  // Scrolls the field by `offset` hundredths of a screen pixel.
  void MoveTo(float offset, bool immediately);
  Enemy* GetEnemyForPlayerRange(eng::Vector2 startPosition, float range, bool random,
                                const std::vector<Enemy*>* ignoreEnemies = nullptr) const;
  void CameraShake();
  void Shake(float duration, float strength, int vibrato, float randomness);

  eng::Rect WorldRect() const { return _worldRect; }
  Player* GetPlayer() const { return _player.Get(); }
  EnemySpawner* GetEnemySpawner() const { return enemySpawner.Get(); }
  float ScreenScale() const { return _screenScale; }
  // The hero object (tests and tools build one without the template).
  void SetPlayer(Player* player);
  // Sets the floor and fits the camera to it (the background's arrival does this).
  void SetFloorSprite(std::shared_ptr<const eng::Sprite> sprite);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update(const eng::Time& time) override;

 private:
  void FitScreen();
  void CheckComplete();

  static inline LevelSceneManager* s_instance = nullptr;
  float _originY = 0;
  float _screenScale = 1;
  std::function<void()> _loadCompleteCallback;
  eng::Rect _worldRect;
  eng::Ref<Player> _player;
  bool _playerLoading = false;
  bool _enemyTemplateLoading = false;
  // The running scroll, on unscaled time.
  bool _moving = false;
  float _moveFrom = 0, _moveTo = 0, _moveElapsed = 0;
  // The running shake.
  float _shakeLeft = 0, _shakeDuration = 0, _shakeStrength = 0, _shakeTick = 0, _shakeInterval = 0;
  eng::Vector3 _cameraRest;
  eng::Vector3 _shakeOffset;
  int _backgroundRequest = 0;
};

}  // namespace ashgrave
