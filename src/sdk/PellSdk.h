#pragma once
// The adapter of the publisher channel Pell: maps the SDK operations onto the publisher bridge, and
// reports each advertisement's show, failure, click and close to the named ad handlers.
// Login answers success at once; the host's own login answers only resubmit the role record.

#include <memory>
#include <string>

#include "sdk/ActionHandler.h"
#include "sdk/BaseSdk.h"
#include "sdk/PellSDKManager.h"

namespace quorlo {

class HostActivity;

class PellSdk : public BaseSdk {
 public:
  static constexpr const char* kClassName = "Quorlo.PellSdk";

  PellSdk();
  ~PellSdk() override;

  // The bridge; null before OnCreate.
  PellSDKManager* Manager() { return manager_.get(); }

  void OnCreate() override;
  void InitSdk(Action success, Action fail) override;
  void Login(Action success, Action fail) override;
  void ShowVideo(const std::string& sceneName, Action success, Action fail) override;
  bool HasVideo() override;
  bool HasInters() override;
  void ShowInters(const std::string& scene, Action onClose) override;
  void ShowBanner(BannerType bannerType) override;
  void HideBanner() override;
  bool HasBigNative() override;
  void HideBigNative() override;
  void ShowBigNative(const std::string& scene) override;
  void ShowFloatIconAd(float posX, float posY) override;
  void HideFloatIcon() override;
  bool IsSupportExitRetention() override;
  void PopUpExitRetention() override;
  bool HasExit() override;
  void Exit() override;
  ChannelName GetChannelName() override;
  bool HasGameCounsel() override;
  void TrackUserProperty(const KVItems& items) override;
  void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
  bool HasMoreGame() override;
  void OpenMoreGame() override;
  bool GetSpecialGameSwitch() override;

  void OnLoginResult(bool success);
  void OnLoginOut();

 private:
  PELLUserExtraData RoleRecord() const;

  ActionHandler<> _loginSuccess;
  ActionHandler<> _loginFail;
  HostActivity* _vantorPlayerJava = nullptr;
  bool insideLogin_ = false;
  std::unique_ptr<PellSDKManager> manager_;
};

}  // namespace quorlo
