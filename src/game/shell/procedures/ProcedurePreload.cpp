/*
 * Loads the config, the data tables and the dictionary, and waits for the SDK login and the
 * network time where they are needed. Each awaited item has an entry in _loadFlags, which its
 * success event or callback completes; OnUpdate moves on to the main procedure once all are
 * complete. Failures collect in failed_, leave their entry open and are shown on the loading form,
 * and the next touch or key starts them again. Subscriptions last from OnEnter to OnLeave.
 */
#include "game/shell/procedures/ProcedurePreload.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "framework/ConfigComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/LoadEvents.h"
#include "framework/LocalizationComponent.h"
#include "game/battle/EffectManager.h"
#include "game/battle/PopupManager.h"
#include "game/data/LoadDataTable.h"
#include "game/data/RemoteConfigHelper.h"
#include "game/shell/BuiltinDataComponent.h"
#include "game/shell/Constant.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageComponent.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {
namespace {
ProcedurePreload::Services g_services;
}

// Has to be called before the procedure is entered, as PreloadResources reads the services right
// away. The new set replaces the old one as a whole.
void ProcedurePreload::SetServices(Services services) { g_services = std::move(services); }

void ProcedurePreload::OnEnter(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnEnter(fsm);

  fw::EventComponent& events = *GameEntry::Event();
  // Start passes this procedure as user data, so loads begun by others are told apart and ignored.
  auto mine = [this](void* userData) { return userData == this; };
  // Unsubscribing needs both the event id and the token, so OnLeave gets them as pairs.
  auto subscribe = [&](int id, fw::EventComponent::Token token) { subscriptions_.emplace_back(id, token); };
  subscribe(fw::LoadConfigSuccessEventArgs::EventId,
            events.Subscribe<fw::LoadConfigSuccessEventArgs>([this, mine](const void*, const auto& e) {
              if (!mine(e.UserData)) return;
              // The name in the event must equal the path appended in PreloadResources, or the
              // entry stays open and preloading does not end.
              _loadFlags.Complete(e.ConfigAssetName);
              eng::log::Info("Load config '{0}' OK.", e.ConfigAssetName);
            }));
  subscribe(fw::LoadConfigFailureEventArgs::EventId,
            events.Subscribe<fw::LoadConfigFailureEventArgs>([this](const void*, const auto& e) {
              // No check of the user data here: Failed does it for all three kinds.
              Failed(Kind::Config, e.ConfigAssetName, e.ErrorMessage, e.UserData);
            }));
  subscribe(fw::LoadDataTableSuccessEventArgs::EventId,
            events.Subscribe<fw::LoadDataTableSuccessEventArgs>([this, mine](const void*, const auto& e) {
              if (!mine(e.UserData)) return;
              _loadFlags.Complete(e.DataTableAssetName);
              eng::log::Info("Load data table '{0}' OK.", e.DataTableAssetName);
            }));
  subscribe(fw::LoadDataTableFailureEventArgs::EventId,
            events.Subscribe<fw::LoadDataTableFailureEventArgs>([this](const void*, const auto& e) {
              Failed(Kind::DataTable, e.DataTableAssetName, e.ErrorMessage, e.UserData);
            }));
  subscribe(fw::LoadDictionarySuccessEventArgs::EventId,
            events.Subscribe<fw::LoadDictionarySuccessEventArgs>([this, mine](const void*, const auto& e) {
              if (!mine(e.UserData)) return;
              _loadFlags.Complete(e.DictionaryAssetName);
              eng::log::Info("Load dictionary '{0}' OK.", e.DictionaryAssetName);
            }));
  subscribe(fw::LoadDictionaryFailureEventArgs::EventId,
            events.Subscribe<fw::LoadDictionaryFailureEventArgs>([this](const void*, const auto& e) {
              Failed(Kind::Dictionary, e.DictionaryAssetName, e.ErrorMessage, e.UserData);
            }));
  subscribe(DateTimeEventArgs::EventId, events.Subscribe<DateTimeEventArgs>([this](const void*, const auto& e) {
    if (e.Status == DateTimeStatus::GotTime) OnGotTime();
  }));

  UIExtension::OpenLoadingForm(true, true, "", true);
  // Comes after the subscriptions, so a load that reports at once is still heard.
  PreloadResources();
}

