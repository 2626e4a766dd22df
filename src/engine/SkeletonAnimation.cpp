/*
 * Reads a JSON rig into shared bone, part and clip data, plays its clips on numbered tracks and
 * draws the posed parts as quads. An update advances the track times, swaps in queued entries that
 * are due, and then fires the start, complete and end callbacks. Drawing and bounds keep no pose
 * of their own: they sample the current entries anew, compose the bones parent first and place the
 * parts on them. Track entries point at clips inside the rig, so SetSkeletonData clears the tracks
 * before it lets the old rig go.
 */
#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Text.h"

namespace eng {

namespace {

// Valid track numbers are 0 to 15; the limit also bounds how far TrackAt grows the list.
constexpr int kMaxTracks = 16;

float Number(const nlohmann::json& object, const char* key, float fallback) {
  float v = fallback;
  ReadProperty(object, key, v);
  return v;
}

// Reads one channel's keys, skipping list items that are not objects. A null `yKey` marks a
// channel with a single value, such as rotation, which is kept in x.
std::vector<SkeletonData::Key> ReadKeys(const nlohmann::json& list, const char* xKey, const char* yKey,
                                        float fallback) {
  std::vector<SkeletonData::Key> keys;
  if (!list.is_array()) return keys;
  for (const auto& k : list) {
    if (!k.is_object()) continue;
    SkeletonData::Key key;
    key.time = std::max(Number(k, "time", 0), 0.0f);
    // The fallback is the channel's neutral value: a scale key that gives just x = 2 becomes (2,
    // 1), a translate key (2, 0).
    key.value = {Number(k, xKey, fallback), yKey ? Number(k, yKey, fallback) : 0};
    std::string curve;
    if (ReadProperty(k, "curve", curve) && text::EqualsIgnoreCase(curve, "stepped"))
      key.curve = SkeletonData::Curve::Stepped;
    keys.push_back(key);
  }
  // Sample and ClipEnd need ascending times. The stable sort keeps keys of equal time in list
  // order, so such a pair makes a sudden jump to the second value.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return keys;
}

std::vector<SkeletonData::ColorKey> ReadColorKeys(const nlohmann::json& list) {
  std::vector<SkeletonData::ColorKey> keys;
  if (!list.is_array()) return keys;
  for (const auto& k : list) {
    if (!k.is_object()) continue;
    SkeletonData::ColorKey key;
    key.time = std::max(Number(k, "time", 0), 0.0f);
    ReadProperty(k, "color", key.value);
    std::string curve;
    if (ReadProperty(k, "curve", curve) && text::EqualsIgnoreCase(curve, "stepped"))
      key.curve = SkeletonData::Curve::Stepped;
    keys.push_back(key);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return keys;
}

Vector2 Lerp(Vector2 a, Vector2 b, float k) { return a + (b - a) * k; }
Color Lerp(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

// Absent when there are no keys.
template <class KeyT>
auto Sample(const std::vector<KeyT>& keys, float t) -> std::optional<decltype(KeyT::value)> {
  // Holds the first value before the first key and the last value after the last one. Between
  // them, keys 10 at time 0 and 20 at time 1 give 12.5 at 0.25.
  if (keys.empty()) return std::nullopt;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t < keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      // The curve of the earlier key governs the span up to the next one.
      if (a.curve == SkeletonData::Curve::Stepped) return a.value;
      // The divisor is above zero: t has reached a.time here and is still below b.time, so keys of
      // equal time do not get this far.
      return Lerp(a.value, b.value, (t - a.time) / (b.time - a.time));
    }
  }
  return keys.back().value;
}

// The latest key time in the clip, read from the back of each sorted list; 0 for a clip without
// keys.
float ClipEnd(const SkeletonData::Clip& clip) {
  float end = 0;
  for (const auto& b : clip.bones)
    for (const auto* keys : {&b.translate, &b.rotate, &b.scale})
      if (!keys->empty()) end = std::max(end, keys->back().time);
  for (const auto& p : clip.parts)
    if (!p.color.empty()) end = std::max(end, p.color.back().time);
  return end;
}

// Where in its clip an entry is: wrapped for a loop, held at the end for a single play.
float ClipTime(const TrackEntry& e) {
  // Also keeps fmod from dividing by zero, which would give NaN; such a clip shows its pose at
  // time 0.
  if (e.duration <= 0) return 0;
  // With a duration of 2, a track time of 5 gives 1 in a loop and 2 in a single play.
  return e.loop ? std::fmod(e.trackTime, e.duration) : std::min(e.trackTime, e.duration);
}

}  // namespace

// The pointer leads into `clips`, so it is good for as long as the rig lives and the list is
// unchanged.
const SkeletonData::Clip* SkeletonData::FindClip(std::string_view name) const {
  for (const Clip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindPart(std::string_view name) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == name) return static_cast<int>(i);
  return -1;
}

// Builds the rig in the order bones, parts, clips, because the later ones name the earlier ones.
// Names are turned into indexes here, and an unknown one rejects the whole rig with a log line and
// null, so the drawing code can index without checks.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(const nlohmann::json& rig) {
  auto fail = [](std::string_view why) -> std::shared_ptr<const SkeletonData> {
    log::Error("The skeleton rig can not be read: {0}", why);
    return nullptr;
  };
  if (!rig.is_object()) return fail("it is not an object");
  auto data = std::make_shared<SkeletonData>();
  const auto bones = rig.find("bones");
  if (bones == rig.end() || !bones->is_array() || bones->empty()) return fail("it has no bones");
  for (const auto& b : *bones) {
    Bone bone;
    if (!b.is_object() || !ReadProperty(b, "name", bone.name) || bone.name.empty()) return fail("a bone has no name");
    if (data->FindBone(bone.name) >= 0) return fail("bone '" + bone.name + "' is named twice");
    std::string parent;
    if (ReadProperty(b, "parent", parent)) {
      // Looking among the bones read so far puts a parent at a lower index than its children and
      // rules out cycles. Pose depends on this order.
      bone.parent = data->FindBone(parent);
      if (bone.parent < 0) return fail("the parent of bone '" + bone.name + "' is not listed before it");
    }
    bone.position = {Number(b, "x", 0), Number(b, "y", 0)};
    bone.rotation = Number(b, "rotation", 0);
    bone.scale = {Number(b, "scaleX", 1), Number(b, "scaleY", 1)};
    data->bones.push_back(std::move(bone));
  }
  if (auto parts = rig.find("parts"); parts != rig.end()) {
    if (!parts->is_array()) return fail("'parts' is not a list");
    for (const auto& p : *parts) {
      if (!p.is_object()) return fail("a part is not an object");
      Part part;
      ReadProperty(p, "name", part.name);
      std::string bone;
      ReadProperty(p, "bone", bone);
      // A part that names no bone hangs on the first one, which exists because an empty bone list
      // was refused above.
      part.bone = bone.empty() ? 0 : data->FindBone(bone);
      if (part.bone < 0) return fail("part '" + part.name + "' hangs on unknown bone '" + bone + "'");
      ReadProperty(p, "sprite", part.sprite);
      part.position = {Number(p, "x", 0), Number(p, "y", 0)};
      part.rotation = Number(p, "rotation", 0);
      part.scale = {Number(p, "scaleX", 1), Number(p, "scaleY", 1)};
      part.size = {Number(p, "width", 0), Number(p, "height", 0)};
      ReadProperty(p, "color", part.color);
      data->parts.push_back(std::move(part));
    }
  }
  if (auto anims = rig.find("animations"); anims != rig.end()) {
    if (!anims->is_object()) return fail("'animations' is not an object of named clips");
    for (const auto& [name, a] : anims->items()) {
      if (!a.is_object()) return fail("clip '" + name + "' is not an object");
      Clip clip;
      clip.name = name;
      if (auto timelines = a.find("bones"); timelines != a.end() && timelines->is_object()) {
        for (const auto& [boneName, t] : timelines->items()) {
          BoneTimeline timeline;
          timeline.bone = data->FindBone(boneName);
          if (timeline.bone < 0) return fail("clip '" + name + "' keys unknown bone '" + boneName + "'");
          if (!t.is_object()) continue;
          if (auto k = t.find("translate"); k != t.end()) timeline.translate = ReadKeys(*k, "x", "y", 0);
          if (auto k = t.find("rotate"); k != t.end()) timeline.rotate = ReadKeys(*k, "angle", nullptr, 0);
          if (auto k = t.find("scale"); k != t.end()) timeline.scale = ReadKeys(*k, "x", "y", 1);
          clip.bones.push_back(std::move(timeline));
        }
      }
      if (auto timelines = a.find("parts"); timelines != a.end() && timelines->is_object()) {
        for (const auto& [partName, t] : timelines->items()) {
          PartTimeline timeline;
          // Part names are optional, so an empty key could match an unnamed part; it is treated as
          // unknown instead.
          timeline.part = partName.empty() ? -1 : data->FindPart(partName);
          if (timeline.part < 0) return fail("clip '" + name + "' keys unknown part '" + partName + "'");
          if (!t.is_object()) continue;
          if (auto k = t.find("color"); k != t.end()) timeline.color = ReadColorKeys(*k);
          clip.parts.push_back(std::move(timeline));
        }
      }
      clip.duration = ClipEnd(clip);
      // The time of the last key is the default. A given duration may be longer, to hold the end,
      // or shorter, to cut keys off.
      ReadProperty(a, "duration", clip.duration);
      clip.duration = std::max(clip.duration, 0.0f);
      data->clips.push_back(std::move(clip));
    }
  }
  return data;
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  // Must come before the rig is replaced: the end callbacks get entries that still point at clips
  // of the old one.
  ClearTracks();
  data_ = std::move(data);
  // One slot per part, at the same index. A null slot means no sprite has arrived; the part is
  // then drawn untextured if the rig gives it a size.
  partSprites_.assign(data_ ? data_->parts.size() : 0, nullptr);
  if (awoken_) RequestPartSprites();
}

