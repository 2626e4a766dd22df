/*
 * Defines a success and a failure event for each kind of table read. A loader acquires one from
 * the reference pool, fills in the fields and fires it, and the bus returns it to the pool after
 * dispatch. Handlers should therefore copy what they want to keep.
 */
#pragma once
// Events of the table services (config, dictionary, data tables): one asset read, or why it failed.
// UserData is the caller's own pointer, handed back so that a procedure can tell its reads apart.

#include <string>

#include "framework/GameEventArgs.h"

namespace fw {

class LoadConfigSuccessEventArgs final : public GameEventArgs {
 public:
  // The id is hashed from this name, so renaming the class changes the id.
  FW_EVENT_ID(LoadConfigSuccessEventArgs)
  std::string ConfigAssetName;
  float Duration = 0;  // seconds the load took
  void* UserData = nullptr;
  // Resets every field, so that a reused object carries nothing over from its previous event.
  // UserData is only nulled, not freed, as it belongs to the caller.
  void Clear() override {
    ConfigAssetName.clear();
    Duration = 0;
    UserData = nullptr;
  }
};

class LoadConfigFailureEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(LoadConfigFailureEventArgs)
  std::string ConfigAssetName;
  std::string ErrorMessage;
  void* UserData = nullptr;
  void Clear() override {
    ConfigAssetName.clear();
    ErrorMessage.clear();
    UserData = nullptr;
  }
};

class LoadDictionarySuccessEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(LoadDictionarySuccessEventArgs)
  std::string DictionaryAssetName;
  float Duration = 0;
  void* UserData = nullptr;
  void Clear() override {
    DictionaryAssetName.clear();
    Duration = 0;
    UserData = nullptr;
  }
};

class LoadDictionaryFailureEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(LoadDictionaryFailureEventArgs)
  std::string DictionaryAssetName;
  // Message of the failed load, or the reason the dictionary asset was rejected or could not be
  // parsed.
  std::string ErrorMessage;
  void* UserData = nullptr;
  void Clear() override {
    DictionaryAssetName.clear();
    ErrorMessage.clear();
    UserData = nullptr;
  }
};

class LoadDataTableSuccessEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(LoadDataTableSuccessEventArgs)
  std::string DataTableAssetName;
  float Duration = 0;
  void* UserData = nullptr;
  void Clear() override {
    DataTableAssetName.clear();
    Duration = 0;
    UserData = nullptr;
  }
};

class LoadDataTableFailureEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(LoadDataTableFailureEventArgs)
  std::string DataTableAssetName;
  std::string ErrorMessage;
  void* UserData = nullptr;
  void Clear() override {
    DataTableAssetName.clear();
    ErrorMessage.clear();
    UserData = nullptr;
  }
};

}  // namespace fw
