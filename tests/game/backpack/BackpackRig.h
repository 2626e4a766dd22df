#pragma once
// A backpack built in code, without its template: the backpack object with its cell root, item root
// and outline root, on a headless engine with a tween manager. Item rows are made from a few values.

#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"
#include "game/backpack/GameKnapsack.h"
#include "game/data/DRItem.h"

namespace ashgrave::testing_backpack {

// One row of the item table in its text form, from the values the backpack reads.
struct RowSpec {
  int id = 1099;
  std::string name = "Probe";
  std::string slots = "0,0";
  std::string type = "Weapon";
  float cooldown = 1;
  float range = 5;
  int attack = 10;
  float critical = 0;
  int hp = 0;
  int hpRegen = 0;
  float hpRegenPercent = 0;
  int armor = 0;
  float armorPercent = 0;
  int unlockAdvanced = 0;
  std::string advanced = "0,0";

  std::string Line() const {
    using eng::num::ToString;
    return "\t" + std::to_string(id) + "\tprobe\t" + name + "\tC\t1,20\t" + slots + "\t0\t\t1,1\t0\t" + type +
           "\tLatest\t" + ToString(cooldown) + "\t" + ToString(range) + "\t" + std::to_string(attack) + "\t" +
           ToString(critical) + "\t" + std::to_string(hp) + "\t" + std::to_string(hpRegen) + "\t" +
           ToString(hpRegenPercent) + "\t" + std::to_string(armor) + "\t" + ToString(armorPercent) + "\t\t" +
           std::to_string(unlockAdvanced) + "\t0\t0\t0\t\t" + advanced;
  }
  std::unique_ptr<DRItem> Row() const {
    auto row = std::make_unique<DRItem>();
    if (!row->ParseDataRow(std::string_view(Line()))) return nullptr;
    return row;
  }
};

// The backpack's object tree, under `parent` (a root when null).
inline GameKnapsack* MakeKnapsack(eng::Scene& scene, eng::GameObject* parent = nullptr) {
  eng::GameObject* root = scene.CreateObject("Knapsack", parent, true);
  auto* knapsack = root->AddComponent<GameKnapsack>();
  knapsack->slotRoot = scene.CreateObject("SlotRoot", root, true);
  knapsack->itemRoot = scene.CreateObject("ItemRoot", root, true);
  eng::GameObject* outline = scene.CreateObject("VirtualSlotRoot", root, true);
  knapsack->virtualSlotRoot = outline;
  knapsack->virtualSlotCanvasGroup = outline->AddComponent<eng::CanvasGroup>();
  knapsack->itemIdleArea = scene.CreateObject("IdleArea", root, true);
  knapsack->confirmSlotItemButton = scene.CreateObject("Confirm", root, true);
  knapsack->buttonsGroup = scene.CreateObject("Buttons", root, true);
  return knapsack;
}

struct Rig {
  Rig() { engine.AddService(eng::FramePhase::Services, 0, &tweens); }
  ~Rig() { engine.RemoveService(&tweens); }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  eng::Engine engine;
  eng::TweenManager tweens;
};

}  // namespace ashgrave::testing_backpack
