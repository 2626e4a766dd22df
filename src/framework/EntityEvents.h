#pragma once
// Events of the entity manager. UserData is the value given to ShowEntity or HideEntity.

#include <any>
#include <string>

#include "engine/Ref.h"
#include "framework/EntityLogic.h"
#include "framework/GameEventArgs.h"

namespace fw {

class ShowEntitySuccessEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(ShowEntitySuccessEventArgs)
  int EntityId = 0;
  std::string EntityLogicClass;
  eng::Ref<EntityLogic> Entity;  // null if the entity was hidden and destroyed before the dispatch
  float Duration = 0;            // seconds from the show call to the entity being shown
  std::any UserData;
  void Clear() override {
    EntityId = 0;
    EntityLogicClass.clear();
    Entity = nullptr;
    Duration = 0;
    UserData.reset();
  }
};

class ShowEntityFailureEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(ShowEntityFailureEventArgs)
  int EntityId = 0;
  std::string EntityLogicClass;
  std::string EntityAssetName;
  std::string EntityGroupName;
  std::string ErrorMessage;
  std::any UserData;
  void Clear() override {
    EntityId = 0;
    EntityLogicClass.clear();
    EntityAssetName.clear();
    EntityGroupName.clear();
    ErrorMessage.clear();
    UserData.reset();
  }
};

class HideEntityCompleteEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(HideEntityCompleteEventArgs)
  int EntityId = 0;
  std::string EntityAssetName;
  std::string EntityGroupName;
  std::any UserData;
  void Clear() override {
    EntityId = 0;
    EntityAssetName.clear();
    EntityGroupName.clear();
    UserData.reset();
  }
};

}  // namespace fw
