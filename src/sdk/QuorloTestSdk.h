#pragma once
// The adapter of the channel Test: everything it offers succeeds, and it writes its lines to the
// information log whatever the SDK log switch.

#include "sdk/BaseSdk.h"

namespace quorlo {

class QuorloTestSdk : public BaseSdk {
 public:
  static constexpr const char* kClassName = "Quorlo.QuorloTestSdk";

  void OnCreate() override;
  void InitSdk(Action success, Action fail) override;
  void LoginGoogle(LoginGoogleSuccess success, Action fail) override;
  void Login(Action success, Action fail) override;
  void ShowVideo(const std::string& sceneName, Action success, Action fail) override;
  bool HasVideo() override;
  bool CanShareRecord() override;
  void ShareRecord(Action success, TextAction fail, Action cancel, const std::string& title,
                   const std::vector<std::string>& topics) override;
  void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                ShareResultAction result) override;
};

}  // namespace quorlo
