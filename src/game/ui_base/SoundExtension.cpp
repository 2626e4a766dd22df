/*
 * Turns table ids into play requests for the sound manager, and carries the volume and mute of
 * sound groups to both the live group and the settings store. The row gives the asset name and the
 * mix values, and the caller gets back the serial id that the sound manager answers. The only
 * state kept between calls is the serial id of the current music: PlayMusic sets it, StopMusic
 * uses and clears it, and ResetRun just drops it. The volume and mute calls look their group up
 * first and change nothing when there is none.
 */
#include "game/ui_base/SoundExtension.h"

#include <cmath>
#include <string>

#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/BaseComponent.h"
#include "framework/DataTableComponent.h"
#include "framework/SettingComponent.h"
#include "framework/SoundComponent.h"
#include "game/data/DRMusic.h"
#include "game/data/DRSound.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

namespace {

// One null stands for a missing table component, a missing table and a missing row, so callers
// need a single check.
template <class Row>
const Row* FindRow(int id) {
  fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<Row>* table = tables ? tables->GetDataTable<Row>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

// Warns here for an empty or unknown name, so callers only have to leave on null.
fw::SoundGroup* FindGroup(std::string_view name) {
  if (name.empty()) {
    eng::log::Warning("Sound group is invalid.");
    return nullptr;
  }
  fw::SoundComponent* sound = GameEntry::Sound();
  fw::SoundGroup* group = sound ? sound->GetSoundGroup(std::string(name)) : nullptr;
  if (!group) eng::log::Warning("Sound group '{0}' is invalid.", name);
  return group;
}

// Run after each change of volume or mute; does nothing when there is no settings component.
void SaveSettings() {
  if (fw::SettingComponent* settings = GameEntry::Setting()) settings->Save();
}

}  // namespace

std::optional<int> SoundExtension::PlaySound(int soundId, bool withGameBase, fw::EntityLogic* bindingEntity,
                                             void* userData) {
  const DRSound* row = FindRow<DRSound>(soundId);
  if (!row) {
    eng::log::Warning("Can not load sound '{0}' from data table.", soundId);
    return std::nullopt;
  }
  fw::SoundComponent* sound = GameEntry::Sound();
  if (!sound) return std::nullopt;
  fw::PlaySoundParams params;
  params.priority = row->Priority();
  params.loop = row->Loop();
  params.volumeInSoundGroup = row->Volume();
  params.bindingEntity = bindingEntity;
  // The speed is read once, at the start: at game speed 2 the sound gets pitch 2. Without the flag
  // or the base component the pitch stays at the default of PlaySoundParams.
  if (withGameBase && GameEntry::Base()) {
    params.pitch = GameEntry::Base()->GameSpeed();
    // At game speed 0 the voice would be held for good; it goes on when the game does.
    params.resumeWithTimeScale = true;
  }
  return sound->PlaySound(AssetUtility::GetSoundAsset(row->AssetName()), std::string(Constant::Sound::SoundGroupSound),
                          Constant::AssetPriority::SoundAsset, params, userData);
}

std::optional<int> SoundExtension::PlayMusic(int musicId, void* userData) {
  // Must come before the new id is stored, because the old track can only be stopped by the id
  // held here. Its fade-out and the new track's fade-in both last FadeVolumeDuration, which makes
  // the cross fade.
  StopMusic();
  const DRMusic* row = FindRow<DRMusic>(musicId);
  if (!row) {
    eng::log::Warning("Can not load music '{0}' from data table.", musicId);
    return std::nullopt;
  }
  fw::SoundComponent* sound = GameEntry::Sound();
  if (!sound) return std::nullopt;
  fw::PlaySoundParams params;
  params.priority = 64;
  params.loop = true;
  params.volumeInSoundGroup = 1;
  params.fadeInSeconds = FadeVolumeDuration;
  // Kept so that the next StopMusic or PlayMusic can fade this track out.
  s_MusicSerialId =
      sound->PlaySound(AssetUtility::GetMusicAsset(row->AssetName()), std::string(Constant::Sound::SoundGroupMusic),
                       Constant::AssetPriority::MusicAsset, params, userData);
  return s_MusicSerialId;
}

void SoundExtension::StopMusic() {
  if (!s_MusicSerialId) return;
  if (fw::SoundComponent* sound = GameEntry::Sound()) sound->StopSound(*s_MusicSerialId, FadeVolumeDuration);
  // Cleared even when there is no sound component, so a second StopMusic does nothing.
  s_MusicSerialId.reset();
}

void SoundExtension::SetVolume(std::string_view soundGroupName, float volume) {
  fw::SoundGroup* group = FindGroup(soundGroupName);
  if (!group) return;
  // NaN and infinity are turned away before they reach the group or the store, so the old volume
  // stands in both.
  if (!std::isfinite(volume)) {
    eng::log::Warning("Volume {0} of sound group '{1}' is refused.", volume, soundGroupName);
    return;
  }
  group->SetVolume(volume);
  // The group keeps its volume within 0..1; the store holds what the group plays at.
  if (fw::SettingComponent* settings = GameEntry::Setting()) {
    // Read back from the group instead of using the argument: a request for 1.5 is stored as 1.
    settings->SetFloat(eng::Format(Constant::Setting::SoundGroupVolume, soundGroupName), group->Volume());
  }
  SaveSettings();
}

float SoundExtension::GetVolume(std::string_view soundGroupName) {
  const fw::SoundGroup* group = FindGroup(soundGroupName);
  return group ? group->Volume() : 0.0f;
}

// Stored under a key of its own, apart from the volume, so neither setting overwrites the other.
void SoundExtension::Mute(std::string_view soundGroupName, bool mute) {
  fw::SoundGroup* group = FindGroup(soundGroupName);
  if (!group) return;
  group->SetMute(mute);
  if (fw::SettingComponent* settings = GameEntry::Setting()) {
    settings->SetBool(eng::Format(Constant::Setting::SoundGroupMuted, soundGroupName), mute);
  }
  SaveSettings();
}

bool SoundExtension::IsMuted(std::string_view soundGroupName) {
  const fw::SoundGroup* group = FindGroup(soundGroupName);
  return group ? group->Mute() : true;
}

}  // namespace ashgrave
