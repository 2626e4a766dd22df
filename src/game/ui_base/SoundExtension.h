#pragma once
// Sounds and music by table id, through the Sound and Music tables and the sound manager, and the
// volume and mute of the sound groups, kept in the settings store.

#include <optional>
#include <string_view>

namespace fw {
class EntityLogic;
}

namespace ashgrave {

class SoundExtension {
 public:
  // The cross fade between two music tracks, seconds.
  static constexpr float FadeVolumeDuration = 1.0f;

  // Plays a Sound row in the group "Sound". With withGameBase the pitch is the game speed, so a sped-up
  // battle sounds faster; a sound started while the game is paused waits and goes on with the game.
  // With an entity the sound belongs to it and ends once the entity is hidden. None, with a warning,
  // for an id without a row.
  static std::optional<int> PlaySound(int soundId, bool withGameBase = false, fw::EntityLogic* bindingEntity = nullptr,
                                      void* userData = nullptr);

  // Stops the current music with a fade, then plays the Music row looping in the group "Music" with a
  // fade-in. None, with a warning, for an id without a row (the old music still stops).
  static std::optional<int> PlayMusic(int musicId, void* userData = nullptr);
  static void StopMusic();

  // Group settings, stored at once under "Setting.{0}Volume" / "Setting.{0}Muted". An empty or unknown
  // group warns; GetVolume then answers 0 and IsMuted true.
  static void SetVolume(std::string_view soundGroupName, float volume);
  static float GetVolume(std::string_view soundGroupName);
  static void Mute(std::string_view soundGroupName, bool mute);
  static bool IsMuted(std::string_view soundGroupName);

  // Forgets the playing music (the end of a run; its sound manager goes with it).
  static void ResetRun() { s_MusicSerialId.reset(); }
  static std::optional<int> MusicSerialId() { return s_MusicSerialId; }

 private:
  static inline std::optional<int> s_MusicSerialId;
};

}  // namespace ashgrave
