#pragma once
// Events of the UI form manager. UserData is the pointer given to OpenUIForm or CloseUIForm.

#include <string>

#include "engine/Ref.h"
#include "framework/GameEventArgs.h"
#include "framework/UIFormLogic.h"

namespace fw {

class OpenUIFormSuccessEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(OpenUIFormSuccessEventArgs)
  int SerialId = 0;
  std::string UIFormAssetName;
  eng::Ref<UIFormLogic> UIForm;  // null if the form was closed before the event was dispatched
  float Duration = 0;            // seconds from the open call to the template's arrival
  void* UserData = nullptr;
  void Clear() override {
    SerialId = 0;
    UIFormAssetName.clear();
    UIForm = nullptr;
    Duration = 0;
    UserData = nullptr;
  }
};

class OpenUIFormFailureEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(OpenUIFormFailureEventArgs)
  int SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  bool PauseCoveredUIForm = false;
  std::string ErrorMessage;
  void* UserData = nullptr;
  void Clear() override {
    SerialId = 0;
    UIFormAssetName.clear();
    UIGroupName.clear();
    PauseCoveredUIForm = false;
    ErrorMessage.clear();
    UserData = nullptr;
  }
};

class CloseUIFormCompleteEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(CloseUIFormCompleteEventArgs)
  int SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  void* UserData = nullptr;
  void Clear() override {
    SerialId = 0;
    UIFormAssetName.clear();
    UIGroupName.clear();
    UserData = nullptr;
  }
};

}  // namespace fw
