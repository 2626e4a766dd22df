#pragma once
// The adapter of a channel that has no adapter in this build: initialisation and login succeed at
// once, everything else is the adapter base's default.

#include "sdk/BaseSdk.h"

namespace quorlo {

class DemoSdk : public BaseSdk {
 public:
  static constexpr const char* kClassName = "Quorlo.DemoSdk";

  void OnCreate() override {}
  void InitSdk(Action success, Action fail) override;
  void LoginGoogle(LoginGoogleSuccess success, Action fail) override;
  void Login(Action success, Action fail) override;

 private:
  static void Log(const std::string& text);
};

}  // namespace quorlo
