#include "sdk/FirstIn.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "sdk/ExitBtnChecker.h"
#include "sdk/PellSDKManager.h"
#include "sdk/PellSdk.h"
#include "sdk/Platform.h"
#include "sdk/QuorloSdk.h"

namespace quorlo {

ENG_REGISTER_CLASS(eng::Component, "Quorlo.ExitBtnChecker", ExitBtnChecker);
ENG_REGISTER_CLASS(eng::Component, "Quorlo.FirstIn", FirstIn);

void RegisterSceneBehaviours() {
  // The registrations above ran at start-up; calling this only makes sure they were linked.
}

namespace {

// The publisher's bridge, when this build's channel goes through it.
PellSDKManager* Bridge() {
  auto* pell = dynamic_cast<PellSdk*>(QuorloSdk::Instance().Sdk());
  return pell ? pell->Manager() : nullptr;
}

}  // namespace

void FirstIn::Start() {
  if (s_instance && s_instance != this) {
    gameObject()->scene().Destroy(gameObject());
    return;
  }
  s_instance = this;
  // Outlives the scene it came with: a root that scene unloads pass over.
  transform()->SetParent(nullptr);
  gameObject()->set_keepAcrossSceneLoads(true);

  PellSDKManager* bridge = Bridge();
  if (!bridge) return;
  PellSDKInterface& api = bridge->Interface();
  api.OnLoginSuccess = [](const std::string&) {
    Platform::Info("登录成功,进入游戏...");
    if (PellSDKManager* now = Bridge()) now->submitExtraData(SampleRoleRecord("角色_ID"));
  };
  api.OnLoginFail = [] { Platform::Error("登录失败！"); };
  api.OnLoginOut = [] { Platform::Info("用户账号登出！"); };
  api.OnInitSDKSuccessful = [] { Platform::Info("初始化成功，登录游戏"); };
  api.OnInitSDKFail = [] { Platform::Info("SDK初始化失败！"); };
  api.OnSwitchAccount = [] {
    Platform::Error("切换账号成功！");
    Platform::Error("Account switching succeeded");
  };
  if (!bridge->IsLogin) bridge->ShowSplash(nullptr, nullptr, nullptr, nullptr);
}

void FirstIn::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

}  // namespace quorlo
