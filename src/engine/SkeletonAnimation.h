#pragma once
// Skeletal animation of simple part rigs: bones in a tree, sprite parts hung on bones, and named
// clips of bone and part keyframes. Clips play on numbered tracks; a higher track overrides the bones
// and parts it keys.
//
// Rig (JSON; inline in a template as "skeleton", or parsed with SkeletonData::Parse):
//   {"bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 0.5,
//               "rotation": 0, "scaleX": 1, "scaleY": 1}],           parents before children
//    "parts": [{"name": "torso", "bone": "body", "sprite": "Assets/...png", "x": 0, "y": 0,
//               "rotation": 0, "scaleX": 1, "scaleY": 1, "width": 1, "height": 1, "color": "#FFFFFF"}],
//    "animations": {"slime_idle": {"duration": 1, "bones": {"body": {
//        "translate": [{"time": 0, "x": 0, "y": 0, "curve": "linear"}],
//        "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}],
//        "scale": [{"time": 0, "x": 1, "y": 1}]}},
//      "parts": {"torso": {"color": [{"time": 0, "color": "#FFFFFFFF", "curve": "linear"}]}}}}}
// Parts draw in list order; without width and height a part takes its sprite's pixel size over
// pixelsPerUnit, without a sprite it is a plain rectangle of its colour. Keys add to the bone's
// rest position and angle and multiply its scale; a colour key multiplies the part's colour (and
// the component's). A key's curve shapes the way to the next key. A clip lasts its "duration",
// else up to its last key. A clip's "parts" name parts by their "name" (the first of that name).

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BatchedGraphic.h"

namespace eng {

struct SkeletonData {
  struct Bone {
    std::string name;
    int parent = -1;
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
  };
  struct Part {
    std::string name;
    int bone = 0;
    std::string sprite;
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
    Vector2 size;  // zero: the sprite's own
    Color color = Color::White();
  };
  enum class Curve { Linear, Stepped };
  struct Key {
    float time = 0;
    Vector2 value;  // rotation keeps its angle in x
    Curve curve = Curve::Linear;
  };
  struct ColorKey {
    float time = 0;
    Color value = Color::White();
    Curve curve = Curve::Linear;
  };
  struct BoneTimeline {
    int bone = 0;
    std::vector<Key> translate, rotate, scale;
  };
  struct PartTimeline {
    int part = 0;
    std::vector<ColorKey> color;
  };
  struct Clip {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<PartTimeline> parts;
  };

  std::vector<Bone> bones;
  std::vector<Part> parts;
  std::vector<Clip> clips;

  const Clip* FindClip(std::string_view name) const;
  int FindBone(std::string_view name) const;
  int FindPart(std::string_view name) const;
  // Null, with an error line naming the fault, for a rig that does not hold together.
  static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& rig);
};

// One clip scheduled on a track. Kept by the caller, it stays valid after it ends.
struct TrackEntry {
  int trackIndex = 0;
  std::string animationName;
  bool loop = false;
  float delay = 0;
  float timeScale = 1;
  // Seconds played; negative while a delayed start is pending.
  float trackTime = 0;
  float duration = 0;
  // When it begins playing: at once for SetAnimation; for a queued or delayed entry when it takes
  // over the track (after the previous entry's completion and end) and its delay has run out.
  std::function<void(TrackEntry&)> onStart;
  // Each time the clip reaches its end (every loop of a looping clip).
  std::function<void(TrackEntry&)> onComplete;
  // When the entry stops being played: replaced, cleared, or followed by the next queued entry.
  std::function<void(TrackEntry&)> onEnd;

 private:
  friend class SkeletonAnimation;
  const SkeletonData::Clip* clip_ = nullptr;
  float startAfter_ = 0;  // of the previous entry's trackTime, for queued entries
  bool completedOnce_ = false;
  bool started_ = false;
  bool ended_ = false;
};

class SkeletonAnimation : public BatchedGraphic {
 public:
  float timeScale = 1;
  float pixelsPerUnit = 100;

  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
  bool HasAnimation(std::string_view name) const;

  // Plays the clip now on the track, ending what played there and dropping what was queued.
  // A missing clip is logged and nothing changes (answers null).
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  // Queues the clip after the track's last entry: it starts `delay` seconds after that entry's
  // current loop ends (at once plus `delay` on an empty track). A missing clip is logged, null.
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  // The clip playing on the track; empty when none.
  std::string CurrentAnimationName(int track = 0) const;

  // Listeners of every entry's start, completion and end, after the entry's own callback.
  using Listener = std::function<void(TrackEntry&)>;
  int AddStartListener(Listener listener);
  int AddCompleteListener(Listener listener);
  int AddEndListener(Listener listener);
  void RemoveListener(int token);

  // Advances every track by `dt` seconds times timeScale (Update does this on game time).
  void Advance(float dt);

  // The parts' rectangle in the current pose, in the object's local space; empty without parts.
  Rect localBounds() const;

  void PopulateBatches(std::vector<MeshBatch>& out) override;

  // "skeleton" (the rig), "animationName" and "loop" (played on track 0 when it wakes),
  // "timeScale", "pixelsPerUnit", and those of BatchedGraphic.
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void Update(const Time& time) override;

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;
  };
  enum class EventKind { Start, Complete, End };
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };

  bool ValidTrack(int track) const;
  Track* TrackAt(int track, bool create);
  std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop, float delay);
  void Fire(TrackEntry& entry, EventKind kind);
  // Fires the entry's start once, when it is the track's current entry and its delay is over.
  void StartIfDue(const std::shared_ptr<TrackEntry>& entry);
  int AddListener(EventKind kind, Listener listener);
  void RequestPartSprites();
  std::vector<Affine> Pose() const;
  // Each part's colour key of the current pose (white where no clip keys it).
  std::vector<Color> PartTints() const;
  template <class Visit>
  void ForEachPart(Visit&& visit) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<const Sprite>> partSprites_;
  std::vector<Track> tracks_;
  struct Registered {
    int token;
    EventKind kind;
    Listener listener;
  };
  std::vector<Registered> listeners_;
  int nextToken_ = 1;
  std::string startAnimation_;
  bool startLoop_ = true;
  bool awoken_ = false;
};

}  // namespace eng
