#pragma once
// A particle emitter for the battle's effects. It runs on game time: emission over time and at
// bursts within each cycle of `duration`, particles that move under gravity and change colour and
// size over their life, and a stop that lets the living particles finish. Each particle is a quad
// of the sprite, or a soft dot without one. Random values come from the engine's random source.
//
// Per particle the source is asked, in this order: lifetime, speed, size, colour mix, emission
// angle, emission radius (floats over their ranges; a range of one value still draws).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BatchedGraphic.h"

namespace eng {

class Random;

struct FloatRange {
  float min = 0;
  float max = 0;
};

// Keys over normalised life (0..1), linear between them; the ends hold outside the keys.
struct ColorKey {
  float time = 0;
  Color color = Color::White();
};
struct FloatKey {
  float time = 0;
  float value = 1;
};

class ParticleSystem : public BatchedGraphic {
 public:
  enum class Space { Local, World };
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 0;
  };
  struct Particle {
    Vector2 position;  // in the simulation space
    Vector2 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
  };

  // Settings; change them while stopped.
  float duration = 5;  // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime{5, 5};
  FloatRange startSpeed{5, 5};
  FloatRange startSize{1, 1};
  Color startColorMin = Color::White();  // each particle's colour is a random mix of the two
  Color startColorMax = Color::White();
  Vector2 gravity;               // units per second squared, in the simulation space
  float rateOverTime = 10;       // particles per second while emitting
  std::vector<Burst> bursts;     // fired once per cycle each
  FloatRange emitAngle{0, 360};  // degrees counter-clockwise from the object's +x
  float emitRadius = 0;          // particles start up to this far out along their direction
  int maxParticles = 1000;
  Space simulationSpace = Space::Local;
  std::vector<ColorKey> colorOverLifetime;  // multiplies the start colour; none: unchanged
  std::vector<FloatKey> sizeOverLifetime;   // multiplies the start size; none: unchanged
  std::shared_ptr<const Sprite> sprite;     // null: the soft dot

  // Starts emitting from the beginning of a cycle; nothing while already playing.
  void Play();
  // Stops emitting; living particles finish their lives.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emits `count` particles now (bounded by maxParticles), playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  // Runs once each time the system was alive and then is not: stopped (or its single cycle ended)
  // and its last particle gone. Effect objects use it to hide themselves.
  std::function<void(ParticleSystem&)> onComplete;

  // Uses this source in place of the engine's (tests); not owned.
  void SetRandom(Random* random) { random_ = random; }

  // Advances the system by `dt` seconds of game time (the scene calls it through Update).
  void Simulate(float dt);

  void PopulateBatches(std::vector<MeshBatch>& out) override;

  // "duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize" (a number or
  // [min, max]), "startColor" (a colour or [colour, colour]), "gravity" ([x, y]), "rateOverTime",
  // "bursts" ([{"time", "count"}]), "emitAngle" ([min, max]), "emitRadius", "maxParticles",
  // "simulationSpace" ("Local" or "World"), "colorOverLifetime" ([{"time", "color"}]),
  // "sizeOverLifetime" ([{"time", "value"}]), "sprite" (a path), and those of BatchedGraphic.
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update(const Time& time) override;

 private:
  Random& RandomSource();
  void EmitOne(Random& random);
  void EmitOverCycle(float from, float to);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool wasAlive_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  Random* random_ = nullptr;
  std::string spritePath_;
};

}  // namespace eng