void ProcedurePreload::PreloadResources() {
  // Drops entries and failures of an earlier stay. Below, each entry is appended before its load
  // starts, so an immediate answer finds it.
  _loadFlags.Clear();
  failed_.clear();

  // With the SDK switched off there is no entry, and preloading does not wait for a login.
  if (GameEntry::OpenSdk) {
    _loadFlags.Append("initSdk", false);
    InitSdk();
  }

  const std::string configPath = AssetUtility::GetDataFileAsset("DefaultConfig", false);
  _loadFlags.Append(configPath, false);
  Start({Kind::Config, "DefaultConfig", configPath});

  for (std::string_view name : _dataTableNames) {
    const std::string path = AssetUtility::GetDataFileAsset(std::string(name), true);
    _loadFlags.Append(path, false);
    Start({Kind::DataTable, std::string(name), path});
  }

  const std::string dictionaryPath = AssetUtility::GetDataFileAsset("Localization", false);
  _loadFlags.Append(dictionaryPath, false);
  Start({Kind::Dictionary, "Localization", dictionaryPath});

  // A supplied gotTime service takes the place of the date component. A time that is already known
  // adds no entry.
  if (g_services.gotTime) {
    if (!g_services.gotTime()) _loadFlags.Append("GotTime", false);
  } else if (DateTimeComponent* dateTime = GameEntry::DateTime(); dateTime && !dateTime->GotTime()) {
    _loadFlags.Append("GotTime", false);
    // A start that skipped the launch procedure would otherwise wait for a time nobody asked for.
    if (!dateTime->Requested()) dateTime->InitNetDateTime();
  }

  // No entries are appended for these three, so the change to the main procedure does not wait for
  // them.
  if (MessageComponent* message = GameEntry::Message()) message->Init();
  if (PopupManager* popups = PopupManager::I()) popups->PreloadAssets();
  if (EffectManager* effects = EffectManager::I()) effects->PreloadAssets();
}

// Two steps in a row: initialisation, then login, and only a successful login completes "initSdk".
// A failure of either ends in SdkFailed, and the retry runs both again.
void ProcedurePreload::InitSdk() {
  // Both services are checked up front, since login is called later from inside the callback.
  if (!g_services.initSdk || !g_services.login) {
    eng::log::Error("初始化sdk失败");
    SdkFailed();
    return;
  }
  g_services.initSdk(
      [this] {
        g_services.login([this] { _loadFlags.Complete("initSdk"); },
                         [this] {
                           MessageExtension::ShowTitleMessage("Server login failure, please try again later...", false);
                           eng::log::Error("登录sdk失败");
                           SdkFailed();
                         });
      },
      [this] {
        eng::log::Error("初始化sdk失败");
        SdkFailed();
      });
}

void ProcedurePreload::SdkFailed() {
  // One entry however often the SDK answers: a retry starts initialisation and login over.
  for (const Load& load : failed_)
    if (load.kind == Kind::Sdk) return;
  failed_.push_back({Kind::Sdk, "initSdk", "initSdk"});
}

// Serves first attempts and retries alike. It appends no entry, because a failed load still has
// its open one.
void ProcedurePreload::Start(const Load& load) {
  switch (load.kind) {
    case Kind::Config:
      GameEntry::Config()->ReadData(load.path, Constant::AssetPriority::ConfigAsset, this);
      break;
    case Kind::DataTable:
      DataTableExtension::LoadDataTable(*GameEntry::DataTable(), load.name, load.path, this);
      break;
    case Kind::Dictionary:
      GameEntry::Localization()->ReadData(load.path, Constant::AssetPriority::DictionaryAsset, this);
      break;
    case Kind::Sdk:
      InitSdk();
      break;
  }
}

