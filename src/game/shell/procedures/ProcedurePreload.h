#pragma once
// Loads everything the game needs before the main menu: the configuration, the seventeen data
// tables and the dictionary, each under a completion flag named by its asset path, and, while SDK
// calls are on, the SDK's initialisation and login. A failed load is logged and keeps its flag open;
// RetryFailedLoads starts the failed ones again; the loading screen offers it on the next touch.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/EventComponent.h"
#include "game/shell/procedures/ProcedureBase.h"
#include "game/ui_base/LoadFlags.h"

namespace ashgrave {

class ProcedurePreload : public ProcedureBase {
 public:
  // Tables in load order.
  static constexpr std::array<std::string_view, 17> _dataTableNames = {
      "UIForm",         "Music",      "Sound",           "Item",    "AdvancedItem",    "Level",
      "ChallengeLevel", "Round",      "ChallengeRound",  "Monster", "Ability",         "ChallengeBuff",
      "Entity",         "UpgradeExp", "ItemUpgradeCost", "Guide",   "ShopChestUpgrade"};

  // What preloading asks of services that live outside the shell. Each is optional.
  struct Services {
    // The SDK's initialisation and its login, each answering through one of its two callbacks.
    std::function<void(std::function<void()> onSuccess, std::function<void()> onFailure)> initSdk;
    std::function<void(std::function<void()> onSuccess, std::function<void()> onFailure)> login;
    // Whether the network time is already known, in place of the date-time component (tests).
    std::function<bool()> gotTime;
  };
  static void SetServices(Services services);

  const LoadFlags& Flags() const { return _loadFlags; }
  bool HasLoadFailed() const { return !failed_.empty(); }
  void RetryFailedLoads();
  // The network time has arrived.
  void OnGotTime() { _loadFlags.Complete("GotTime"); }

 protected:
  void OnEnter(fw::ProcedureOwner& fsm) override;
  void OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& fsm, bool isShutdown) override;

 private:
  enum class Kind { Config, DataTable, Dictionary, Sdk };
  struct Load {
    Kind kind;
    std::string name;  // table name for data tables
    std::string path;  // the flag's name
  };

  void PreloadResources();
  void InitSdk();
  void SdkFailed();
  void Start(const Load& load);
  void Failed(Kind kind, const std::string& path, const std::string& error, void* userData);

  LoadFlags _loadFlags;
  std::vector<Load> failed_;
  bool failureShown_ = false;
  std::vector<std::pair<int, fw::EventComponent::Token>> subscriptions_;
};

}  // namespace ashgrave
