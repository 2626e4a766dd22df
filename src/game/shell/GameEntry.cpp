#include "game/shell/GameEntry.h"

#include <memory>

#include "engine/Engine.h"
#include "framework/Framework.h"
#include "framework/ServiceOrder.h"
#include "game/shell/TimerComponent.h"

namespace ashgrave {

GameEntry::Bindings GameEntry::s_;

namespace {
// The game's components live from Start to Shutdown.
struct Owned {
  std::unique_ptr<TimerComponent> timer;
};
Owned g_owned;
}  // namespace

void GameEntry::Start(eng::Engine& engine, fw::Framework& framework) {
  Shutdown();
  s_.engine = &engine;
  InitBuiltinComponents(framework);
  InitCustomComponents();
}

void GameEntry::InitBuiltinComponents(fw::Framework& framework) {
  s_.base = &framework.Base();
  s_.config = &framework.Config();
  s_.dataNode = &framework.DataNode();
  s_.dataTable = &framework.DataTable();
  s_.event = &framework.Event();
  s_.fsm = &framework.Fsm();
  s_.localization = &framework.Localization();
  s_.objectPool = &framework.ObjectPool();
  s_.procedure = &framework.Procedure();
  s_.resource = &framework.Resource();
  s_.setting = &framework.Setting();
  s_.webRequest = &framework.WebRequest();
}

void GameEntry::InitCustomComponents() {
  g_owned.timer = std::make_unique<TimerComponent>(s_.engine->GetClock());
  s_.engine->AddService(eng::FramePhase::Services, fw::ServiceOrder::Timer, g_owned.timer.get());
  s_.timer = g_owned.timer.get();
}

void GameEntry::Shutdown() {
  if (s_.engine && g_owned.timer) s_.engine->RemoveService(g_owned.timer.get());
  g_owned = Owned{};
  s_ = Bindings{};
}

}  // namespace ashgrave