// The entry in _loadFlags stays open, which keeps OnUpdate from moving on until a retry succeeds.
void ProcedurePreload::Failed(Kind kind, const std::string& path, const std::string& error, void* userData) {
  if (userData != this) return;
  switch (kind) {
    case Kind::Config:
      eng::log::Error("Can not load config '{0}' from '{1}' with error message '{2}'.", path, path, error);
      break;
    case Kind::DataTable:
      eng::log::Error("Can not load data table '{0}' from '{1}' with error message '{2}'.", path, path, error);
      break;
    case Kind::Dictionary:
      eng::log::Error("Can not load dictionary '{0}' from '{1}' with error message '{2}'.", path, path, error);
      break;
    case Kind::Sdk:
      break;
  }
  // The event carries only the path, but a table is loaded and destroyed by name. So the path of
  // each known table is built again and compared; the other kinds are retried by path alone.
  std::string name = path;
  if (kind == Kind::DataTable) {
    for (std::string_view table : _dataTableNames)
      if (AssetUtility::GetDataFileAsset(std::string(table), true) == path) name = table;
  }
  failed_.push_back({kind, name, path});
}

void ProcedurePreload::RetryFailedLoads() {
  // The list is moved out first, because Start can fail at once and add to failed_ while the loop
  // is running.
  std::vector<Load> retry = std::move(failed_);
  failed_.clear();
  // Lets a load that fails again bring the message back.
  failureShown_ = false;
  if (!retry.empty()) UIExtension::OpenLoadingForm(true, true, "", false);
  for (const Load& load : retry) {
    // What a failed read left behind goes first, so the retry starts clean.
    switch (load.kind) {
      case Kind::Config:
        // Clears every config value, which one read of the default config restores.
        GameEntry::Config()->RemoveAllConfigs();
        break;
      case Kind::DataTable:
        // The table is registered under its name with "DR" in front: for a name Foo it is DRFoo.
        GameEntry::DataTable()->DestroyDataTable("DR" + load.name);
        break;
      case Kind::Dictionary:
        // The dictionary may not repeat a key, so the built-in texts are read again before it.
        GameEntry::Localization()->RemoveAllRawStrings();
        GameEntry::BuiltinData()->InitDefaultDictionary();
        break;
      case Kind::Sdk:
        break;
    }
    eng::log::Info("Retry loading '{0}'.", load.path);
    Start(load);
  }
}

void ProcedurePreload::OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(fsm, elapseSeconds, realElapseSeconds);
  if (HasLoadFailed()) {
    // The loading screen says so and the next touch or key tries the failed loads again.
    const eng::Input* input = eng::Input::Current();
    // Input counts only from the update after the message was shown, so a touch made in the frame
    // of the failure does not retry unseen.
    if (failureShown_ && input && input->AnyKeyDownOrTouch()) {
      RetryFailedLoads();
    } else if (!failureShown_) {
      failureShown_ = true;
      // The bar stops where it is and the text says what happened: missing files first, since
      // they are the player's to mend; else the service that did not answer.
      bool filesFailed = false;
      // A failed table together with a failed SDK gives "Preload.LoadFailed"; the SDK alone gives
      // "Preload.SdkFailed".
      for (const Load& load : failed_) filesFailed = filesFailed || load.kind != Kind::Sdk;
      const fw::LocalizationComponent* localization = GameEntry::Localization();
      const char* key = filesFailed ? "Preload.LoadFailed" : "Preload.SdkFailed";
      UIExtension::OpenLoadingForm(false, true, localization ? localization->GetString(key) : "", false);
    }
  }
  // The only way out: a failed load keeps its entry open, so this also holds the procedure back
  // while a failure is on screen.
  if (!_loadFlags.Completed()) return;
  RemoteConfigHelper::Init();
  // The pending tutorials start here with the tutorial service.
  fsm.ChangeState<ProcedureMain>();
}

void ProcedurePreload::OnLeave(fw::ProcedureOwner& fsm, bool isShutdown) {
  ProcedureBase::OnLeave(fsm, isShutdown);
  // The handlers capture this procedure and would go on reacting to load events after it was left.
  if (fw::EventComponent* events = GameEntry::Event())
    for (auto [id, token] : subscriptions_) events->Unsubscribe(id, token);
  // Emptied so that a later stay does not unsubscribe old tokens again.
  subscriptions_.clear();
}

}  // namespace ashgrave