void SkeletonAnimation::RequestPartSprites() {
  if (!data_) return;
  for (size_t i = 0; i < data_->parts.size(); ++i) {
    RequestSprite(data_->parts[i].sprite, [this, i, rig = data_](std::shared_ptr<const Sprite> s) {
      // An answer for a rig that has since been replaced is dropped. The captured pointer keeps
      // the old rig alive, so its address can not be reused and the comparison holds.
      if (data_ == rig && i < partSprites_.size()) partSprites_[i] = std::move(s);
    });
  }
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const { return data_ && data_->FindClip(name); }

bool SkeletonAnimation::ValidTrack(int track) const {
  if (track >= 0 && track < kMaxTracks) return true;
  log::Error("'{0}' has no animation track {1}.", name(), track);
  return false;
}

// The result points into `tracks_` and is good until the list grows, which a callback can cause by
// setting an animation on a higher track.
SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, bool create) {
  if (!ValidTrack(track)) return nullptr;
  if (static_cast<size_t>(track) >= tracks_.size()) {
    if (!create) return nullptr;
    tracks_.resize(static_cast<size_t>(track) + 1);
  }
  return &tracks_[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track, std::string_view clipName, bool loop, float delay) {
  const SkeletonData::Clip* clip = data_ ? data_->FindClip(clipName) : nullptr;
  if (!clip) {
    log::Error("'{0}' has no animation '{1}'.", name(), clipName);
    return nullptr;
  }
  auto entry = std::make_shared<TrackEntry>();
  entry->trackIndex = track;
  entry->animationName = clip->name;
  entry->loop = loop;
  entry->delay = delay;
  // Playback works with the entry's own duration, a copy of the clip's.
  entry->duration = clip->duration;
  entry->clip_ = clip;
  return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, std::string_view clipName, bool loop) {
  if (!ValidTrack(track)) return nullptr;
  // Made before the track is touched, so an unknown clip name leaves the current animation and the
  // queue as they were.
  auto entry = MakeEntry(track, clipName, loop, 0);
  if (!entry) return nullptr;
  Track& t = *TrackAt(track, true);
  t.queue.clear();
  // The new entry is in place before the end callback runs, so the callback can look it up or
  // replace it. `t` is not used after Fire, since the callback may grow `tracks_`.
  std::shared_ptr<TrackEntry> old = std::exchange(t.current, entry);
  if (old) Fire(*old, EventKind::End);
  StartIfDue(entry);
  return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, std::string_view clipName, bool loop,
                                                            float delay) {
  if (!ValidTrack(track)) return nullptr;
  auto entry = MakeEntry(track, clipName, loop, delay);
  if (!entry) return nullptr;
  Track& t = *TrackAt(track, true);
  if (!t.current) {
    // On an empty track the delay is a negative track time: a delay of 0.5 starts at -0.5, shows
    // no pose, and Advance sends the start event once it reaches 0.
    entry->trackTime = -std::max(delay, 0.0f);
    t.current = entry;
    StartIfDue(entry);
    return entry;
  }
  // The new entry follows the last one in line, and its start is measured on that entry's track
  // time.
  const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
  float end = last.duration;
  // Behind the playing entry of a looping clip: the end of the loop it is in.
  if (t.queue.empty() && last.loop && last.duration > 0 && last.trackTime > 0)
    end = last.duration * (std::floor(last.trackTime / last.duration) + 1);
  // In a loop of 2 now at 3, the running pass ends at 4, so a delay of 0.5 gives 4.5. A negative
  // delay starts before the end, but not before 0.
  entry->startAfter_ = std::max(end + delay, 0.0f);
  t.queue.push_back(entry);
  return entry;
}

// Queued entries go without any event, as they were not current. The track is already empty when
// the end callback runs.
void SkeletonAnimation::ClearTrack(int track) {
  Track* t = TrackAt(track, false);
  if (!t) return;
  t->queue.clear();
  if (std::shared_ptr<TrackEntry> old = std::move(t->current)) Fire(*old, EventKind::End);
}

void SkeletonAnimation::ClearTracks() {
  // By index and with the size read anew on each pass, because an end callback may grow `tracks_`.
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current;
}

std::string SkeletonAnimation::CurrentAnimationName(int track) const {
  auto entry = GetCurrent(track);
  return entry ? entry->animationName : std::string();
}

int SkeletonAnimation::AddListener(EventKind kind, Listener listener) {
  // Tokens come from one counter for the three kinds, so RemoveListener needs no kind.
  listeners_.push_back({nextToken_, kind, std::move(listener)});
  return nextToken_++;
}

int SkeletonAnimation::AddStartListener(Listener listener) {
  return AddListener(EventKind::Start, std::move(listener));
}

int SkeletonAnimation::AddCompleteListener(Listener listener) {
  return AddListener(EventKind::Complete, std::move(listener));
}

int SkeletonAnimation::AddEndListener(Listener listener) { return AddListener(EventKind::End, std::move(listener)); }

void SkeletonAnimation::RemoveListener(int token) {
  std::erase_if(listeners_, [token](const Registered& r) { return r.token == token; });
}

// Calls the entry's own callback first, then the listeners of this kind in the order they were
// added. The flags are set beforehand, so code reached from a callback already sees the entry as
// started or ended.
void SkeletonAnimation::Fire(TrackEntry& entry, EventKind kind) {
  if (kind == EventKind::Start) entry.started_ = true;
  if (kind == EventKind::End) entry.ended_ = true;
  // Copies: a callback may add or remove listeners, or replace the entry's own callbacks.
  auto own = kind == EventKind::Start ? entry.onStart : kind == EventKind::Complete ? entry.onComplete : entry.onEnd;
  if (own) own(entry);
  std::vector<Listener> listeners;
  // Gathered after the entry's own callback, whose changes to the list therefore count. A listener
  // removed by another listener still gets this event.
  for (const Registered& r : listeners_)
    if (r.kind == kind && r.listener) listeners.push_back(r.listener);
  for (auto& l : listeners) l(entry);
}

void SkeletonAnimation::StartIfDue(const std::shared_ptr<TrackEntry>& entry) {
  // A callback of the previous entry's end may already have replaced this one.
  if (entry->started_ || entry->ended_ || entry->trackTime < 0 || GetCurrent(entry->trackIndex) != entry) return;
  Fire(*entry, EventKind::Start);
}

void SkeletonAnimation::Advance(float dt) {
  dt *= timeScale;
  // Playback does not run backwards; written this way the test also stops NaN.
  if (!(dt > 0)) return;
  std::vector<std::pair<std::shared_ptr<TrackEntry>, EventKind>> events;
  for (Track& t : tracks_) {
    if (!t.current) continue;
    TrackEntry& e = *t.current;
    const float before = e.trackTime;
    e.trackTime += dt * std::max(e.timeScale, 0.0f);
    const float after = e.trackTime;
    if (after >= 0) {
      if (!e.started_) events.emplace_back(t.current, EventKind::Start);
      bool completed = false;
      // A clip without length completes once, on the first advance in which it is due.
      if (e.duration <= 0) {
        completed = !e.completedOnce_;
      } else if (e.loop) {
        // Counts finished passes before and after: with a duration of 2, going from 1.9 to 4.1
        // compares 2 with 0 and reports one completion for both. The max keeps a delayed entry at
        // -0.1 from counting as pass -1 and completing as it starts.
        completed = std::floor(after / e.duration) > std::floor(std::max(before, 0.0f) / e.duration);
      } else {
        // True just in the step that crosses the end. The track time runs on past it, which lets
        // queued entries with a delay come due.
        completed = before < e.duration && after >= e.duration;
      }
      if (completed) {
        e.completedOnce_ = true;
        events.emplace_back(t.current, EventKind::Complete);
      }
    }
    if (!t.queue.empty() && e.trackTime >= t.queue.front()->startAfter_) {
      std::shared_ptr<TrackEntry> next = t.queue.front();
      t.queue.erase(t.queue.begin());
      // The overshoot carries over, so the change does not lose time: due at 4 and reached at 4.1,
      // the next entry begins at 0.1.
      next->trackTime = e.trackTime - next->startAfter_;
      events.emplace_back(t.current, EventKind::End);
      t.current = next;
      if (next->trackTime >= 0) events.emplace_back(next, EventKind::Start);
    }
  }
  // Callbacks run after every track moved, so they may set animations freely; an entry that a
  // callback ended before its start went out does not start any more.
  for (auto& [entry, kind] : events) {
    if (kind == EventKind::Start && (entry->started_ || entry->ended_)) continue;
    Fire(*entry, kind);
  }
}

// Gives one transform per bone, from bone space to the component's local space, in the rig's bone
// order; empty without a rig.
std::vector<SkeletonAnimation::Affine> SkeletonAnimation::Pose() const {
  std::vector<Affine> world;
  if (!data_) return world;
  const size_t n = data_->bones.size();
  std::vector<Vector2> position(n), scale(n);
  std::vector<float> rotation(n);
  for (size_t i = 0; i < n; ++i) {
    position[i] = data_->bones[i].position;
    rotation[i] = data_->bones[i].rotation;
    scale[i] = data_->bones[i].scale;
  }
  // Tracks apply in rising order. A channel keyed on a higher track replaces the lower track's
  // value, while channels it does not key show through.
  for (const Track& t : tracks_) {
    if (!t.current || t.current->trackTime < 0 || !t.current->clip_) continue;
    const TrackEntry& e = *t.current;
    const float time = ClipTime(e);
    for (const auto& timeline : e.clip_->bones) {
      const auto b = static_cast<size_t>(timeline.bone);
      const auto& rest = data_->bones[b];
      // Keys are relative to the rest pose: offsets and angles are added and scales multiplied, so
      // a rest scale of 2 with a key of 1.5 gives 3.
      if (auto v = Sample(timeline.translate, time)) position[b] = rest.position + *v;
      if (auto v = Sample(timeline.rotate, time)) rotation[b] = rest.rotation + v->x;
      if (auto v = Sample(timeline.scale, time)) scale[b] = Vector2::Scale(rest.scale, *v);
    }
  }
  world.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const float r = rotation[i] * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scale, then rotation, then translation. (a, b) is where the x axis goes and (c, d) the y
    // axis: 90 degrees at scale 1 gives (0, 1) and (-1, 0).
    Affine local{cs * scale[i].x, sn * scale[i].x, -sn * scale[i].y, cs * scale[i].y, position[i].x, position[i].y};
    const int parent = data_->bones[i].parent;
    if (parent < 0) {
      world[i] = local;
    } else {
      // Already final, since a parent has a lower index than its child.
      const Affine& p = world[static_cast<size_t>(parent)];
      world[i] = {p.a * local.a + p.c * local.b,          p.b * local.a + p.d * local.b,
                  p.a * local.c + p.c * local.d,          p.b * local.c + p.d * local.d,
                  p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
    }
  }
  return world;
}

// Starts at white, which leaves a part's colour unchanged. Keyed colours replace each other across
// tracks rather than multiply, so the highest track with keys for a part wins.
std::vector<Color> SkeletonAnimation::PartTints() const {
  std::vector<Color> tints(data_ ? data_->parts.size() : 0, Color::White());
  for (const Track& t : tracks_) {
    if (!t.current || t.current->trackTime < 0 || !t.current->clip_) continue;
    const TrackEntry& e = *t.current;
    const float time = ClipTime(e);
    for (const auto& timeline : e.clip_->parts)
      if (auto c = Sample(timeline.color, time)) tints[static_cast<size_t>(timeline.part)] = *c;
  }
  return tints;
}

// Calls visit(colour, texture or null, uv, corners[4] in local space) for each drawable part; the
// colour is the part's own times its keyed colour.
template <class Visit>
void SkeletonAnimation::ForEachPart(Visit&& visit) const {
  if (!data_) return;
  const std::vector<Affine> bones = Pose();
  const std::vector<Color> tints = PartTints();
  for (size_t i = 0; i < data_->parts.size(); ++i) {
    const SkeletonData::Part& part = data_->parts[i];
    const Sprite* sprite = i < partSprites_.size() ? partSprites_[i].get() : nullptr;
    if (sprite && !sprite->texture) sprite = nullptr;
    Vector2 size = part.size;
    // Without a full size in the rig, the sprite's pixel size decides: 200 x 100 at 100 pixels per
    // unit gives 2 x 1. If that is not available either, the part is skipped.
    if ((size.x <= 0 || size.y <= 0) && sprite && pixelsPerUnit > 0) size = sprite->size() / pixelsPerUnit;
    if (size.x <= 0 || size.y <= 0) continue;
    Rect uv{0, 0, 1, 1};
    if (sprite) {
      const float tw = static_cast<float>(sprite->texture->width());
      const float th = static_cast<float>(sprite->texture->height());
      // From pixels to fractions of the texture: x 64 and width 32 in a texture 256 wide give 0.25
      // and 0.125.
      uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
    }
    const float r = part.rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    const Affine& bone = bones[static_cast<size_t>(part.bone)];
    Vector2 corners[4];
    const Vector2 half = size * 0.5f;
    // Lower left, upper left, upper right, lower right. PopulateBatches assigns its texture
    // coordinates by this order.
    const Vector2 local[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    for (int k = 0; k < 4; ++k) {
      // The part's own scale, rotation and offset apply first, in the bone's space; the bone's
      // transform then carries the result along.
      const Vector2 s = Vector2::Scale(local[k], part.scale);
      corners[k] = bone.Apply(Vector2{cs * s.x - sn * s.y, sn * s.x + cs * s.y} + part.position);
    }
    visit(part.color * tints[i], sprite ? sprite->texture.get() : nullptr, uv, corners);
  }
}

Rect SkeletonAnimation::localBounds() const {
  bool any = false;
  Vector2 lo, hi;
  ForEachPart([&](Color, const Texture*, const Rect&, const Vector2* corners) {
    for (int k = 0; k < 4; ++k) {
      // The first corner seeds both ends, so the box does not take in the origin by mistake.
      if (!any) lo = hi = corners[k];
      any = true;
      lo = {std::min(lo.x, corners[k].x), std::min(lo.y, corners[k].y)};
      hi = {std::max(hi.x, corners[k].x), std::max(hi.y, corners[k].y)};
    }
  });
  return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

void SkeletonAnimation::PopulateBatches(std::vector<MeshBatch>& out) {
  // Batches already in `out` belong to the caller and are not extended, even when the texture
  // matches.
  const size_t first = out.size();
  ForEachPart([&](Color tint, const Texture* texture, const Rect& uv, const Vector2* corners) {
    // Neighbouring parts of one texture share a batch; the order of parts is kept.
    if (out.size() == first || out.back().texture != texture) out.emplace_back().texture = texture;
    UiMesh& mesh = out.back().mesh;
    const Color c = tint * color_;
    // Indices count within this batch's mesh, so the base is taken before the four vertices go in.
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({corners[0], c, {uv.x, uv.y + uv.height}});
    mesh.vertices.push_back({corners[1], c, {uv.x, uv.y}});
    mesh.vertices.push_back({corners[2], c, {uv.x + uv.width, uv.y}});
    mesh.vertices.push_back({corners[3], c, {uv.x + uv.width, uv.y + uv.height}});
    // Two triangles, 0 1 2 and 2 3 0, that share the diagonal.
    for (int i : {0, 1, 2, 2, 3, 0}) mesh.indices.push_back(base + i);
  });
}

void SkeletonAnimation::Awake() {
  // Sprites are asked for once the object is live, so late answers find it through its Ref.
  awoken_ = true;
  RequestPartSprites();
  // An animation put on track 0 before Awake takes precedence over the one from the template.
  if (!startAnimation_.empty() && !GetCurrent(0)) SetAnimation(0, startAnimation_, startLoop_);
}

void SkeletonAnimation::Update(const Time& time) { Advance(time.deltaTime); }

void SkeletonAnimation::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  BatchedGraphic::Load(props, ctx);
  ReadProperty(props, "timeScale", timeScale);
  ReadProperty(props, "pixelsPerUnit", pixelsPerUnit);
  ReadProperty(props, "animationName", startAnimation_);
  ReadProperty(props, "loop", startLoop_);
  if (auto it = props.find("skeleton"); it != props.end()) {
    data_ = SkeletonData::Parse(*it);
    // The slots stay null until Awake requests the sprites. A rig that fails to parse leaves no
    // slots and nothing to draw.
    partSprites_.assign(data_ ? data_->parts.size() : 0, nullptr);
  }
}

}  // namespace eng
