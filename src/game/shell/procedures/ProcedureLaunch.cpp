/*
 * Prepares what the later procedures build on: build information, network time, language, resource
 * variant, sound volumes and the built-in texts. All of it happens in OnEnter; the first update
 * then picks the next procedure. ChangeByResourceMode is a free function that needs only the state
 * machine.
 */
#include "game/shell/procedures/ProcedureLaunch.h"

#include "engine/Log.h"
#include "framework/BaseComponent.h"
#include "framework/DebuggerComponent.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "game/services/TrackHelper.h"
#include "game/shell/BuiltinDataComponent.h"
#include "game/shell/Constant.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureInitResources.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/ui_base/SoundExtension.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {

void ProcedureLaunch::OnEnter(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnEnter(fsm);

  GameEntry::BuiltinData()->InitBuildInfo();
  // The preload procedure waits for this time and asks for it itself only if nobody has.
  GameEntry::DateTime()->InitNetDateTime();

  fw::LocalizationComponent& localization = *GameEntry::Localization();
  // Two languages are supported: a system set to French, for example, gets English and the variant
  // "en-us".
  const fw::Language language = localization.SystemLanguage() == fw::Language::ChineseSimplified
                                    ? fw::Language::ChineseSimplified
                                    : fw::Language::English;
  localization.SetLanguage(language);
  eng::log::Info("Init language settings complete, current language is '{0}'.", fw::LanguageName(language));

  // Follows the language chosen above, not the system's, so texts and resource variant agree.
  const char* variant = language == fw::Language::ChineseSimplified ? "zh-cn" : "en-us";
  GameEntry::Resource()->SetCurrentVariant(variant);
  eng::log::Info("Init current variant complete.current variant :{0}.", variant);

  // Setting a volume also writes it back, so the store holds both from the first run on.
  fw::SettingComponent& settings = *GameEntry::Setting();
  // A volume that was not stored yet counts as 1.
  SoundExtension::SetVolume(Constant::Sound::SoundGroupMusic, settings.GetFloat(Constant::Setting::MusicVolume, 1));
  SoundExtension::SetVolume(Constant::Sound::SoundGroupSound, settings.GetFloat(Constant::Setting::SoundVolume, 1));
  eng::log::Info("Init sound settings complete.");

  // The developer window joins here once it is built; an open debugger overlay switches SDK logging on.
  if (fw::DebuggerComponent* debugger = GameEntry::Debugger(); debugger && debugger->ActiveWindow())
    quorlo::QuorloSdk::LOG_MODE = true;

  // Preload reads these texts again when it retries a failed dictionary.
  GameEntry::BuiltinData()->InitDefaultDictionary();
  TrackHelper::loadBegin();
}

void ProcedureLaunch::OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(fsm, elapseSeconds, realElapseSeconds);
  // Called here and not in OnEnter, so the setup above is finished before the procedure changes.
  ChangeByResourceMode(fsm);
}

// Editor mode is tested first and wins over any resource mode: it goes straight to preloading,
// without indexing packaged resources.
void ChangeByResourceMode(fw::ProcedureOwner& fsm) {
  if (GameEntry::Base()->EditorResourceMode()) {
    eng::log::Info("Editor resource mode detected.");
    fsm.ChangeState<ProcedurePreload>();
  } else if (GameEntry::Resource()->GetResourceMode() == fw::ResourceMode::Package) {
    eng::log::Info("Package resource mode detected.");
    fsm.ChangeState<ProcedureInitResources>();
  } else {
    // Resource packs are not updated from a server yet: updatable content is read as a package.
    eng::log::Info("Updatable resource mode detected.");
    fsm.ChangeState<ProcedureInitResources>();
  }
}

}  // namespace ashgrave
