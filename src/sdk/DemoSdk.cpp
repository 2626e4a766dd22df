/*
 * Answers initialisation and both logins by calling success before the method returns, so a caller
 * must be ready for its callback to run inside its own call.
 */
#include "sdk/DemoSdk.h"

#include "engine/ClassRegistry.h"
#include "sdk/QuorloSdk.h"

namespace quorlo {

ENG_REGISTER_CLASS(BaseSdk, DemoSdk::kClassName, DemoSdk);

void DemoSdk::Log(const std::string& text) { QuorloSdk::Log("[DEMO_SDK] " + text); }

void DemoSdk::InitSdk(Action success, Action) {
  Log("InitSdk 直接成功");
  if (success) success();
}

void DemoSdk::LoginGoogle(LoginGoogleSuccess success, Action) {
  Log("Login 直接成功");
  if (success) success("68920042a3", "qokmrdwe");
}

void DemoSdk::Login(Action success, Action) {
  Log("Login 直接成功");
  if (success) success();
}

}  // namespace quorlo
