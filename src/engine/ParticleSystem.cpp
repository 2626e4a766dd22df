/*
 * Each update ages and moves the living particles, drops the expired ones, emits for the time that
 * passed and then checks for completion. Emission over time turns a slice of the cycle into a
 * whole count, which goes through the same capped path as a manual emit. Drawing reads the
 * particle list without changing it and works out colour and size from each particle's age. A flag
 * remembers that the system was alive, so that completion is reported once per run.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"

namespace eng {

namespace {

// Keys must be in ascending time. With values 1 at 0.2 and 3 at 0.6, t = 0.3 is a quarter of the
// way and gives 1.5. Two keys at the same time make a step: the first holds at that instant, the
// second starts right after it.
template <class Key, class Value, class Lerp>
Value Evaluate(const std::vector<Key>& keys, float t, Value fallback, Value Key::*field, Lerp lerp) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().*field;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.time - a.time;
      return lerp(a.*field, b.*field, span > 0 ? (t - a.time) / span : 1.0f);
    }
  }
  return keys.back().*field;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A number or [min, max].
void ReadRange(const nlohmann::json& props, std::string_view key, FloatRange& out) {
  auto it = props.find(key);
  if (it == props.end()) return;
  if (it->is_number()) {
    // A single number becomes a range of one value.
    out.min = out.max = it->get<float>();
  } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    out.min = (*it)[0].get<float>();
    out.max = (*it)[1].get<float>();
  } else {
    log::Warning("'{0}' needs a number or [min, max]; the default is kept.", key);
  }
}

}  // namespace

// A source that was set wins over the engine's. Without either, all systems share one fixed-seed
// sequence.
Random& ParticleSystem::RandomSource() {
  if (random_) return *random_;
  if (Engine* engine = Engine::Current()) return engine->GetRandom();
  static SeededRandom fallback(1);
  return fallback;
}

// Living particles stay. Marking the system alive here lets a run that never emits a particle
// still report its completion.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  wasAlive_ = true;
  time_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

// Does not stop emission. If the system was already stopped, the next Simulate reports completion.
void ParticleSystem::Clear() { particles_.clear(); }

// Particles beyond the cap are dropped, not postponed. Setting the flag lets an emit on a stopped
// system end in onComplete too.
void ParticleSystem::Emit(int count) {
  Random& random = RandomSource();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne(random);
  if (!particles_.empty()) wasAlive_ = true;
}

// Each draw is its own statement so that the order is fixed; moving one changes what a seeded
// source gives to all that follow.
void ParticleSystem::EmitOne(Random& random) {
  Particle p;
  p.lifetime = random.Range(startLifetime.min, startLifetime.max);
  const float speed = random.Range(startSpeed.min, startSpeed.max);
  p.size = random.Range(startSize.min, startSize.max);
  p.color = Mix(startColorMin, startColorMax, random.Range(0.0f, 1.0f));
  const float angle = random.Range(emitAngle.min, emitAngle.max) * std::numbers::pi_v<float> / 180.0f;
  // Uniform along the radius, not over the area, so particles are denser near the centre.
  const float radius = emitRadius * random.Range(0.0f, 1.0f);
  const Vector2 dir{std::cos(angle), std::sin(angle)};
  p.position = dir * radius;
  p.velocity = dir * speed;
  if (simulationSpace == Space::World) {
    // Born where the emitter stands now, then free of it.
    const Transform* t = transform();
    const Vector2 origin = t->TransformPoint(Vector3::Zero()).xy();
    const Vector2 at = t->TransformPoint(Vector3(p.position)).xy();
    // Subtracting the origin removes the translation and normalising removes the scale: an emitter
    // scaled by 2 places particles twice as far out, but their speed stays in world units.
    const Vector2 worldDir = (t->TransformPoint(Vector3(dir)).xy() - origin).Normalized();
    p.position = at;
    p.velocity = worldDir * speed;
  }
  particles_.push_back(p);
}

// The slice includes `from` but not `to`, so a burst on the border of two slices fires once. A
// burst at or after the cycle's end never fires.
void ParticleSystem::EmitOverCycle(float from, float to) {
  int count = 0;
  for (const Burst& b : bursts)
    if (b.time >= from && b.time < to) count += b.count;
  // The fraction is carried over: at 10 per second and 0.016 s steps the debt grows by 0.16,
  // reaches 1.12 on the seventh step, emits one and keeps 0.12.
  emitDebt_ += std::max(rateOverTime, 0.0f) * (to - from);
  const float whole = std::floor(emitDebt_);
  emitDebt_ -= whole;
  count += static_cast<int>(whole);
  if (count > 0) Emit(count);
}

void ParticleSystem::Simulate(float dt) {
  // Written this way so that NaN also becomes 0. A zero step still removes expired particles and
  // checks completion.
  if (!(dt > 0)) dt = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removal comes before emission, so the freed places count towards maxParticles. New particles
  // first move on the next call.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && dt > 0) {
    // The lower bound keeps the loop below finite when duration is 0.
    const float cycle = std::max(duration, 1e-3f);
    float from = time_;
    float to = time_ + dt;
    if (looping) {
      // A step may cross the end of one or more cycles: with a cycle of 5, time 4.9 and a step of
      // 0.3, the slices are 4.9 to 5 and 0 to about 0.2.
      while (to >= cycle) {
        EmitOverCycle(from, cycle);
        from = 0;
        to -= cycle;
      }
      EmitOverCycle(from, to);
      time_ = to;
    } else {
      to = std::min(to, cycle);
      EmitOverCycle(from, to);
      time_ = to;
      if (time_ >= cycle) playing_ = false;
    }
  }

  if (wasAlive_ && !IsAlive()) {
    // Cleared before the call, so a callback that plays or emits again can set it for the new run.
    wasAlive_ = false;
    if (onComplete) onComplete(*this);
  }
}

void ParticleSystem::PopulateBatches(std::vector<MeshBatch>& out) {
  if (particles_.empty()) return;
  const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : SoftDotTexture().get();
  Rect uv{0, 0, 1, 1};
  if (sprite && sprite->texture) {
    const float tw = static_cast<float>(sprite->texture->width());
    const float th = static_cast<float>(sprite->texture->height());
    // Pixels to texture fractions: x 64 and width 32 in a texture 256 wide give 0.25 and 0.125.
    uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
  }
  MeshBatch& batch = out.emplace_back();
  batch.texture = texture;
  batch.mesh.vertices.reserve(particles_.size() * 4);
  batch.mesh.indices.reserve(particles_.size() * 6);
  const Transform* t = transform();
  for (const Particle& p : particles_) {
    const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const Color tint = Evaluate(colorOverLifetime, life, Color::White(), &ColorKey::color, Mix);
    const float scale = Evaluate(sizeOverLifetime, life, 1.0f, &FloatKey::value,
                                 [](float a, float b, float k) { return a + (b - a) * k; });
    const float half = p.size * scale * 0.5f;
    // A size curve that reaches 0 hides the particle without ending its life.
    if (half <= 0) continue;
    // The mesh is in the object's own space, so world particles are brought back into it.
    const Vector2 at =
        simulationSpace == Space::World ? t->InverseTransformPoint(Vector3(p.position)).xy() : p.position;
    batch.mesh.AddQuad({at.x - half, at.y - half, half * 2, half * 2}, uv, p.color * tint * color_);
  }
}

void ParticleSystem::Awake() {
  // A sprite already assigned wins over the loaded path.
  if (!sprite && !spritePath_.empty())
    RequestSprite(spritePath_, [this](std::shared_ptr<const Sprite> s) { sprite = std::move(s); });
}

void ParticleSystem::OnEnable() {
  if (!playOnAwake) return;
  // Every activation starts the effect afresh.
  Clear();
  // Play does nothing while playing, so the flag is dropped first to force a restart.
  playing_ = false;
  Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
  // Being switched off is not a completion: without this, a later Simulate would call onComplete.
  wasAlive_ = false;
}

void ParticleSystem::Update(const Time& time) { Simulate(time.deltaTime); }

void ParticleSystem::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  BatchedGraphic::Load(props, ctx);
  ReadProperty(props, "duration", duration);
  ReadProperty(props, "looping", looping);
  ReadProperty(props, "playOnAwake", playOnAwake);
  ReadRange(props, "startLifetime", startLifetime);
  ReadRange(props, "startSpeed", startSpeed);
  ReadRange(props, "startSize", startSize);
  ReadRange(props, "emitAngle", emitAngle);
  if (auto it = props.find("startColor"); it != props.end()) {
    // A first element that is a number means one colour written as an array, not a pair of
    // colours.
    if (it->is_array() && it->size() == 2 && !(*it)[0].is_number()) {
      // ReadProperty looks values up by key, so the two elements get temporary names.
      nlohmann::json pair = {{"a", (*it)[0]}, {"b", (*it)[1]}};
      ReadProperty(pair, "a", startColorMin);
      ReadProperty(pair, "b", startColorMax);
    } else if (ReadProperty(props, "startColor", startColorMin)) {
      startColorMax = startColorMin;
    }
  }
  ReadProperty(props, "gravity", gravity);
  ReadProperty(props, "rateOverTime", rateOverTime);
  ReadProperty(props, "emitRadius", emitRadius);
  ReadProperty(props, "maxParticles", maxParticles);
  std::string space;
  if (ReadProperty(props, "simulationSpace", space))
    simulationSpace = text::EqualsIgnoreCase(space, "World") ? Space::World : Space::Local;
  if (auto it = props.find("bursts"); it != props.end() && it->is_array()) {
    // A list in the template replaces the current one instead of adding to it.
    bursts.clear();
    for (const auto& b : *it) {
      if (!b.is_object()) continue;
      Burst burst;
      ReadProperty(b, "time", burst.time);
      ReadProperty(b, "count", burst.count);
      bursts.push_back(burst);
    }
  }
  if (auto it = props.find("colorOverLifetime"); it != props.end() && it->is_array()) {
    colorOverLifetime.clear();
    for (const auto& k : *it) {
      if (!k.is_object()) continue;
      ColorKey key;
      ReadProperty(k, "time", key.time);
      ReadProperty(k, "color", key.color);
      colorOverLifetime.push_back(key);
    }
    // Evaluate relies on this order; the stable sort keeps keys of equal time as written, which
    // decides the direction of a step.
    std::stable_sort(colorOverLifetime.begin(), colorOverLifetime.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
  }
  if (auto it = props.find("sizeOverLifetime"); it != props.end() && it->is_array()) {
    sizeOverLifetime.clear();
    for (const auto& k : *it) {
      if (!k.is_object()) continue;
      FloatKey key;
      ReadProperty(k, "time", key.time);
      ReadProperty(k, "value", key.value);
      sizeOverLifetime.push_back(key);
    }
    std::stable_sort(sizeOverLifetime.begin(), sizeOverLifetime.end(),
                     [](const FloatKey& a, const FloatKey& b) { return a.time < b.time; });
  }
  // Only the path is stored here; Awake requests the sprite.
  ReadProperty(props, "sprite", spritePath_);
}

}  // namespace eng
